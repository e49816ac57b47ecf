/*
 * Shows a list of broadcasts in a grid window of its own, filled either by a request to the
 * listings cache for the current channel group or with copies of the marked entries of another
 * list. The constructor builds grid and menu and then FormCreate wires them to ownData_, the list
 * this window owns; ShowRange fills that list and sets the dates. Menu entries and keys act on the
 * grid's active broadcast through the services handed in, and optional services are tested for
 * null before use. Grid binding, listeners and cache registration point at ownData_, so
 * FormDestroy has to undo them before the list is freed.
 */
#include "shell/nextview/frm_next_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "download/inventory/brandpack.h"
#include "foundation/gui/translate_components.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/genres.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "grid/browser/tv_browser.h"
#include "grid/colors/browser_data_set.h"
#include "grid/daylines/top_bitmap.h"
#include "grid/layouts/grid_drawing.h"
#include "platform/core/user_language.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/virtual_key.h"
#include "recording/manager/recorders.h"
#include "recording/markcommands/mark_commands.h"
#include "recording/marks/remarks.h"
#include "recording/recdialogs/frm_undefine_rec.h"
#include "shell/detail/cast_clipboard.h"
#include "shell/detail/detail_window.h"
#include "shell/detail/recording_commands.h"
#include "shell/detail/view_widgets.h"
#include "shell/genres/frm_tv_art_sel.h"
#include "shell/nextview/next_view_list.h"
#include "shell/speech/speech.h"
#include "shell/webactions/shared_images.h"
#include "shell/webactions/title_search.h"
#include "ui/buttons/new_controls.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// The caption id becomes the window's tag; the other two are the singular and plural wording that
// mnuBrowserPopup picks by the number of marked entries.
constexpr std::int32_t TextCaption = 114050000, TextUnsignMany = 114380064, TextUnsignOne = 114380065;
// The attribute bits of the special marks: Dolby, the two-channel sound as this menu has it, and
// subtitles.
constexpr std::uint8_t AttributeDolby = 4, AttributeTwoChannel = 2, AttributeSubtitles = 32;

// Tag is the id of the entry's text. With 0 the property is left unset, for entries whose text or
// visibility depends on the broadcast or the marks and is settled when the menu opens.
QAction* AddEntry(QMenu* Menu, const char* Name, std::int32_t Tag) {
  QAction* action = Menu->addAction(QString());
  action->setObjectName(Name);
  if (Tag) action->setProperty(TagProperty, Tag);
  return action;
}

}  // namespace

// The order matters: CreateMenu hooks the menu to Browser, and FormCreate translates the window,
// by which time the tagged menu entries have to exist. Services is moved from in the initializer,
// so the code after it must use services_.
TfrmNextView::TfrmNextView(TViewServices Services) : services_(std::move(Services)) {
  setObjectName("frmNextView");
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  SetTag(TextCaption);
  pnlWork = NewNamed<QWidget>(this, "pnlWork");
  pnlWork->resize(DesignWorkWidth, DesignWorkHeight);
  scrExplain = NewHeaderStrip(pnlWork, imgTVExplain);
  Browser = NewNamed<TTVBrowser>(pnlWork, "Browser");
  CreateMenu();
  FormCreate();
}

TfrmNextView::~TfrmNextView() { FormDestroy(); }

