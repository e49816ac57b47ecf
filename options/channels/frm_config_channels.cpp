/*
 * Builds, places and runs the dialog in which channels are sorted into groups, with all channels
 * on the left and the current group on the right of a splitter. The constructor creates the
 * controls and ends with FormCreate, which sets size, skin and texts. Execute then calls Prepare,
 * which copies the global setup into WorkSetup and fills the lists, and shows the dialog modally.
 * Edits touch only WorkSetup until TakeOver copies it back after OK. Layout runs from LayoutWindow
 * and, for the two panels, also from eventFilter.
 */
#include "options/channels/frm_config_channels.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>

#include "foundation/base/common_db.h"
#include "foundation/graphics/color_math.h"
#include "foundation/listings/ch_setup.h"
#include "options/balloons/frm_styled_balloon.h"
#include "platform/core/program_messages.h"
#include "platform/gui/png_bytes.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextTitle = 114140000;
// LayoutWindow, PlaceAllPanel and PlaceSelPanel share these heights, so the heads, lists and feet
// of both panels stay level.
constexpr int HeadHeight = 94, FootHeight = 44, BottomHeight = 46, ComboHeight = 22;
// A panel never gets narrower than SplitterMinimum, which the widths in the two Place methods
// count on. MoveColumn is the strip for the four move buttons.
constexpr int SplitterMinimum = 350, MoveColumn = 48;
// The four move buttons stand on their side.
constexpr int VerticalText = 900;

TEnhComboBox* NewCombo(QWidget* Parent, const char* Name) {
  auto* box = NewNamed<TEnhComboBox>(Parent, Name);
  box->SetStyle(TComboBoxStyle::csDropDownList);
  box->SetDropDownCount(20);
  return box;
}

// The marks of the list of all channels: a tick for the channels of the group shown, a dot for
// those another group holds.
std::unique_ptr<TExtPicture> HookPicture(bool InGroup) {
  QImage image(14, 14, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (InGroup) {
    painter.setPen(QPen(QColor(0, 140, 0), 2.5));
    painter.drawPolyline(QPolygonF({QPointF(2, 7.5), QPointF(5.5, 11), QPointF(12, 3)}));
  } else {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    painter.drawEllipse(QRectF(4, 4, 6, 6));
  }
  // The painter must be finished before the image is encoded.
  painter.end();
  auto picture = std::make_unique<TExtPicture>();
  picture->LoadFromData(TPictureKind::Png, PngBytes(image));
  return picture;
}

}  // namespace

TfrmConfigChannels::TfrmConfigChannels(TConfigChannelsServices Services, QWidget* Parent)
    : TfrmStandardWin(Parent), WorkSetup(std::make_unique<TChSetup>()), services_(std::move(Services)) {
  setObjectName("frmConfigChannels");
  SetTag(TextTitle);
  pnlWork = NewWorkPanel(this, MinWorkWidth, MinWorkHeight);
  Gradient3 = NewNamed<TGradient>(pnlWork, "Gradient3");
  Gradient7 = NewNamed<TGradient>(pnlWork, "Gradient7");
  Splitter = NewNamed<QSplitter>(pnlWork, "Splitter");
  // Keeps the user from dragging a panel down to nothing.
  Splitter->setChildrenCollapsible(false);
  Splitter->setHandleWidth(5);
  pnlAll = NewNamed<QWidget>(Splitter, "pnlAll");
  pnlAll->setMinimumWidth(SplitterMinimum);
  pnlSel = NewNamed<QWidget>(Splitter, "pnlSel");
  pnlSel->setMinimumWidth(SplitterMinimum);
  Splitter->addWidget(pnlAll);
  Splitter->addWidget(pnlSel);
  // The panels' Resize events reach eventFilter this way, which places the controls inside them.
  pnlAll->installEventFilter(this);
  pnlSel->installEventFilter(this);
  BuildAllPanel();
  BuildSelPanel();
  labExpl = NewDialogLabel(pnlWork, "labExpl", 114140080, {});
  labExpl->setWordWrap(true);
  // The empty rectangles here and in the Build methods are filled in by the layout methods.
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, QRect());
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, QRect());
  Balloon = new TfrmStyledBalloon(this);
  Balloon->Settings = services_.Settings;
  // However the balloon goes away, the country box gets its normal border back.
  Balloon->OnHidden = [this](QObject*) { RestoreCountryBorder(); };

  connect(Splitter, &QSplitter::splitterMoved, this, [this](int, int) { LayoutWindow(); });
  // Both buttons go through Finish, so unsaved changes are asked about before ModalResult is set.
  connect(btnOK, &QAbstractButton::clicked, this, [this] { Finish(mrOk); });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { Finish(mrCancel); });
  // Comes last because it skins and translates the controls created above. Called from a
  // constructor, it runs this class's version.
  FormCreate();
}

