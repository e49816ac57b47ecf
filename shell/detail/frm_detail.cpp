/*
 * Shows one broadcast by copying it into a private TVD that the grid reads, with cast_ pointing at
 * the copy. The constructor builds the widgets and then runs FormCreate, which binds the grid to
 * that TVD and registers the listeners; FormDestroy releases them before the copy goes. ShowDat
 * replaces the copy, sizes the window to the laid-out grid and calls UpdateView, which settles the
 * on-top flag and the buttons. Change messages enter through WindowProc and refresh the mark
 * buttons. Commands act on cast_ or on ActiveCast() and reach the rest of the program through
 * services_.
 */
#include "shell/detail/frm_detail.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

#include "download/editions/modifier.h"
#include "download/inventory/brandpack.h"
#include "foundation/base/search_expression.h"
#include "foundation/gui/translate_components.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "grid/browser/tv_browser.h"
#include "grid/colors/browser_data_set.h"
#include "grid/daylines/top_bitmap.h"
#include "grid/layouts/grid_drawing.h"
#include "platform/core/program_messages.h"
#include "platform/core/user_language.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/screens.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/virtual_key.h"
#include "recording/manager/recorders.h"
#include "recording/markcommands/mark_commands.h"
#include "recording/marks/fav.h"
#include "recording/marks/remarks.h"
#include "recording/recdialogs/frm_undefine_rec.h"
#include "shell/detail/cast_clipboard.h"
#include "shell/detail/detail_geometry.h"
#include "shell/detail/recording_commands.h"
#include "shell/detail/view_widgets.h"
#include "shell/speech/speech.h"
#include "shell/webactions/shared_images.h"
#include "shell/webactions/title_search.h"
#include "ui/buttons/new_controls.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/skin_frame.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextCaption = 114030000;

// Text number and hint number of each command button, in the row's order.
struct TButtonText {
  const char* Name;
  std::int32_t Caption, Hint;
};
constexpr TButtonText ButtonTexts[] = {
    {"btnFindRepeat", 114030010, 114030011}, {"btnWWW", 114030020, 114030021}, {"btnFav", 114030030, 114030031},
    {"btnRem", 114030040, 114030041},        {"btnRecAdd", 114030050, 114030051}, {"btnRecDel", 114090310, 114030051},
    {"btnPrint", 114030060, 114030061},
};

// When NearestMonitor finds none, an area of 32000 by 32000 stands in, so that fitting the window
// still has a rectangle to work with.
TRect WorkAreaOf(const QWidget& Window) {
  const std::vector<TMonitor> monitors = Screens().Monitors();
  const QRect g = Window.geometry();
  // The far edges are computed as left plus width and top plus height, because QRect::right() and
  // bottom() lie one pixel short: a window at 100 with width 640 ends at 740, where right() gives
  // 739.
  const int nearest = NearestMonitor(monitors, {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
  return nearest < 0 ? TRect{0, 0, 32000, 32000} : monitors[static_cast<std::size_t>(nearest)].WorkArea;
}

}  // namespace

TfrmDetail::TfrmDetail(TViewServices Services) : services_(std::move(Services)) {
  setObjectName("frmDetail");
  SetTag(TextCaption);
  pnlWork = NewNamed<QWidget>(this, "pnlWork");
  pnlWork->resize(DesignWorkWidth, DesignWorkHeight);
  pnlBtns = NewNamed<QWidget>(pnlWork, "pnlBtns");
  skfDTbtns = NewNamed<TSkinFrame>(pnlBtns, "skfDTbtns");
  skfDTbtnsS = NewNamed<TSkinFrame>(pnlBtns, "skfDTbtnsS");
  for (TSkinFrame* frame : {skfDTbtns, skfDTbtnsS}) frame->SetImageName("FrameBackground");
  CreateButtons();
  scrExplain = NewHeaderStrip(pnlWork, imgTVExplain);
  Browser = NewNamed<TTVBrowser>(pnlWork, "Browser");
  CreateMenu();
  // Comes last, since it uses the buttons, the strip and the grid made above. A virtual call from
  // a constructor reaches this class's own version, not one of a derived class.
  FormCreate();
}

// The members are destroyed after this body, so the grid and the listeners have to let go of
// ownData_ here, while it still exists.
TfrmDetail::~TfrmDetail() { FormDestroy(); }

void TfrmDetail::CreateButtons() {
  // Entry i receives the button made from ButtonTexts[i]. Both lists must keep the same order and
  // length, or a field would hold a button with another one's name, caption and hint.
  TSpeedButton97** fields[] = {&btnFindRepeat, &btnWWW, &btnFav, &btnRem, &btnRecAdd, &btnRecDel, &btnPrint};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    TSpeedButton97* button = NewSkinnedButton(pnlBtns, ButtonTexts[i].Name, ButtonTexts[i].Caption);
    button->setProperty(HintTagProperty, ButtonTexts[i].Hint);
    button->resize(90, 22);
    *fields[i] = button;
  }
  connect(btnFindRepeat, &QAbstractButton::clicked, this, [this] { btnFindRepeatClick(); });
  connect(btnWWW, &QAbstractButton::clicked, this, [this] { btnWWWClick(); });
  connect(btnFav, &QAbstractButton::clicked, this, [this] { btnFavClick(); });
  connect(btnRem, &QAbstractButton::clicked, this, [this] { btnRemClick(); });
  connect(btnRecAdd, &QAbstractButton::clicked, this, [this] { btnRecAddClick(); });
  connect(btnRecDel, &QAbstractButton::clicked, this, [this] { btnRecDelClick(); });
  connect(btnPrint, &QAbstractButton::clicked, this, [this] { btnPrintClick(); });
}