// Builds the context menu once; mnuBrowserPopup adapts it each time it opens. The handlers look up
// the active broadcast when they are triggered, so they follow the grid's selection and not the
// one at creation.
void TfrmNextView::CreateMenu() {
  mnuBrowser = NewNamed<QMenu>(this, "mnuBrowser");
  // Passing this as the context object lets Qt drop the connection when the window is destroyed,
  // so a handler cannot run on a dead window.
  const auto on = [this](QAction* Action, auto Handler) { connect(Action, &QAction::triggered, this, Handler); };
  popShowDetail = AddEntry(mnuBrowser, "popShowDetail", 114380053);
  mnuBrowser->setDefaultAction(popShowDetail);
  on(popShowDetail, [this] { popShowDetailClick(); });
  popFavoriteDef = AddEntry(mnuBrowser, "popFavoriteDef", 0);
  on(popFavoriteDef, [this] { DefineFavoriteForCast(this, ActiveDat()); });
  popFavoriteUse = AddEntry(mnuBrowser, "popFavoriteUse", 114380070);
  on(popFavoriteUse, [this] { EditFavorite(this, static_cast<const TTVDat*>(ActiveDat())); });
  popRemind = AddEntry(mnuBrowser, "popRemind", 0);
  on(popRemind, [this] { DefineReminderForCast(this, ActiveDat()); });
  popRecAdd = AddEntry(mnuBrowser, "popRecAdd", 114380071);
  on(popRecAdd, [this] { RecordBroadcast(this, ActiveDat(), services_); });
  popRecDel = AddEntry(mnuBrowser, "popRecDel", 114380072);
  on(popRecDel, [this] {
    // The call needs a variable to report a cancelled dialog; nothing here depends on the answer.
    bool cancelled = false;
    if (TTVDat* dat = ActiveDat())
      ShowUndefineRecEx(this, *dat, {services_.Remarks, services_.Recorders, services_.Settings}, cancelled);
  });
  popSwitchChannel = AddEntry(mnuBrowser, "popSwitchChannel", 114380077);
  on(popSwitchChannel, [this] {
    // The broadcast under the pointer wins over the active one, so the switch can go to a channel
    // that is not selected.
    const TTVDat* dat = Browser->HoverDat() ? Browser->HoverDat() : ActiveDat();
    if (dat && services_.Recorders && services_.Channels)
      services_.Recorders->SwitchChannel(dat->ChannelId, services_.Channels->GetKanumOf(dat->ChannelId), 0, 0);
  });
  mnuBrowser->addSeparator();
  popSignEntry = AddEntry(mnuBrowser, "popSignEntry", 114380050);
  on(popSignEntry, [this] { Browser->SignEntry(); });
  popDesignEntry = AddEntry(mnuBrowser, "popDesignEntry", 114380051);
  on(popDesignEntry, [this] { Browser->UnsignEntry(); });
  popSignAll = AddEntry(mnuBrowser, "popSignAll", 114380052);
  on(popSignAll, [this] { Browser->SignAll(); });
  popUnSignAll = AddEntry(mnuBrowser, "popUnSignAll", 0);
  on(popUnSignAll, [this] { Browser->UnsignAll(); });

  mnuSpecial = NewNamed<QMenu>(mnuBrowser, "mnuSpecial");
  mnuSpecial->menuAction()->setProperty(TagProperty, 114380054);
  mnuBrowser->addMenu(mnuSpecial);
  const char* dayParts[] = {"popSSMorning", "popSSDay", "popSSEve", "popSSNight"};
  // The text ids run on from the base: parts 0 to 3 get 114600000 to 114600003, so the order of
  // dayParts must match the ids. part is captured by value because the handler runs long after the
  // loop has ended.
  for (std::uint8_t part = 0; part < 4; ++part)
    on(AddEntry(mnuSpecial, dayParts[part], 114600000 + part),
       [this, part] { Browser->SignByDayPart(part, TVD::MarkSet); });
  const std::pair<const char*, std::uint8_t> attributes[] = {
      {"popSSDolby", AttributeDolby}, {"popSSZKT", AttributeTwoChannel}, {"popSSUtitel", AttributeSubtitles}};
  // Continues the same block of ids with 114600004 to 114600006, and the three remark entries
  // after it take 007 to 009. A new attribute in the array would collide with those.
  for (std::size_t i = 0; i < std::size(attributes); ++i) {
    const std::uint8_t mask = attributes[i].second;
    on(AddEntry(mnuSpecial, attributes[i].first, 114600004 + static_cast<std::int32_t>(i)),
       [this, mask] { Browser->SignByAttributes(mask, TVD::MarkSet); });
  }
  // The three flags select favourites, reminders and recordings in this order; each of the three
  // entries sets exactly one.
  on(AddEntry(mnuSpecial, "popSSfav", 114600007), [this] { Browser->SignByRemarks(true, false, false, TVD::MarkSet); });
  on(AddEntry(mnuSpecial, "popSSrem", 114600008), [this] { Browser->SignByRemarks(false, true, false, TVD::MarkSet); });
  on(AddEntry(mnuSpecial, "popSSrec", 114600009), [this] { Browser->SignByRemarks(false, false, true, TVD::MarkSet); });

  popSigned = NewNamed<QMenu>(mnuBrowser, "popSigned");
  popSigned->menuAction()->setProperty(TagProperty, 114380055);
  mnuBrowser->addMenu(popSigned);
  mnuShow = AddEntry(popSigned, "mnuShow", 114380100);
  on(mnuShow, [this] { mnuShowClick(); });
  popPrint = AddEntry(popSigned, "popPrint", 114380101);
  popPrint->setProperty(PopupImageIndexProperty, piPrint);
  // Print and export receive the whole list, not a selection; the submenu holding them is enabled
  // only while something is marked.
  on(popPrint, [this] {
    if (services_.PrintList) services_.PrintList(this, *ownData_);
  });
  popWordExp = AddEntry(popSigned, "popWordExp", 114380102);
  on(popWordExp, [this] {
    if (services_.ExportList) services_.ExportList(this, *ownData_);
  });

  mnuBrowser->addSeparator();
  popCopy = AddEntry(mnuBrowser, "popCopy", 114380056);
  popCopy->setProperty(PopupImageIndexProperty, piCopy);
  on(popCopy, [this] { CopyCastToClipboard(ActiveDat(), services_.Channels); });
  popSearchIMDb = AddEntry(mnuBrowser, "popSearchIMDb", 114380058);
  on(popSearchIMDb, [this] {
    if (const TTVDat* dat = ActiveDat())
      SearchIMDb(dat->Title, dat->OriginalTitle,
                 services_.Language && services_.Language->LoadedId == LANG_GERMAN);
  });
  popSearchGoogle = AddEntry(mnuBrowser, "popSearchGoogle", 114380059);
  popSearchGoogle->setProperty(PopupImageIndexProperty, piWebSearch);
  on(popSearchGoogle, [this] {
    if (const TTVDat* dat = ActiveDat())
      SearchGoogle(dat->Title, services_.Brandpack ? services_.Brandpack->WebSearchUrl : std::string());
  });
  popSearchOFDB = AddEntry(mnuBrowser, "popSearchOFDB", 114380060);
  on(popSearchOFDB, [this] {
    if (const TTVDat* dat = ActiveDat()) SearchOFDB(dat->Title, dat->OriginalTitle);
  });
  mnuBrowser->addSeparator();
  popStayInFront = AddEntry(mnuBrowser, "popStayInFront", 114380200);
  popStayInFront->setCheckable(true);
  on(popStayInFront, [this] { popStayInFrontClick(); });
  mnuSoftScroll = AddEntry(mnuBrowser, "mnuSoftScroll", 114380201);
  on(mnuSoftScroll, [this] { mnuSoftScrollClick(); });
  popHelp = AddEntry(mnuBrowser, "popHelp", 114380021);
  popHelp->setProperty(PopupImageIndexProperty, piHelp);
  on(popHelp, [this] { ShowHelp(); });
  // The entries are updated before the menu is shown, so their visibility and texts fit the
  // broadcast that is active at that moment.
  WatchGridMenu(*Browser, [this](QPoint At) {
    mnuBrowserPopup();
    mnuBrowser->popup(At);
  });
}

