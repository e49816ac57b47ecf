/*
 * Gives a frameless window its own frame of skin images, a title bar with buttons, and modal
 * running. The constructor builds the controls and a message handle; FormCreate then sets the
 * starting state and registers the handle with skin and language, and has to be called by the
 * class that is being constructed, as TfrmQuestion does. Change messages arrive in WindowProc,
 * which applies the new look or texts. Mouse handlers on the title area and the edges drive moving
 * and sizing, and FormKeyDown can undo either while it is under way. FormDestroy takes the
 * registration back before the handle is freed.
 */
#include "ui/window/frm_standard_win.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPainter>

#include "foundation/gui/translate_components.h"
#include "foundation/support/language.h"
#include "platform/core/program_messages.h"
#include "platform/gui/font.h"
#include "platform/gui/html_help.h"
#include "platform/gui/key_preview.h"
#include "platform/gui/keys_back.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/virtual_key.h"
#include "platform/gui/window_shape.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_frame.h"
#include "ui/skin/skin_new.h"
#include "ui/window/skin_child_controls.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int DesignClientWidth = 536;
constexpr int DesignClientHeight = 219;

// Each axis is either stretched or sized by the image, never both: a left edge keeps the image's
// width and is stretched in height, a corner takes both sizes from its image. The frame starts at
// size 0 and shows nothing until it is given an image size or laid out.
TSkinFrame* NewFrame(QWidget* form, const char* name, const char* imageName, bool stretchX, bool stretchY,
                     bool transparent) {
  auto* frame = new TSkinFrame(form);
  frame->setObjectName(name);
  frame->resize(0, 0);
  frame->SetImageName(imageName);
  frame->SetStrechedX(stretchX);
  frame->SetStrechedY(stretchY);
  frame->SetAutoSizeX(!stretchX);
  frame->SetAutoSizeY(!stretchY);
  frame->SetTransparent(transparent);
  return frame;
}

TSpeedButton97* NewTitleButton(QWidget* form, const char* name) {
  auto* button = new TSpeedButton97(form);
  button->setObjectName(name);
  button->resize(18, 20);
  button->SetNumGlyphs(5);
  // A click on a title button must not take the focus from the control the user is working in.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

TfrmStandardWin::TfrmStandardWin(QWidget* parent) : QWidget(parent) {
  // The skin's image data is released while the program waits in the tray; a window that opens
  // then (the download from the tray menu) takes the same look as one opened from the main window.
  if (TSkinNew* skin = WindowServices().Skin; skin && skin->LoadPending) skin->LoadSkin(false);
  setObjectName("frmStandardWin");
  MakeFrameless(*this);
  setFont(ToQFont(TFont{}));
  CreateFrame();
  BindFrameEvents();
  resize(DesignClientWidth, DesignClientHeight);
  // This handle, not the widget, is what skin and language send their change messages to. It
  // exists before FormCreate registers it.
  handle_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); });
  // Owned by the window as its parent, so it is not kept in a member.
  new TKeyPreview(this, [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); });
}

TfrmStandardWin::~TfrmStandardWin() {
  // The order matters: FormDestroy unregisters the handle, so no message is sent to one that is
  // already freed.
  FormDestroy();
  DeallocateHWnd(handle_);
}

// Children made later start above earlier ones. So the move area lies over the caption images and
// the label and gets their mouse events, while the title buttons, made after it, stay clickable on
// top.
void TfrmStandardWin::CreateFrame() {
  skfSSLeft = NewFrame(this, "skfSSLeft", "FrameLeft", false, true, false);
  skfSSLeftBot = NewFrame(this, "skfSSLeftBot", "FrameBottomLeft", false, false, false);
  skfSSBottom = NewFrame(this, "skfSSBottom", "FrameBottom", true, false, false);
  skfSSSizeCorner = NewFrame(this, "skfSSSizeCorner", "FrameBottomRight", false, false, false);
  skfSSRight = NewFrame(this, "skfSSRight", "FrameRight", false, true, false);
  skfSSTop = NewFrame(this, "skfSSTop", "FrameTop", true, false, false);
  skfSSTopLeft = NewFrame(this, "skfSSTopLeft", "FrameTopLeft", false, false, true);
  skfTopCap = NewFrame(this, "skfTopCap", "FrameCaption", true, false, true);
  skfTopCapR = NewFrame(this, "skfTopCapR", "FrameCapRight", false, false, true);
  skfSSButtonCorner = NewFrame(this, "skfSSButtonCorner", "FrameCorner_0", false, false, true);
  labCap = new QLabel(this);
  labCap->setObjectName("labCap");
  labCap->setAlignment(Qt::AlignCenter);
  labCap->setFont(ToQFont(TFont{.Height = -13}));
  labMoveArea = new QLabel(this);
  labMoveArea->setObjectName("labMoveArea");
  labMoveArea->setGeometry(0, 0, 0, 0);
  labMoveArea->setContextMenuPolicy(Qt::CustomContextMenu);
  btnwinHlp = NewTitleButton(this, "btnwinHlp");
  btnwinMinimise = NewTitleButton(this, "btnwinMinimise");
  btnwinMaximise = NewTitleButton(this, "btnwinMaximise");
  btnSpezial = NewTitleButton(this, "btnSpezial");
  btnWinClose = NewTitleButton(this, "btnWinClose");
  btnSpezial->hide();
  mnuTitelbar = new QMenu(this);
  mnuTitelbar->setObjectName("mnuTitelbar");
  popClose = mnuTitelbar->addAction(QString::fromUtf8("Schließen"));
  popClose->setObjectName("popClose");
  // The tag names the text that the language puts in place of the one set above.
  popClose->setProperty(TagProperty, 114010505);
}