void TfrmConfigChannels::BuildAllPanel() {
  Gradient1 = NewNamed<TGradient>(pnlAll, "Gradient1");
  Gradient2 = NewNamed<TGradient>(pnlAll, "Gradient2");
  labAll = NewDialogLabel(pnlAll, "labAll", 114140001, {});
  boxSortAll = NewCombo(pnlAll, "boxSortAll");
  boxChnCharakter = NewCombo(pnlAll, "boxChnCharakter");
  boxChnCountry = NewCombo(pnlAll, "boxChnCountry");
  labSearch = NewDialogLabel(pnlAll, "labSearch", 114140030, {});
  ediSearch = NewNamed<QLineEdit>(pnlAll, "ediSearch");
  ChannelBoxAll = NewNamed<TChannelBox>(pnlAll, "ChannelBoxAll");
  btnSwSize = NewDialogButton(pnlAll, "btnSwSize", 0, QRect());
  btnSwSize->SetCaption("\xE2\x86\x95");
  btnAddChannel = NewDialogButton(pnlAll, "btnAddChannel", 114140050, QRect());

  // The activated signal comes only from the user's choice. Code that sets an index has to call
  // the matching change method itself, as Prepare does.
  connect(boxChnCharakter, &QComboBox::activated, this, [this](int) { UpdateFilter(); });
  connect(boxChnCountry, &QComboBox::activated, this, [this](int) { boxChnCountryChange(); });
  connect(boxSortAll, &QComboBox::activated, this, [this](int) { boxSortAllChange(); });
  // Unlike activated, textChanged also comes when the program sets the text, which FormKeyDown
  // uses for letters typed in the list.
  connect(ediSearch, &QLineEdit::textChanged, this, [this] { UpdateFilter(); });
  connect(btnAddChannel, &QAbstractButton::clicked, this, [this] { btnAddChannelClick(); });
  connect(btnSwSize, &QAbstractButton::clicked, this, [this] { btnSwSizeClick(); });
}

void TfrmConfigChannels::BuildSelPanel() {
  Gradient4 = NewNamed<TGradient>(pnlSel, "Gradient4");
  Gradient6 = NewNamed<TGradient>(pnlSel, "Gradient6");
  labSel = NewDialogLabel(pnlSel, "labSel", 114140002, {});
  boxGroups = NewCombo(pnlSel, "boxGroups");
  btnNewGroup = NewDialogButton(pnlSel, "btnNewGroup", 114140070, QRect());
  boxSort = NewCombo(pnlSel, "boxSort");
  ChannelBoxSel = NewNamed<TChannelBox>(pnlSel, "ChannelBoxSel");
  Panel3 = NewNamed<QWidget>(pnlSel, "Panel3");
  // Created in the order in which PlaceMoveButtons stacks them, from top to bottom.
  btnMoveFirst = NewFaceButton(Panel3, "btnMoveFirst", 0);
  btnChForw = NewFaceButton(Panel3, "btnChForw", 0);
  btnChBack = NewFaceButton(Panel3, "btnChBack", 0);
  btnMoveLast = NewFaceButton(Panel3, "btnMoveLast", 0);
  const std::pair<TSpeedButton97*, const char*> captions[] = {
      {btnMoveFirst, ">> |"}, {btnChForw, ">"}, {btnChBack, "<"}, {btnMoveLast, "|<<"}};
  for (const auto& [button, caption] : captions) {
    button->SetCaption(caption);
    button->SetTextRotation(VerticalText);
  }
  btnChnRemove = NewDialogButton(pnlSel, "btnChnRemove", 114140060, QRect());

  connect(boxGroups, &QComboBox::activated, this, [this](int) { boxGroupsChange(); });
  connect(boxSort, &QComboBox::activated, this, [this](int) { boxSortChange(); });
  connect(btnNewGroup, &QAbstractButton::clicked, this, [this] { btnNewGroupClick(); });
  connect(btnChnRemove, &QAbstractButton::clicked, this, [this] { btnChnRemoveClick(); });
  // The 10000 stands for a move to the very start, as -1 stands for one place.
  connect(btnMoveFirst, &QAbstractButton::clicked, this, [this] { MoveSelected(-10000); });
  connect(btnChForw, &QAbstractButton::clicked, this, [this] { MoveSelected(-1); });
  connect(btnChBack, &QAbstractButton::clicked, this, [this] { MoveSelected(1); });
  connect(btnMoveLast, &QAbstractButton::clicked, this, [this] { MoveSelected(10000); });
  ChannelBoxSel->OnChannelListChanged = [this](QObject*) { ChannelBoxSelChannelListChanged(); };
  // The lists' clicks, keys and focus tell the buttons.
  for (TChannelBox* box : {ChannelBoxAll, ChannelBoxSel}) {
    box->installEventFilter(this);
    // Mouse events of a scrolling list arrive at its viewport, key and focus events at the list
    // itself, so both are watched.
    box->viewport()->installEventFilter(this);
    box->OnChannelChanged = [this](TChannel*, TChannel*) { UpdateButtons(); };
  }
}