// Creates the list before the grid is bound to it and registers the listeners after that. The
// saved window position is loaded last, once size limits, skin and language are in place.
void TfrmNextView::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_NextView.htm");
  SetWorkSize(DesignWorkWidth, DesignWorkHeight);
  SetSizeable(true);
  setMinimumSize(MinimumWidth, MinimumHeight);
  Browser->SetMultiSelect(true);
  ownData_ = std::make_unique<TVD>();
  // Ends the update that ShowRange began on the grid when it asked the cache for data; without it
  // the grid would stay in its update state after the answer.
  ownData_->OnEndUpdate = [this](TVD*) { Browser->EndUpdate(); };
  SetUpGridDrawing(*Browser);
  if (services_.DataSet) Browser->SetDataSet(services_.DataSet);
  BindGrid();
  Browser->OnGetText = [](std::int32_t Id, std::string& Value) { Value = WindowText(Id); };
  Browser->OnSpezialEntryClick = [this](QObject*, TTVDat* Dat) {
    if (services_.Speech) services_.Speech->SpeakCast(Dat);
  };
  Browser->ShowSVnumbers = services_.Settings && services_.Settings->ShowSVnumbers;
  SetUpEditionPainters(*Browser, services_.Edition);
  const TConditions conditions = Browser->Conditions();
  const bool cellSelect = services_.Settings && services_.Settings->KeyboardNavigation;
  // Sets or clears the one bit and leaves the grid's other conditions as they were. Without
  // settings, cell selection is off.
  Browser->SetConditions(cellSelect ? conditions | bcAllowCellSelect : conditions & ~bcAllowCellSelect);
  // The header strip is a separate widget above the grid, so it has to be redrawn and scrolled
  // along from the grid's own events.
  Browser->OnRegenerateTopBmp = [this](QObject*) { DrawHeaderStrip(); };
  Browser->OnScreenRefreshed = [this](QObject*) { AlignHeaderStrip(); };
  WatchGridMouse(*Browser, nullptr, [this] {
    if (services_.Settings && services_.Settings->DetailOnClick) ShowDetail(ActiveDat());
  });
  SetGridLabelTexts(*Browser, WindowText);
  RegisterListeners();
  ApplySkin();
  ApplyLanguage();
  Browser->setFocus();
  LoadWindowPos();
}