void TfrmDetail::CreateMenu() {
  PopupMenu = NewNamed<QMenu>(this, "PopupMenu");
  // Tag 0 leaves the text number unset. That is the case for popFavoriteDef and popRemind, which
  // PopupMenuPopup hands to the mark update functions each time the menu opens.
  const auto add = [this](const char* Name, std::int32_t Tag, void (TfrmDetail::*Handler)()) {
    QAction* action = PopupMenu->addAction(QString());
    action->setObjectName(Name);
    if (Tag) action->setProperty(TagProperty, Tag);
    connect(action, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
    return action;
  };
  popFavoriteDef = add("popFavoriteDef", 0, &TfrmDetail::btnFavClick);
  popShowFav = add("popShowFav", 114380070, &TfrmDetail::popShowFavClick);
  popRemind = add("popRemind", 0, &TfrmDetail::btnRemClick);
  popRecAdd = add("popRecAdd", 114380071, &TfrmDetail::btnRecAddClick);
  popRecDel = add("popRecDel", 114380072, &TfrmDetail::btnRecDelClick);
  popSwitchToChannel = add("popSwitchToChannel", 114380077, &TfrmDetail::popSwitchToChannelClick);
  PopupMenu->addSeparator();
  popMail = add("popMail", 114380057, &TfrmDetail::popMailClick);
  popWordExp = add("popWordExp", 114380102, &TfrmDetail::popWordExpClick);
  popClipboardExp = add("popClipboardExp", 114380104, &TfrmDetail::popClipboardExpClick);
  popClipboardExpLink = add("popClipboardExpLink", 114380105, &TfrmDetail::popClipboardExpLinkClick);
  popSearchIMDb = add("popSearchIMDb", 114380058, &TfrmDetail::popSearchIMDbClick);
  popSearchGoogle = add("popSearchGoogle", 114380059, &TfrmDetail::popSearchGoogleClick);
  popSearchOFDB = add("popSearchOFDB", 114380060, &TfrmDetail::popSearchOFDBClick);
  popReportLink = add("popReportLink", 114380106, &TfrmDetail::popReportLinkClick);
  PopupMenu->addSeparator();
  popForeGround = add("popForeGround", 114380200, &TfrmDetail::popForeGroundClick);
  popForeGround->setCheckable(true);
  const std::pair<QAction*, int> images[] = {{popRecAdd, piRecord}, {popRecDel, piRecordDelete}, {popMail, piMail},
                                             {popClipboardExp, piCopy}, {popSearchGoogle, piWebSearch}};
  for (const auto& [action, image] : images) action->setProperty(PopupImageIndexProperty, image);
  WatchGridMenu(*Browser, [this](QPoint At) {
    // Without marking the right button marks the broadcast instead.
    if (services_.Features.NoSigning) return;
    // The items are brought up to date first, because popup() shows the menu and returns at once;
    // a later update would change a menu already on the screen.
    PopupMenuPopup();
    PopupMenu->popup(At);
  });
}

void TfrmDetail::FormCreate() {
  TfrmStandardWin::FormCreate();
  fitted_ = false;
  SetSizeable(true);
  SetWorkSize(DesignWorkWidth, DesignWorkHeight);
  setMinimumSize(MinimumWidth, MinimumHeight);
  // Only the wish is stored here. The window flag follows in UpdateView, which compares the two.
  stayInFront_ = services_.Settings && services_.Settings->DetailStayInFront;
  SetHelpTopic("Help_Details.htm");
  const TViewFeatures& f = services_.Features;
  btnFav->setVisible(f.FavRem);
  btnRem->setVisible(f.FavRem);
  btnFindRepeat->setVisible(f.FindRepeat);
  btnWWW->setVisible(f.TitleSearch);
  btnPrint->setVisible(f.Print);
  if (f.NoSigning) {
    Browser->SetMultiSelect(false);
    Browser->AllowRightMouseSinging = true;
    Browser->UseIdleForPrefetch = false;
  } else {
    Browser->SetMultiSelect(true);
  }
  // Must exist before BindGrid and RegisterListeners, which dereference it. FormDestroy also reads
  // a non-null ownData_ as the sign that there is something to undo.
  ownData_ = std::make_unique<TVD>();
  SetUpGridDrawing(*Browser);
  Browser->SetPageStyle(TPageStyle::psSingle);
  Browser->SetOrderSynchron(true);
  Browser->ShowPictures = true;
  Browser->ShowExtraTitelLine = false;
  Browser->SetFontTitel({.Name = "MS Sans Serif", .Height = -11, .Style = fsBold});
  Browser->SetFontDescription({.Name = "MS Sans Serif", .Height = -11});
  Browser->SetFontDayLines({.Name = "MS Sans Serif", .Height = -16, .Style = fsBold});
  Browser->SetFontTime({.Name = "MS Sans Serif", .Height = -11, .Style = fsBold});
  if (services_.DataSet) Browser->SetDataSet(services_.DataSet);
  BindGrid();
  Browser->OnGetText = [this](std::int32_t Id, std::string& Value) { Value = Text(Id); };
  SetUpEditionPainters(*Browser, services_.Edition);
  Browser->ShowSVnumbers = services_.Settings && services_.Settings->ShowSVnumbers;
  // A new selection is read out, unless speech is already running: SpeakActiveCast then returns
  // without interrupting it.
  Browser->OnSelectChanged = [this](QObject*) { SpeakActiveCast(); };
  Browser->OnRegenerateTopBmp = [this](QObject*) { DrawHeaderStrip(); };
  WatchGridMouse(
      *Browser,
      [this] {
        if (isActiveWindow()) Browser->setFocus();
      },
      nullptr);
  TControlMouse::Of(imgTVExplain).OnMouseDown = [this](QWidget*, TMouseButton, int, int) { imgTVExplainMouseDown(); };
  RegisterListeners();
  ApplySkin();
  ApplyLanguage();
  // The default width for the primary screen is set first, so that whatever LoadWindowPos restores
  // has the last word.
  SetBounds(Left(), Top(), DetailWindowWidth(PrimaryScreenWidth()), Height());
  LoadWindowPos();
}

// May run twice, once by an explicit call and once from the destructor. The first run resets
// ownData_, so the second skips the block and does only the base class's part.
void TfrmDetail::FormDestroy() {
  if (ownData_) {
    SaveWindowPos();
    UnbindGrid();
    // The callbacks go before the data: a late selection change would lead through SpeakActiveCast
    // to cast_, which points into ownData_.
    Browser->OnSelectChanged = nullptr;
    Browser->OnRegenerateTopBmp = nullptr;
    UnregisterListeners();
    ownData_.reset();
    cast_ = nullptr;
  }
  TfrmStandardWin::FormDestroy();
}

void TfrmDetail::BindGrid() { BindViewGrid(*Browser, *ownData_, services_); }

void TfrmDetail::UnbindGrid() { UnbindViewGrid(*Browser); }

// The registration is made for Handle(), so UnregisterListeners has to run while the window still
// has the same handle. UpdateView keeps to this when it changes the window flag.
void TfrmDetail::RegisterListeners() { RegisterViewListeners(Handle(), *Browser, *ownData_, services_.Remarks); }

void TfrmDetail::UnregisterListeners() {
  UnregisterViewListeners(Handle(), *Browser, *ownData_, services_.Remarks);
}

std::string TfrmDetail::Text(std::int32_t Id) const { return WindowText(Id); }

// The order matters: the copy is made, the old broadcast is freed, the grid is filled and laid
// out, and only then is the height known. The window is shown last, at its final size.
void TfrmDetail::ShowDat(const TTVDat* Dat, TVD* Data, TDetailSource Source) {
  if (!Dat) return;
  sourceData_ = Data;
  SetWindowState(TWindowState::wsNormal);
  Browser->BeginUpdate();
  Browser->ResetView();
  // Dat may be the broadcast shown now, which the clearing frees.
  castStart_ = Dat->Start;
  auto copy = std::make_unique<TTVDat>();
  copy->Assign(Dat);
  // Taken before the move below, which leaves copy empty. The object itself does not move, so
  // cast_ stays valid for as long as ownData_ holds it.
  cast_ = copy.get();
  ownData_->Clear();
  ownData_->Add(std::move(copy));
  // Both flags are set to the opposite of the truth, so that the next UpdateMarkButtons sees a
  // difference and sets both glyphs. For a favourite, favShown_ becomes false, Favored() gives
  // true, and btnFav gets piFavoriteDelete.
  favShown_ = !Favored();
  remShown_ = !Reminded();
  ApplySkin();
  Browser->SetPageStyle(TPageStyle::psSingle);
  Browser->SetRemarkQueries(services_.Remarks);
  // The range reaches 2 to either side of the start: a start of 45000 gives 44998 to 45002.
  Browser->SetDateRange(castStart_ - 2, castStart_ + 2);
  Browser->ShowChannelOfDat(cast_);
  // The words of the previous broadcast have to go here, because TakeHighlightTerms adds none when
  // Source.Other is set without a search grid or favourite, and sets the mode only for a search
  // grid.
  Browser->SearchTerms.clear();
  Browser->SearchHighlightMode = 0;
  TakeHighlightTerms(Source);
  Browser->EndUpdate();
  // RangeV() is read for the window height just below, so the layout has to be finished by then.
  Browser->EnsureLayout();
  // The height the window needs around pnlWork. With a frame of 40, a grid range of 400, a button
  // row of 26 and a strip of 30, the window becomes 400 + 26 + 30 + 60 + 40 = 556 high, before it
  // is fitted to the screen.
  const int frame = Height() - pnlWork->height();
  SetBounds(Left(), Top(), Width(), Browser->RangeV() + pnlBtns->height() + scrExplain->height() + 60 + frame);
  FitToWorkArea();
  if (services_.Features.MediaCentre) CenterOnWorkArea();
  UpdateView();
  show();
  raise();
  activateWindow();
}

// Compares addresses only, so a window showing a broadcast from another TVD is left alone. The
// button is disabled at once, which also blocks F3, as that key tests isEnabled().
void TfrmDetail::ForgetSourceData(const TVD& Data) {
  if (sourceData_ != &Data) return;
  sourceData_ = nullptr;
  btnFindRepeat->setEnabled(false);
}

// The first source that fits wins. A grid in another page style than psSearch does not count, so
// the choice moves on to Favorite and then, unless Other is set, to the favourites holding the
// broadcast. The last step dereferences cast_, which must be set by then.
void TfrmDetail::TakeHighlightTerms(const TDetailSource& Source) {
  if (Source.Grid && Source.Grid->PageStyle() == TPageStyle::psSearch) {
    Browser->SearchHighlightMode = Source.Grid->SearchHighlightMode;
    Browser->SearchTerms = Source.Grid->SearchTerms;
  } else if (Source.Favorite) {
    ExtractSearchTerms(Source.Favorite->SearchText, &Browser->SearchTerms);
  } else if (!Source.Other && services_.Remarks) {
    for (const TFav* fav : services_.Remarks->FindFavoritesOfCast(*cast_))
      ExtractSearchTerms(fav->SearchText, &Browser->SearchTerms);
  }
}

// fitted_ goes into the calculation and takes its result, so it carries over from one broadcast to
// the next until MoveSizeDone clears it.
void TfrmDetail::FitToWorkArea() {
  const QRect g = geometry();
  const TDetailFit fit =
      FitDetailBounds({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}, WorkAreaOf(*this), fitted_);
  fitted_ = fit.Fitted;
  SetBounds(fit.Bounds.Left, fit.Bounds.Top, RectWidth(fit.Bounds), RectHeight(fit.Bounds));
  if (fit.Centre) CenterOnWorkArea();
}

// Can be called at any time after FormCreate to match the window to its state. The costly part,
// changing the on-top flag, runs only when the flag differs from stayInFront_.
void TfrmDetail::UpdateView() {
  imgTVExplain->resize(imgTVExplain->pixmap().width(), imgTVExplain->height());
  popForeGround->setChecked(stayInFront_);
  const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (onTop != stayInFront_) {
    // The platform gives the window a new handle: the grid and the listeners move along.
    const bool shown = isVisible();
    // Everything tied to the old handle is released before the flag changes and set up again
    // afterwards, in the opposite order for the notifications and the grid. Registering first
    // would leave the listeners on a handle that no longer exists.
    UnbindGrid();
    UnregisterListeners();
    UnregisterNotifications();
    setWindowFlag(Qt::WindowStaysOnTopHint, stayInFront_);
    RegisterNotifications();
    BindGrid();
    RegisterListeners();
    Browser->EnsureLayout();
    Browser->ShowChannelOfDat(cast_);
    // Qt hides a window whose flags change, so one that was visible has to be shown again. In
    // ShowDat the window may still be hidden here and is shown later.
    if (shown) show();
  }
  if (cast_) {
    btnWWW->setVisible(services_.Features.TitleSearch);
    // Text6 is the link part that btnWWWClick opens. A broadcast without one leaves the button in
    // the row but disabled, so the row does not shift.
    btnWWW->setEnabled(!cast_->Text6.empty());
    btnWWW->setToolTip(QString::fromStdString(cast_->Text6));
  } else {
    btnWWW->hide();
  }
  btnFindRepeat->setEnabled(sourceData_ != nullptr);
  // Comes last because it ends in ArrangeButtons, which then takes in the visibility set above.
  UpdateMarkButtons();
}

// Null when the grid has no active broadcast and cast_ is null too, as before the first ShowDat,
// so callers have to allow for it.
TTVDat* TfrmDetail::ActiveCast() const {
  TTVDat* active = Browser->GetActiveDat();
  return active ? active : cast_;
}

// Without a broadcast or a marks store the answer is no, and the button gets piFavorite.
// Reminded() works the same way.
bool TfrmDetail::Favored() const {
  return cast_ && services_.Remarks && services_.Remarks->FindFavoriteOfCast(*cast_);
}

bool TfrmDetail::Reminded() const {
  return cast_ && services_.Remarks && services_.Remarks->FindReminderOfCast(*cast_);
}

void TfrmDetail::SetButtonGlyph(TSpeedButton97* Button, int Image) {
  const TImageList images = MakePopupImages();
  // A number past the end of the list leaves the button's present glyph in place.
  if (Image >= images.Count()) return;
  // The button leaves out the colour of the bottom-left pixel: the picture stands on a key colour.
  const QImage& picture = images.Images[static_cast<std::size_t>(Image)];
  TBitmap glyph(picture.width(), picture.height(), 32);
  // Transparent pixels of the picture keep this magenta. When the bottom-left pixel is one of
  // them, magenta is the colour the button leaves out.
  glyph.Image().fill(QColor(0xFF, 0x00, 0xFF));
  QPainter painter(&glyph.Image());
  painter.drawImage(0, 0, picture);
  // The painter has to be finished before the bitmap it draws on is handed to the button.
  painter.end();
  Button->SetGlyph(glyph);
}

// The glyphs are rebuilt only when a state differs from the one last shown, since each rebuild
// makes the whole image list again. The recording buttons are worked out anew on each call, and
// the row is then arranged for the buttons now visible.
void TfrmDetail::UpdateMarkButtons() {
  const bool favored = Favored(), reminded = Reminded();
  if (favored != favShown_) {
    favShown_ = favored;
    SetButtonGlyph(btnFav, favored ? piFavoriteDelete : piFavorite);
  }
  if (reminded != remShown_) {
    remShown_ = reminded;
    SetButtonGlyph(btnRem, reminded ? piReminderDelete : piReminder);
  }
  const bool recorder = services_.Recorders && services_.Recorders->HasActiveRecorder();
  btnRecAdd->setVisible(recorder);
  btnRecDel->setVisible(recorder && cast_ && services_.Remarks && services_.Remarks->FindRecordOfCast(*cast_));
  ArrangeButtons();
}

void TfrmDetail::ArrangeButtons() {
  ArrangeButtonRow({btnFindRepeat, btnWWW, btnFav, btnRem, btnRecAdd, btnRecDel, btnPrint});
}

void TfrmDetail::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  TSkinNew* skin = services_.Skin;
  // Without a skin the strip height keeps its last value, and the mark buttons wait for the next
  // UpdateMarkButtons.
  if (!skin) return;
  Color = skin->ColFace;
  SetViewBackground(pnlWork, Color);
  // The row is laid out for buttons at least 20 high, even when the skin makes them smaller.
  int tallest = 20;
  for (TSpeedButton97* button : {btnFindRepeat, btnWWW, btnFav, btnRem, btnRecAdd, btnRecDel, btnPrint}) {
    skin->SkinButton(button, "btnFrameHover");
    tallest = std::max(tallest, button->height());
  }
  const int shadow = skin->ShadowsSize;
  // A tenth is added to the tallest button, then 2 and the shadow. With a button of 22 and a
  // shadow of 3 this gives 24 + 2 + 3 = 29, and top becomes 26.
  stripHeight_ = static_cast<int>(std::trunc(tallest * 1.1)) + 2 + shadow;
  const std::string h = std::to_string(stripHeight_), top = std::to_string(stripHeight_ - shadow),
                    m = std::to_string(shadow);
  // The background is cut at column 300, the left part for skfDTbtns and the rest for skfDTbtnsS.
  // LayoutWindow places the frames with the same 300, so the two must change together or the
  // picture no longer joins.
  skfDTbtns->SetTransforms({"cutout(0,0,300," + h + ")", "brdTop(0," + top + ",300," + m + ")"});
  skfDTbtnsS->SetTransforms(
      {"noStretchXifLargerBMP", "cutout(300,0,32000," + h + ")", "brdTop(0," + top + ",32000," + m + ")"});
  for (TSkinFrame* frame : {skfDTbtns, skfDTbtnsS}) {
    frame->Reload();
    frame->update();
  }
  UpdateMarkButtons();
}