// Watches the panels and both lists, but passes each event on to the base class, so nothing is
// held back here.
bool TfrmConfigChannels::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  // The splitter sizes the two panels; their controls follow.
  if (type == QEvent::Resize && Watched == pnlAll) PlaceAllPanel();
  if (type == QEvent::Resize && Watched == pnlSel) PlaceSelPanel();
  // A release comes after the press has changed the selection, so the buttons see the new state.
  if (type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease || type == QEvent::FocusIn) UpdateButtons();
  return TfrmStandardWin::eventFilter(Watched, Event);
}

TfrmConfigChannels::~TfrmConfigChannels() {
  // A maximized or minimized window does not store its position, so the last normal one stays for
  // LoadWindowPosEx.
  if (WindowState() == TWindowState::wsNormal) SaveWindowPos();
  // The lists refer to the working copy's channels: they let go before it goes.
  ChannelBoxSel->SetChannelList(TIntObjList(), false);
  ChannelBoxAll->SetChannelList(TIntObjList(), false);
  // Points to a list inside WorkSetup and must not outlast it.
  CurrentGroup = nullptr;
  // Released by hand at this point, while the boxes still exist: as child widgets they are deleted
  // only later, by the base class's destructor.
  WorkSetup.reset();
}

// The size set here is the smallest one. Prepare replaces it with the stored position and size
// before the dialog is shown.
void TfrmConfigChannels::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_ChannelConf.htm");
  SetWorkSize(MinWorkWidth, MinWorkHeight);
  SetSizeable(true);
  setMinimumSize(MinWorkWidth, MinWorkHeight);
  ApplySkin();
  ApplyLanguage();
}

void TfrmConfigChannels::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel});
  const TSkinNew* skin = WindowServices().Skin;
  // Without a skin the controls keep their own look; everything below reads the skin's colours.
  if (!skin) return;
  for (TSpeedButton97* button : {btnAddChannel, btnNewGroup, btnChnRemove, btnSwSize})
    skin->SkinButton(button, "btnSimpleOnWin");
  skin->SkinGradients3(Gradient1, Gradient2, Gradient3);
  skin->SkinGradients3(Gradient4, Gradient6, Gradient7);
  // Gradient7 is the thin line above the bottom bar. Its colours come after SkinGradients3, which
  // would otherwise replace them.
  Gradient7->SetColorBegin(skin->ColGradientDarkDesign2);
  Gradient7->SetColorEnd(skin->ColGradientLight);
  Splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; }")
                              .arg(ToQColor(skin->ColGradientDark).name()));
  for (QLabel* label : {labAll, labSel}) {
    QPalette palette = label->palette();
    // Softens the two headings by mixing the text colour with the window colour.
    palette.setColor(QPalette::WindowText, ToQColor(BlendColors(skin->ColTextStd, skin->ColFace, 35)));
    label->setPalette(palette);
    SetLabelClearType(label, true);
  }
}

void TfrmConfigChannels::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, TextTitle);
  std::string used;
  SpreadKeysEx({btnOK, btnCancel, btnNewGroup, btnAddChannel, btnChnRemove}, "", used);
  // The sort items are put together from several texts, so they are built anew here for the
  // current language.
  FillSortItems();
}