// ownData_ doubles as the sign that the window is still set up: a second call finds it empty and
// skips the teardown. The grid callbacks are cleared before the unbinding so that it cannot call
// back into a half-dismantled window. The cache is given a raw pointer to the list, so the list
// leaves the cache before it is reset.
void TfrmNextView::FormDestroy() {
  std::erase(NextViewList, this);
  if (ownData_) {
    SaveWindowPos();
    Browser->OnActiveNavCellChanged = nullptr;
    Browser->OnRegenerateTopBmp = nullptr;
    Browser->OnScreenRefreshed = nullptr;
    UnbindGrid();
    UnregisterListeners();
    if (genreFilter_) genreFilter_->UnregisterWindow(Browser->Handle());
    if (services_.Cache) services_.Cache->UnregisterClient(ownData_.get());
    ownData_.reset();
  }
  TfrmStandardWin::FormDestroy();
}

void TfrmNextView::BindGrid() { BindViewGrid(*Browser, *ownData_, services_); }

void TfrmNextView::UnbindGrid() { UnbindViewGrid(*Browser); }

void TfrmNextView::RegisterListeners() { RegisterViewListeners(Handle(), *Browser, *ownData_, services_.Remarks); }

void TfrmNextView::UnregisterListeners() {
  UnregisterViewListeners(Handle(), *Browser, *ownData_, services_.Remarks);
}

// Accepts null to remove the filter. A different earlier filter is told to forget the grid's
// handle first, since otherwise it would keep a window that no longer uses it. The qv:: prefix is
// needed because this method hides the free function of the same name.
void TfrmNextView::SetGenreLookup(TGenres* Genres) {
  if (genreFilter_ && genreFilter_ != Genres) genreFilter_->UnregisterWindow(Browser->Handle());
  genreFilter_ = Genres;
  if (genreFilter_) genreFilter_->RegisterWindow(Browser->Handle());
  qv::SetGenreLookup(*Browser, genreFilter_);
  Browser->RebuildView();
}