void TfrmDetail::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A minimized window has no useful work area, so the children keep their places until it is
  // restored.
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  skfDTbtns->setGeometry(0, 0, 300, stripHeight_);
  // Reaches well past the right edge, where pnlBtns clips it: a window 650 wide gives 2 * 650 -
  // 300 = 1000, from column 300 to 1300.
  skfDTbtnsS->setGeometry(skfDTbtns->width(), 0, 2 * Width() - skfDTbtns->width(), stripHeight_);
  pnlBtns->setGeometry(0, 0, work.Width, stripHeight_);
  const int explainHeight = imgTVExplain->height();
  scrExplain->setGeometry(0, stripHeight_, work.Width, explainHeight);
  const int gridTop = stripHeight_ + explainHeight;
  // In a very low window the row and the strip can be taller than the work area. The grid then
  // gets height 0 instead of a negative one.
  Browser->setGeometry(0, gridTop, work.Width, std::max(0, work.Height - gridTop));
  // A third of the spare height goes above the button and the rest below, where the shadow lies:
  // (29 - 22) / 3 gives 2 above and 5 below. The column is left to ArrangeButtons.
  for (TSpeedButton97* button : {btnFindRepeat, btnWWW, btnFav, btnRem, btnRecAdd, btnRecDel, btnPrint})
    button->move(button->x(), (stripHeight_ - button->height()) / 3);
  ArrangeButtons();
}