// Fills both sort boxes again and keeps their selection. No list is sorted by this, since setting
// an index sends no activated signal.
void TfrmConfigChannels::FillSortItems() {
  const std::string sortedBy = WindowText(114140040) + " ";
  // Joins the common beginning, the name of the order and, if detail is not 0, a second text in
  // brackets. This lets 114140042 serve for both the short and the long name.
  const auto text = [&](std::int32_t id, std::int32_t detail = 0) {
    std::string item = sortedBy + WindowText(id);
    if (detail) item += " (" + WindowText(detail) + ")";
    return QString::fromStdString(item);
  };
  const int all = boxSortAll->currentIndex(), sel = boxSort->currentIndex();
  boxSortAll->clear();
  // The items must stay in the order of AllOrders, because boxSortAllChange uses the index to pick
  // the order.
  boxSortAll->addItems({text(114140041), text(114140042, 114140092), text(114140042, 114140093), text(114140094),
                        text(114140097)});
  boxSortAll->setCurrentIndex(std::max(all, 0));
  boxSort->clear();
  // boxSortChange goes by these places: 0 leaves the order, 1 sorts by id, 2 by name.
  boxSort->addItems({QStringLiteral("  - - -"), text(114140041), text(114140042)});
  // A box that was empty or showed no item had -1 and now shows item 0.
  boxSort->setCurrentIndex(std::max(sel, 0));
}

void TfrmConfigChannels::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A minimized window has no useful work area, so the last layout is kept.
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  const int w = work.Width, h = work.Height;
  Splitter->setGeometry(0, 0, w, h - BottomHeight);
  Gradient7->setGeometry(0, h - BottomHeight, w, 2);
  Gradient3->setGeometry(0, h - BottomHeight + 2, w, BottomHeight - 2);
  // The 25 pixel buttons sit in the middle of the 46 pixel bar, one pixel lower for the line
  // above: 46 - 25 = 21, half of it 10, plus 1, so 11 pixels below the bar's top.
  const int buttonTop = h - BottomHeight + (BottomHeight - 25) / 2 + 1;
  btnCancel->setGeometry(w - 110, buttonTop, 100, 25);
  btnOK->setGeometry(w - 220, buttonTop, 100, 25);
  // Ends 10 pixels before OK, which starts at w - 220.
  labExpl->setGeometry(10, h - BottomHeight + 4, std::max(0, w - 240), BottomHeight - 6);
  // Called directly as well, because a panel that keeps its size sends no Resize event.
  PlaceAllPanel();
  PlaceSelPanel();
}

void TfrmConfigChannels::PlaceAllPanel() {
  const int w = pnlAll->width(), h = pnlAll->height();
  Gradient1->setGeometry(0, 0, w, HeadHeight);
  Gradient2->setGeometry(0, h - FootHeight, w, FootHeight);
  ChannelBoxAll->setGeometry(0, HeadHeight, w, h - HeadHeight - FootHeight);
  labAll->setGeometry(10, 8, 160, 18);
  // From a width of 420 on, the box is 240 wide and stands 10 pixels from the right edge. Below
  // that it starts at 170, clear of the heading, and shrinks: at 350 it is 170 wide and ends at
  // 340.
  boxSortAll->setGeometry(std::max(170, w - 250), 5, std::min(240, w - 180), ComboHeight);
  // The two filters share the width, each at most 260 pixels.
  const int half = std::min((ChannelBoxAll->width() - 30) / 2, 260);
  boxChnCharakter->setGeometry(ChannelBoxAll->x() + 10, 36, half + 5, ComboHeight);
  // QRect's right() is the last pixel inside, so the 1 gives the true edge and the 11 is the gap.
  // At a panel width of 350, half is 160: the first box runs from 10 to 175, this one from 186 to
  // 336.
  boxChnCountry->setGeometry(boxChnCharakter->geometry().right() + 1 + 11, 36, half - 10, ComboHeight);
  labSearch->setGeometry(10, 68, 60, 18);
  ediSearch->setGeometry(70, 65, std::max(60, w - 80), ComboHeight + 2);
  const int buttonTop = h - FootHeight + (FootHeight - 25) / 2;
  btnSwSize->setGeometry(10, buttonTop, 30, 25);
  btnAddChannel->setGeometry(w - 150, buttonTop, 140, 25);
}