// With a null Source the list is requested from the cache for From to To; otherwise the marked
// entries of Source are copied. The grid's update is opened before either path, and its end
// depends on whether an answer is still awaited.
void TfrmNextView::ShowRange(const TVD* Source, TDateTime From, TDateTime To) {
  SetWindowState(TWindowState::wsNormal);
  if (GenreFilter) SetGenreLookup(GenreFilter);
  Browser->BeginUpdate();
  std::int32_t commonChannel = 0;
  if (!Source) {
    // Testing SocketConnected keeps a window that is shown again from registering its list twice.
    if (services_.Cache && !ownData_->SocketConnected) services_.Cache->RegisterClient(ownData_.get());
    ownData_->RequestData(services_.Channels ? services_.Channels->GetCurrentGroup() : nullptr, From, To);
  } else {
    // A list that was fed by the cache is taken off it before it is filled with copies, so the
    // cache does not go on serving a list that now has other contents.
    if (services_.Cache && ownData_->SocketConnected) services_.Cache->UnregisterClient(ownData_.get());
    CopyMarked(*Source, commonChannel);
    Browser->SetPageStyle(TPageStyle::psDetail);
    Browser->UseIdleForPrefetch = false;
    if (services_.Settings && services_.Settings->HandCursor) Browser->setCursor(Qt::PointingHandCursor);
  }
  // Narrows the range to the starts that exist: asked for 18:00 to 24:00 with broadcasts starting
  // from 20:15 to 22:00, the grid gets 20:15 to 22:00. An empty list has no first or last start,
  // so the requested range stays.
  if (ownData_->GetCount() > 0) {
    From = std::max(From, ownData_->GetFirstStart());
    To = std::min(To, ownData_->GetLastStart());
  }
  if (Source) {
    // Copies from a single channel are shown in the detail style with that channel active. Mixed
    // channels, or no marked entry at all, leave commonChannel at 0 and give the summary style.
    Browser->SetPageStyle(commonChannel != 0 ? TPageStyle::psDetail : TPageStyle::psSummary);
    if (commonChannel != 0) Browser->SetActiveChannelId(commonChannel);
  }
  Browser->SetDateRange(From, To);
  // The cache's answer ends the update when it arrives; a copy or a request that found nothing
  // ends it here.
  if (Source || (ownData_->PendingFiles.empty() && !ownData_->InUpdate)) Browser->EndUpdate();
  ShowInFront();
  Browser->setFocus();
}

// Replaces the list with copies of the marked entries of Source, so it no longer depends on the
// life of the source window. CommonChannel must come in as 0: the first marked entry sets it, and
// one differing entry resets it at the end. Channels 5, 5, 5 return 5; channels 5, 7, 5 return 0.
void TfrmNextView::CopyMarked(const TVD& Source, std::int32_t& CommonChannel) {
  ownData_->BeginUpdate();
  ownData_->Clear();
  bool oneChannel = true;
  for (const TTVDat* dat : Source.Records) {
    if (!dat->Marked) continue;
    auto copy = std::make_unique<TTVDat>();
    copy->Assign(dat);
    if (CommonChannel == 0) CommonChannel = dat->ChannelId;
    // Once false this stays false, so a later entry that matches the first channel again cannot
    // hide the mismatch.
    oneChannel = oneChannel && dat->ChannelId == CommonChannel;
    ownData_->Add(std::move(copy));
  }
  if (!oneChannel) CommonChannel = 0;
  ownData_->EndUpdate();
}

TTVDat* TfrmNextView::ActiveDat() const { return Browser->GetActiveDat(); }