void TfrmDetail::MoveSizeDone() {
  TfrmStandardWin::MoveSizeDone();
  fitted_ = false;
}

void TfrmDetail::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  SetGridLabelTexts(*Browser, WindowText);
  std::string used;
  SpreadKeysEx({btnFindRepeat, btnWWW, btnFav, btnRem, btnRecAdd, btnRecDel, btnPrint}, "", used);
}

void TfrmDetail::DrawHeaderStrip() {
  TBitmap strip;
  DrawTopBmp(*Browser, strip);
  // The strip's height decides where the grid begins, which is why LayoutWindow goes along as the
  // callback.
  ShowHeaderStrip(*scrExplain, *imgTVExplain, strip, [this] { LayoutWindow(); });
}

void TfrmDetail::imgTVExplainMouseDown() {
  if (!cast_ || !services_.Broadcast || !services_.Channels) return;
  // The channel has to be known to the set-up before its number is asked for; otherwise the click
  // sends nothing.
  if (!services_.Channels->FindChannel(cast_->ChannelId, 0)) return;
  services_.Broadcast(ChannelSelectMessageName, static_cast<WPARAM>(services_.Channels->GetKanumOf(cast_->ChannelId)),
                      0);
}

LRESULT TfrmDetail::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_QV_REMINDERSCHANGED:
    case WM_QV_RECORDINGSCHANGED:
    case WM_QV_FAVORITESCHANGED: UpdateMarkButtons(); return 0;
    // Windows sends this message to top-level windows, so the grid, a child, has to be given it by
    // hand.
    case WM_TIMECHANGE: Browser->WndProc(Msg, WParam, LParam); return 0;
    // A result of 1 tells Windows that the background needs no erasing, which avoids flicker.
    case WM_ERASEBKGND: return 1;
    default: return TfrmStandardWin::WindowProc(Msg, WParam, LParam);
  }
}