void TfrmConfigChannels::PlaceSelPanel() {
  const int w = pnlSel->width(), h = pnlSel->height();
  Gradient4->setGeometry(0, 0, w, HeadHeight);
  Gradient6->setGeometry(0, h - FootHeight, w, FootHeight);
  labSel->setGeometry(5, 8, 160, 18);
  // Leaves room for the button beside it: 5 in front, a gap of 10, its 130 and 10 at the end. At a
  // width of 350 the box gets 195 and the button ends at 340.
  boxGroups->setGeometry(5, 36, std::max(100, w - 5 - 10 - 130 - 10), ComboHeight);
  btnNewGroup->setGeometry(boxGroups->geometry().right() + 1 + 10, 35, 130, 25);
  boxSort->setGeometry(5, 65, std::min(240, w - 10), ComboHeight);
  // The list ends exactly where the strip of move buttons begins, at w - MoveColumn.
  ChannelBoxSel->setGeometry(5, HeadHeight, w - 5 - MoveColumn, h - HeadHeight - FootHeight);
  Panel3->setGeometry(w - MoveColumn, HeadHeight, MoveColumn, h - HeadHeight - FootHeight);
  // Needs the new size of Panel3, so it follows the line that sets it.
  PlaceMoveButtons();
  btnChnRemove->setGeometry(5, h - FootHeight + (FootHeight - 25) / 2, 140, 25);
}

// Stacks the four buttons in the strip. With enough height the outer two stay at 48 and the inner
// two share the rest; otherwise all four are equally small.
void TfrmConfigChannels::PlaceMoveButtons() {
  const int height = Panel3->height(), width = Panel3->width() - 10;
  TSpeedButton97* const buttons[] = {btnMoveFirst, btnChForw, btnChBack, btnMoveLast};
  // At 202 the inner buttons come to (192 - 96) / 2 = 48, the same as the outer ones. Below that
  // they would be smaller than those.
  if (height >= 202) {
    // At a height of 300 this gives 97, so the tops are 0, 50, 149 and 248 and the last button
    // ends at 296.
    const int inner = ((height - 10) - 96) / 2;
    const int heights[] = {48, inner, inner, 48};
    int top = 0;
    for (int i = 0; i < 4; ++i) {
      buttons[i]->setGeometry(5, top, width, heights[i]);
      top += heights[i] + 2;
    }
  } else {
    // At a height of 101, for example, each is 24 high and the last one ends at 99.
    const int each = (height - 5) / 4;
    for (int i = 0; i < 4; ++i) buttons[i]->setGeometry(5, i * (each + 1), width, each);
  }
}

// The logo message is dealt with here and answered with 0; everything else goes to the base class.
LRESULT TfrmConfigChannels::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_QV_LOGOSCHANGED) {
    WMLogosChanged();
    return 0;
  }
  return TfrmStandardWin::WindowProc(Msg, WParam, LParam);
}

// Runs the dialog and returns true only if it ended with mrOk and the working copy was taken over.
// OK without any change gives false, because ConfirmClose turns it into mrNo.
bool TfrmConfigChannels::Execute() {
  Prepare();
  // The window is registered only while the dialog is up, and both calls must pass the same
  // handle.
  if (services_.LogoManager) services_.LogoManager->RegisterWindow(Handle());
  ShowModal();
  if (services_.LogoManager) services_.LogoManager->UnregisterWindow(Handle());
  return ModalResult == mrOk && TakeOver();
}

// Loads everything the dialog shows. The working copy comes first, since the lists, countries and
// groups are all read from it.
void TfrmConfigChannels::Prepare() {
  LoadWindowPosEx(98, 90, 1140, 920);
  // Without a global setup the working copy stays empty, and TakeOver later returns false.
  if (services_.ChannelSetup) WorkSetup->Assign(*services_.ChannelSetup);
  // The tick and the dot have to be set before the list is used, as it draws them beside its
  // channels.
  ChannelBoxAll->PartnerMarker = HookPicture(true);
  ChannelBoxAll->GroupMarker = HookPicture(false);
  FillLists();
  FillGroups();
  // Without groups nothing is selected. Calling boxGroupsChange anyway would add a group and mark
  // the setup as modified merely by opening the dialog; btnAddChannelClick makes that group when
  // it is needed.
  if (boxGroups->count() > 0) {
    boxGroups->setCurrentIndex(0);
    boxGroupsChange();
  }
  LayoutWindow();
}

}  // namespace qv