void TfrmStandardWin::BindFrameEvents() {
  connect(btnwinHlp, &QAbstractButton::clicked, this, [this] { btnwinHlpClick(); });
  connect(btnWinClose, &QAbstractButton::clicked, this, [this] { btnWinCloseClick(); });
  connect(btnwinMaximise, &QAbstractButton::clicked, this, [this] { btnwinMaximiseClick(); });
  connect(btnwinMinimise, &QAbstractButton::clicked, this, [this] { btnwinMinimiseClick(); });
  connect(btnSpezial, &QAbstractButton::clicked, this, [this] { btnSpezialClick(); });
  connect(popClose, &QAction::triggered, this, [this] { popCloseClick(); });
  connect(labMoveArea, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuTitelbar->popup(labMoveArea->mapToGlobal(at)); });

  TControlMouse& caption = TControlMouse::Of(labMoveArea);
  caption.OnMouseDown = [this](QWidget*, TMouseButton button, int x, int y) { labMoveAreaMouseDown(button, x, y); };
  caption.OnMouseMove = [this](QWidget*, int x, int y) { labMoveAreaMouseMove(x, y); };
  caption.OnMouseUp = [this](QWidget*, TMouseButton, int, int) { labMoveAreaMouseUp(); };
  caption.OnDblClick = [this](QObject*) { labMoveAreaDblClick(); };
  // Sizing starts from the left, right and bottom edges and the two lower corners; the top frames
  // get no handlers here. Only the press needs to know which edge it was, as the mode it sets
  // serves the moves that follow.
  for (TSkinFrame* edge : {skfSSLeft, skfSSLeftBot, skfSSBottom, skfSSSizeCorner, skfSSRight}) {
    TControlMouse& mouse = TControlMouse::Of(edge);
    mouse.OnMouseDown = [this, edge](QWidget*, TMouseButton button, int x, int y) { EdgeMouseDown(edge, button, x, y); };
    mouse.OnMouseMove = [this](QWidget*, int x, int y) { WinSizer(x, y); };
    mouse.OnMouseUp = [this](QWidget*, TMouseButton, int, int) { SizingEnd(); };
  }
}

// Puts every handler back to empty, so a derived class or caller sets its own after this call; set
// earlier, they would be lost. The same holds for the help topic, for sizing and for the two Allow
// flags.
void TfrmStandardWin::FormCreate() {
  AllowMaximize = true;
  AllowMinimize = true;
  OnSpecialButtonClick = nullptr;
  OnCloseButtonClick = nullptr;
  OnMaximizeButtonClick = nullptr;
  OnMinimizeButtonClick = nullptr;
  OnHelpButtonClick = nullptr;
  OnSizeChanged = nullptr;
  OnHelp = nullptr;
  cornerMissing_ = true;
  frameWidth_ = 0;
  frameHeight_ = 0;
  SetSizeable(false);
  SetHelpTopic("");
  dblClickMarker_ = false;
  RegisterNotifications();
  // Tells FormDestroy that there is a registration to take back; a window that never got this far
  // has none.
  created_ = true;
  ApplyLanguage();
}

void TfrmStandardWin::FormDestroy() {
  // May be called ahead of the destructor, which calls it again; the second call does nothing.
  if (destroyed_) return;
  destroyed_ = true;
  if (created_) UnregisterNotifications();
  if (windowState_ == TWindowState::wsMaximized) SetWindowState(TWindowState::wsNormal);
}