// A key handled here is set to 0 at the end so that nobody acts on it again; the last branch
// returns early and leaves other keys as they are. Escape works in two steps: while speech runs it
// only stops the speech, and the next press closes the window.
void TfrmDetail::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  const bool ctrl = Shift & Qt::ControlModifier;
  if (Key == VK_ESCAPE) {
    if (services_.Speech && services_.Speech->IsSpeaking()) {
      services_.Speech->Stop();
    } else {
      Close();
    }
  } else if (Key == VK_SPACE && !ctrl) {
    SpeakActiveCast();
  } else if (Key == VK_F3) {
    // Goes through the button, so the key obeys the same enabled state as the mouse.
    if (btnFindRepeat->isEnabled()) btnFindRepeat->click();
  } else if (ctrl && Key == 'U') {
    PostMessage(services_.StartWindow, WM_QV_STARTDOWNLOAD, 0, 1);
  } else if (ctrl && Key == 'R') {
    TTVDat* active = ActiveCast();
    // Just one of the two acts: ToggleRecording does the whole job in the media-centre edition and
    // returns true, while elsewhere it does nothing and the recording dialog follows.
    if (!ToggleRecording(active)) RecordBroadcast(this, active, services_);
  } else if (ctrl && Key == 'D') {
    DeleteBroadcastRecordings(this, ActiveCast(), services_);
  } else if (ctrl && Key == 'A') {
    Browser->SignAll();
  } else {
    return;
  }
  Key = 0;
}