// Does nothing without a broadcast, so callers may pass the active one unchecked. Soft scrolling
// is stopped first, before the detail window opens from this grid.
void TfrmNextView::ShowDetail(TTVDat* Dat) {
  if (!Dat) return;
  Browser->StopSoftScroll();
  // A window that stays on top switches the shared setting on before the detail window is fetched;
  // a normal window leaves the setting as it is.
  if (services_.Settings && windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    services_.Settings->DetailStayInFront = true;
  TfrmDetail& detail = MadeDetailWindow(services_);
  detail.Color = Color;
  detail.ShowDatFrom(Dat, {.Grid = Browser});
}

void TfrmNextView::popShowDetailClick() { ShowDetail(ActiveDat()); }

// Opens another window of this kind with the entries marked here. The search terms are handed over
// before ShowRange fills the new grid.
void TfrmNextView::mnuShowClick() {
  TfrmNextView& view = CreateNextView(services_);
  view.Browser->SearchTerms = Browser->SearchTerms;
  view.Browser->SearchTermsExact = Browser->SearchTermsExact;
  view.ShowRange(ownData_.get(), Browser->FromDate(), Browser->ToDate());
}

// The cursor shape is itself the state that is toggled: the hand becomes the arrow, and any other
// shape becomes the hand. ShowRange may already have set the hand from the settings.
void TfrmNextView::mnuSoftScrollClick() {
  const bool hand = Browser->cursor().shape() != Qt::PointingHandCursor;
  Browser->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// With settings, the shared switch is flipped and the window follows it; without them, the
// window's own flag is simply inverted. If the flag already matches, nothing is rebuilt: with the
// switch off and the window on top, the click turns the switch on and returns early.
void TfrmNextView::popStayInFrontClick() {
  if (services_.Settings) services_.Settings->DetailStayInFront = !services_.Settings->DetailStayInFront;
  const bool wanted = services_.Settings ? services_.Settings->DetailStayInFront
                                         : !windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (wanted == windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
  // The platform gives the window a new handle: the grid and the listeners move along.
  const bool shown = isVisible();
  // Both are released while the old handle is still valid, because UnregisterListeners passes
  // Handle(), which differs after the flag has changed.
  UnbindGrid();
  UnregisterListeners();
  setWindowFlag(Qt::WindowStaysOnTopHint, wanted);
  BindGrid();
  RegisterListeners();
  // Qt hides a window when its flags change, so one that was visible has to be shown again.
  if (shown) show();
}

// Brings the menu in line with the active broadcast, the recorders, the marks and the edition. It
// has to run before each popup, from the pointer as well as from the keyboard, because the entries
// keep their state from the last time.
void TfrmNextView::mnuBrowserPopup() {
  const TTVDat* active = ActiveDat();
  popShowDetail->setVisible(active != nullptr);
  if (active) {
    UpdateFavoriteMenuItems(*active, popFavoriteDef, popFavoriteUse);
    UpdateReminderMenuItem(*active, popRemind);
  } else {
    // The helpers above need a broadcast, so without one their entries are hidden directly.
    for (QAction* entry : {popFavoriteDef, popFavoriteUse, popRemind}) entry->setVisible(false);
  }
  const bool recorder = services_.Recorders && services_.Recorders->HasActiveRecorder();
  popRecAdd->setVisible(recorder);
  // The tests run from left to right, so active is known to be set before it is dereferenced for
  // the search.
  popRecDel->setVisible(recorder && active && services_.Remarks && services_.Remarks->FindRecordOfCast(*active));
  popSwitchChannel->setVisible(services_.Recorders && services_.Recorders->CanSwitchChannel());
  const int marked = Browser->GetSignedCount();
  popUnSignAll->setVisible(marked > 0);
  // One marked entry uses the singular text alone; three give "3 " followed by the plural text.
  // For zero a text is built as well, but the entry is hidden.
  const std::string unsign =
      marked == 1 ? WindowText(TextUnsignOne) : std::to_string(marked) + " " + WindowText(TextUnsignMany);
  popUnSignAll->setText(QString::fromStdString(unsign));
  popSigned->setEnabled(marked > 0);
  const TViewFeatures& f = services_.Features;
  popCopy->setVisible(!f.Copy);
  const TBrandpack* pack = services_.Brandpack;
  popSearchIMDb->setVisible(f.TitleSearch && pack && !pack->FilmSearchUrl1.empty());
  popSearchGoogle->setVisible(f.TitleSearch && pack && !pack->WebSearchUrl.empty());
  popSearchOFDB->setVisible(true);
  popStayInFront->setChecked(windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The entry follows the edition's help switch the other way round, as it always did; every
  // edition has help, so it stays hidden.
  popHelp->setVisible(!WindowServices().Features.Help);
  ApplyMenuImages(*mnuBrowser);
}

// The strip's height decides where the grid begins, so LayoutWindow is handed along as the
// callback for placing both again.
void TfrmNextView::DrawHeaderStrip() {
  TBitmap strip;
  DrawTopBmp(*Browser, strip);
  ShowHeaderStrip(*scrExplain, *imgTVExplain, strip, [this] { LayoutWindow(); });
}

// The strip has no scrolling of its own to follow; it takes over the grid's horizontal position so
// that the headings stay above their columns.
void TfrmNextView::AlignHeaderStrip() {
  scrExplain->horizontalScrollBar()->setValue(Browser->HorzScrollBar().Position());
}

// Places the strip at the top and gives the grid the rest: with a work height of 400 and a strip
// of 30, the grid starts at 30 and is 370 high. A work area lower than the strip gives height 0
// instead of a negative one. A minimised window keeps its last layout.
void TfrmNextView::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  const int explainHeight = imgTVExplain->height();
  scrExplain->setGeometry(0, 0, work.Width, explainHeight);
  Browser->setGeometry(0, explainHeight, work.Width, std::max(0, work.Height - explainHeight));
  AlignHeaderStrip();
}

// Key is passed by reference: the base class sees it first and may change it, and a key handled
// here is set to 0 to mark it as used. The final else returns early so that other keys, such as
// Ctrl+Return, pass on unchanged.
void TfrmNextView::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  const bool ctrl = Shift & Qt::ControlModifier, shift = Shift & Qt::ShiftModifier;
  if (Key == VK_F10 && shift) {
    mnuBrowserPopup();
    mnuBrowser->popup(Browser->mapToGlobal(QPoint(4, 4)));
  } else if (Key == VK_RETURN && !shift && !ctrl) {
    // Return opens the broadcast of the navigation cell, whereas the menu's detail entry opens the
    // active one; an empty cell does nothing.
    ShowDetail(Browser->GetNavCellDat());
  } else if (Key == VK_ESCAPE) {
    // While speech is running, Esc only silences it; the window closes at the next Esc.
    if (services_.Speech && services_.Speech->IsSpeaking()) {
      services_.Speech->Stop();
    } else {
      Close();
    }
  } else if (ctrl && Key == 'R') {
    // Letter keys arrive as virtual-key codes, which equal the capital letters. The toggle is
    // tried first, and a new recording is set up only if it reports false.
    if (!ToggleBroadcastRecording(this, ActiveDat(), services_)) RecordBroadcast(this, ActiveDat(), services_);
  } else if (ctrl && Key == 'D') {
    DeleteBroadcastRecordings(this, ActiveDat(), services_);
  } else if (ctrl && Key == 'A') {
    Browser->SignAll();
  } else {
    return;
  }
  Key = 0;
}

// Takes the window off the shared list as soon as it closes, not just when it is destroyed.
// FormDestroy erases it again, which has no effect on a list that no longer holds it.
void TfrmNextView::closeEvent(QCloseEvent* event) {
  if (services_.Speech) services_.Speech->Stop();
  std::erase(NextViewList, this);
  TfrmStandardWin::closeEvent(event);
}

}  // namespace qv