void TfrmStandardWin::RegisterNotifications() {
  const TWindowServices& services = WindowServices();
  if (services.Skin) services.Skin->RegisterWindow(handle_);
  if (services.Language) services.Language->RegisterWindow(handle_);
}

void TfrmStandardWin::UnregisterNotifications() {
  const TWindowServices& services = WindowServices();
  if (services.Skin) services.Skin->UnregisterWindow(handle_);
  if (services.Language) services.Language->UnregisterWindow(handle_);
}

LRESULT TfrmStandardWin::WindowProc(UINT Msg, WPARAM WParam, LPARAM) {
  // Only a skin message with WParam 1 is acted on. The layout follows the new look because the
  // frame images, and with them the edges, may have other sizes. A language message changes texts
  // alone.
  if (Msg == WM_QV_SKINCHANGED && WParam == 1) {
    ApplySkin();
    LayoutWindow();
  } else if (Msg == WM_QV_LANGUAGECHANGED) {
    ApplyLanguage();
  }
  return 0;
}

// Also runs without a skin: then the caption, the fallback corner and the work size are still set,
// and the colours stay as they are.
void TfrmStandardWin::ApplySkin() {
  for (TSpeedButton97* button : {btnwinMinimise, btnwinMaximise, btnWinClose, btnwinHlp, btnSpezial})
    button->SetBevelstyle(TBeveled::beNever);
  const TWindowServices& services = WindowServices();
  TSkinNew* skin = services.Skin;
  if (skin) Color = skin->ColFace;
  labMoveArea->clear();
  if (skin) {
    QPalette palette = labCap->palette();
    palette.setColor(QPalette::WindowText, ToQColor(skin->ColWinCaption));
    labCap->setPalette(palette);
  }
  labCap->setText(QString::fromStdString(Caption()));
  labCap->adjustSize();

  cornerMissing_ = false;
  // The corner image has to fit the number of title buttons: with three it is "FrameCorner_3". If
  // the skin has no such image, "FrameCorner_0" is used and cornerMissing_ records it.
  const std::string corner = "FrameCorner_" + std::to_string(TitleButtons().size());
  if (skin && skin->FindSkinObj(corner)) {
    skfSSButtonCorner->SetImageName(corner);
  } else {
    skfSSButtonCorner->SetImageName("FrameCorner_0");
    cornerMissing_ = true;
  }
  if (services.HookButtons) services.HookButtons(*this);
  if (skin) {
    // The button shows what a click will do, so a maximized window gets the glyph for going back
    // to normal size.
    skin->SkinButton(btnwinMaximise,
                     windowState_ == TWindowState::wsMaximized ? "btnWinNormalize" : "btnWinMaximize");
    skin->SkinButton(btnwinMinimise, "btnWinMinimize");
    skin->SkinButton(btnWinClose, "btnWinClose");
    skin->SkinButton(btnwinHlp, "btnWinHelp");
    skin->SkinButton(btnSpezial, "btnWinSpezial");
  }
  SkinChildControls();
  // After the skinning, because new frame images can change how much room the edges take around
  // the work area.
  ApplyWorkSize();
  // paintEvent fills with Color, which may have just changed.
  update();
}

void TfrmStandardWin::SkinChildControls() {
  if (TSkinNew* skin = WindowServices().Skin) SkinControlTree(*skin, *this, labCap);
}

void TfrmStandardWin::ApplyLanguage() {
  // The title label carries the window's own tag, so translating the components covers the title
  // too. This has to come before TranslateComponents; without a language the window's caption
  // stands.
  labCap->setProperty(TagProperty, Tag());
  labCap->setText(QString::fromStdString(Caption()));
  if (const TLanguage* language = WindowServices().Language) TranslateComponents(*language, this);
  // Last, since the width depends on the final text.
  labCap->adjustSize();
}

void TfrmStandardWin::SetHelpTopic(const std::string& Topic) {
  helpTopic_ = Topic;
  // The button shows only when there is a topic and the program has help switched on, the same two
  // conditions ShowHelp checks.
  btnwinHlp->setVisible(!Topic.empty() && WindowServices().Features.Help);
}

void TfrmStandardWin::ShowHelp() {
  const TWindowServices& services = WindowServices();
  if (!services.Features.Help || helpTopic_.empty()) return;
  // A handler takes the place of the help file, but is asked only when a topic is set.
  if (OnHelp) {
    OnHelp(this);
    return;
  }
  // The page is addressed inside the help file: the topic "a.htm" becomes the file's name followed
  // by "::/a.htm".
  HtmlHelp(0, services.HelpFile + "::/" + helpTopic_, 0, 0);
}