void TfrmDetail::closeEvent(QCloseEvent* event) {
  StopSpeech();
  TfrmStandardWin::closeEvent(event);
}

void TfrmDetail::StopSpeech() {
  if (services_.Speech) services_.Speech->Stop();
}

void TfrmDetail::SpeakActiveCast() {
  TTVDat* active = ActiveCast();
  if (!active || !services_.Speech || services_.Speech->IsSpeaking()) return;
  services_.Speech->Stop();
  services_.Speech->SpeakCast(active);
}

bool TfrmDetail::ToggleRecording(TTVDat* Dat) { return ToggleBroadcastRecording(this, Dat, services_); }

// The button handlers here also serve menu items of the same purpose. They act on cast_, the
// broadcast the window was opened for, while the recording keys and the title searches take
// ActiveCast().
void TfrmDetail::btnFavClick() { DefineFavoriteForCast(this, cast_); }
void TfrmDetail::popShowFavClick() { EditFavorite(this, static_cast<const TTVDat*>(cast_)); }
void TfrmDetail::btnRemClick() { DefineReminderForCast(this, cast_); }
void TfrmDetail::btnRecAddClick() { RecordBroadcast(this, cast_, services_); }

void TfrmDetail::btnRecDelClick() {
  if (!cast_) return;
  bool cancelled = false;
  ShowUndefineRecEx(this, *cast_, {services_.Remarks, services_.Recorders, services_.Settings}, cancelled);
}

void TfrmDetail::btnFindRepeatClick() {
  // The search gets the caller's data base and not ownData_, which holds nothing but the shown
  // broadcast.
  if (cast_ && services_.FindRepeats) services_.FindRepeats(sourceData_, cast_->Title);
}

void TfrmDetail::btnWWWClick() {
  if (!cast_) return;
  // Without a brandpack there is no prefix, and Text6 has to be the whole address.
  const std::string base = services_.Brandpack ? services_.Brandpack->DetailLinkPrefix : std::string();
  // Only web addresses go to the browser: the link comes from the data.
  OpenWebAddress(base + cast_->Text6);
}

void TfrmDetail::btnPrintClick() {
  if (cast_ && services_.PrintCast) services_.PrintCast(this, *cast_);
}

void TfrmDetail::popClipboardExpClick() { CopyCastToClipboard(cast_, services_.Channels); }

void TfrmDetail::popClipboardExpLinkClick() {
  if (cast_) Clipboard().SetText(cast_->Text6);
}

void TfrmDetail::popWordExpClick() {
  if (cast_ && services_.ExportCast) services_.ExportCast(this, *cast_);
}

void TfrmDetail::popMailClick() {
  if (!cast_ || !services_.MailCast) return;
  // The window stays out of the way while MailCast runs and returns afterwards. The callback must
  // not free it, as showNormal() still needs it.
  showMinimized();
  services_.MailCast(*cast_);
  showNormal();
}