void TfrmStandardWin::FormResize() { LayoutWindow(); }

void TfrmStandardWin::FormKeyDown(int& Key, Qt::KeyboardModifiers) {
  if (Key == VK_F1) {
    ShowHelp();
  } else if (Key == VK_ESCAPE && moving_) {
    // Moving changes only the place, so the old corner comes back with the present size.
    SetBounds(moveOldLeft_, moveOldTop_, Width(), Height());
    moving_ = false;
  } else if (Key == VK_ESCAPE && sizingMode_ != 0) {
    // Both the remembered normal size and the window itself go back to what they were when the
    // drag began; with only the second, the stored size would still be that of the broken-off
    // drag.
    SetNormalFromOuter(sizeOldWidth_, sizeOldHeight_);
    SetBounds(Left(), Top(), sizeOldWidth_, sizeOldHeight_);
    sizingMode_ = 0;
  } else {
    // Any other key keeps its value and goes on to the focused control; so does Escape when
    // nothing is being dragged.
    return;
  }
  // Escape that ends a drag does only that; the window's own Escape is for another press.
  Key = 0;
}

std::string TfrmStandardWin::Caption() const { return windowTitle().toStdString(); }

void TfrmStandardWin::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void TfrmStandardWin::SetTag(std::int32_t tag) { setProperty(TagProperty, tag); }

std::int32_t TfrmStandardWin::Tag() const { return property(TagProperty).toInt(); }

void TfrmStandardWin::SetLabelClearType(QWidget* Lbl, bool On) {
  auto* label = qobject_cast<QLabel*>(Lbl);
  // Null and widgets of another class end here unchanged.
  if (!label) return;
  QFont font = label->font();
  font.setStyleStrategy(On ? QFont::PreferAntialias : QFont::PreferDefault);
  label->setFont(font);
}

// Shows the window and returns only when it has a result. A button's handler ends it by setting
// ModalResult to something other than mrNone; hiding or closing the window ends it too, and that
// counts as mrCancel.
int TfrmStandardWin::ShowModal() {
  // A result left from an earlier run would end this one at once.
  ModalResult = mrNone;
  const TKeysBack keysBack;
  // Qt takes up a new modality only when the window is next shown, so it is set before
  // ShowInFront.
  setWindowModality(Qt::ApplicationModal);
  // Set before showing, so that a close that comes while the window is being shown already counts
  // as a cancel.
  inModalLoop_ = true;
  ShowInFront();
  // A loop of its own, which the program's end (a stop from outside, the session's end) ends as
  // it ends every loop, also one not yet begun; the result is looked at whenever the events that
  // came are done.
  QEventLoop loop;
  const QMetaObject::Connection watch =
      connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (ModalResult != mrNone || !isVisible()) loop.quit();
      });
  // Showing can run handlers that set a result or hide the window; then there is nothing to wait
  // for.
  if (ModalResult == mrNone && isVisible()) loop.exec(QEventLoop::DialogExec);
  // The watch refers to the local loop and is no longer wanted while the window is hidden below.
  disconnect(watch);
  inModalLoop_ = false;
  // Still mrNone when the window was hidden or the loop was ended from outside; the caller never
  // gets mrNone back.
  if (ModalResult == mrNone) ModalResult = mrCancel;
  hide();
  setWindowModality(Qt::NonModal);
  return ModalResult;
}

void TfrmStandardWin::ShowInFront() {
  show();
  raise();
  activateWindow();
}

void TfrmStandardWin::Close() { close(); }

void TfrmStandardWin::closeEvent(QCloseEvent* event) {
  // Replaces a result set just before; outside ShowModal the result is left alone.
  if (inModalLoop_) ModalResult = mrCancel;
  QWidget::closeEvent(event);
}

void TfrmStandardWin::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centred on the first show only; a window shown again stays where the user left it.
  if (!shown_ && Position == TPosition::poScreenCenter) CenterOnWorkArea();
  shown_ = true;
}

void TfrmStandardWin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Each change of size, by dragging or by code, ends in LayoutWindow, which keeps frame and title
  // bar in step.
  FormResize();
}

void TfrmStandardWin::paintEvent(QPaintEvent*) {
  // The frame images cover the edges; what the work panel leaves free shows the face colour.
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(Color));
}

}  // namespace qv