void TfrmDetail::popSearchIMDbClick() {
  if (const TTVDat* active = ActiveCast()) {
    const bool german = services_.Language && services_.Language->LoadedId == LANG_GERMAN;
    SearchIMDb(active->Title, active->Title, german);
  }
}

void TfrmDetail::popSearchGoogleClick() {
  if (const TTVDat* active = ActiveCast())
    SearchGoogle(active->Title, services_.Brandpack ? services_.Brandpack->WebSearchUrl : std::string());
}

void TfrmDetail::popSearchOFDBClick() {
  if (const TTVDat* active = ActiveCast()) SearchOFDB(active->Title, active->OriginalTitle);
}

void TfrmDetail::popReportLinkClick() {
  if (const TTVDat* active = ActiveCast(); active && services_.ReportLink) services_.ReportLink(*active);
}

void TfrmDetail::popSwitchToChannelClick() {
  const TTVDat* active = ActiveCast();
  if (!active || !services_.Recorders || !services_.Channels) return;
  if (!services_.Channels->FindChannel(active->ChannelId, 0)) return;
  services_.Recorders->SwitchChannel(active->ChannelId, services_.Channels->GetKanumOf(active->ChannelId), 0, 0);
}

void TfrmDetail::popForeGroundClick() {
  // With settings the stored value is flipped and the window follows it, so a window made later
  // starts with the same choice. Without them the choice lasts as long as this window.
  if (services_.Settings) {
    services_.Settings->DetailStayInFront = !services_.Settings->DetailStayInFront;
    stayInFront_ = services_.Settings->DetailStayInFront;
  } else {
    stayInFront_ = !stayInFront_;
  }
  UpdateView();
}

void TfrmDetail::PopupMenuPopup() {
  if (!cast_) return;
  UpdateFavoriteMenuItems(*cast_, popFavoriteDef, popShowFav);
  UpdateReminderMenuItem(*cast_, popRemind);
  const bool recorder = services_.Recorders && services_.Recorders->HasActiveRecorder();
  const TTVDat* active = ActiveCast();
  popRecAdd->setVisible(recorder);
  popRecDel->setVisible(recorder && active && services_.Remarks && services_.Remarks->FindRecordOfCast(*active));
  const TViewFeatures& f = services_.Features;
  // Set after the update calls above, so that an edition without marks hides these two items
  // whatever those calls decided.
  popRemind->setVisible(f.FavRem);
  popFavoriteDef->setVisible(f.FavRem);
  popClipboardExpLink->setEnabled(!cast_->Text6.empty() && f.Copy);
  const TBrandpack* pack = services_.Brandpack;
  // Each web search needs both the Copy feature and its own address in the brandpack; without a
  // brandpack these items are hidden.
  popSearchGoogle->setVisible(f.Copy && pack && !pack->WebSearchUrl.empty());
  popSearchIMDb->setVisible(f.Copy && pack && !pack->FilmSearchUrl1.empty());
  popSearchOFDB->setVisible(f.Copy && pack && !pack->FilmSearchUrl2.empty());
  popReportLink->setVisible(pack && !pack->LinkReportUrl.empty() && f.ReportLink);
  popSwitchToChannel->setVisible(services_.Recorders && services_.Recorders->CanSwitchChannel());
  ApplyMenuImages(*PopupMenu);
}

}  // namespace qv
