// How the user moves around in the main window: views, edge buttons, calendar, channel groups
// and the channel list, the header strip, typed channel numbers, the clock, hand mode and keys.
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>

#include <algorithm>
#include <cmath>

#include "foundation/files/global_paths.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "foundation/settings/user.h"
#include "foundation/time/time_zone.h"
#include "grid/browser/tv_browser.h"
#include "grid/daylines/top_bitmap.h"
#include "platform/core/clock.h"
#include "platform/core/program_messages.h"
#include "platform/gui/control_mouse.h"
#include "platform/gui/virtual_key.h"
#include "recording/marks/remarks.h"
#include "shell/detail/view_widgets.h"
#include "shell/gravi/frm_gravi.h"
#include "shell/mainwin/frm_main.h"
#include "shell/banners/html_view.h"
#include "shell/mainwin/main_clock.h"
#include "shell/search/search_window.h"
#include "download/logos/logo_manager.h"
#include "shell/banners/comm_engine.h"
#include "recording/planner/remind_scanner.h"
#include "shell/speech/speech.h"
#include "ui/buttons/speed_button97.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/lcd_screen.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_frame.h"
#include "ui/skin/skin_new.h"

namespace qv {
namespace {

// Buttons, keys, calendar and lists meet in a few central methods. SetView stores the view in
// viewIndex_ and derives from its row what is shown, enabled and pressed; changes of date or group
// post WM_QV_REFRESHMAIN, which is handled after the current input. A channel chosen in the list
// or by a typed number goes through ShowChannel, which brings group, list and grid in line. The
// header strip draws column heads as they come into view, and headerChannelId_ holds the channel
// last pointed at there. UpdateClock is the one place that decides whether the clock shows the
// time, the countdown or a typed number.
constexpr std::int32_t TextHours = 114010022, TextMinutes = 114010020;
// A typed number has two seconds from its first character, and its result is then shown for one.
constexpr int TypedNumberFirstMs = 2000, TypedNumberShownMs = 1000;

TDateTime LocalNow() { return ConvertUtcToLocal(NowUtc()); }

}  // namespace

// A true result also means that the speech service exists, which ShowChannel relies on.
bool TfrmMain::SpeechLevelReached() const {
  return services_.Speech && services_.Settings && services_.Settings->SpeechLevel >= SpeechLevelCasts;
}

// Rounding down drops the time of day, so any time today counts as today.
bool TfrmMain::CalendarShowsToday() const { return std::floor(ScrollCalendar->CurrentDate()) == std::floor(LocalNow()); }

bool TfrmMain::WeekStyle() const { return ScrollCalendar->CalendarViewstyle() == TCalendarViewstyle::cvWeek; }

// The range test relies on the view constants from vwSummary to vwTops being consecutive. Missing
// data is tested first and wins where both states apply; missing remarks count as no favorites.
std::uint8_t TfrmMain::ComputeEmptyState() const {
  if (viewIndex_ >= vwSummary && viewIndex_ <= vwTops && mainTVD_->GetCount() == 0) return esNoData;
  if (viewIndex_ == vwFavorites && (!services_.Remarks || services_.Remarks->Favorites.GetCount() == 0))
    return esNoFavorites;
  return esNone;
}

// The state is stored even when it is esNone, because ApplyEdgeMask reads it to choose the edge
// buttons.
void TfrmMain::ApplyEmptyState(std::uint8_t State) {
  emptyState_ = State;
  if (State == esNone) {
    CloseInfoPages();
    return;
  }
  if (const TSkinNew* skin = services_.Skin) {
    Shape1->SetBrush({skin->ColWindows, TBrushStyle::bsSolid});
    skin->SkinGradient(grdPnlInfo);
  }
  pnlInfo->show();
  // The panel shares its place with the views, so it has to be raised to be seen.
  pnlInfo->raise();
  ShowInfoPages(State);
}

// Later steps read what earlier ones set, so their order matters: first the view, then the empty
// state, the edge buttons, the split view and the row's settings. vwReapply runs all of it for the
// current view and is never stored.
void TfrmMain::SetView(std::uint8_t Request) {
  const bool newsEnabled = services_.Banners && services_.Banners->NewsEnabled;
  const bool fullsizeEnabled = services_.Banners && services_.Banners->FullsizeEnabled;
  // A page that is switched off turns into no request, so the present view stays.
  if ((Request == vwNewsPage && !newsEnabled) || (Request == vwFullsizePage && !fullsizeEnabled)) Request = vwNone;
  // Before the first view there is nothing to apply again, so the summary opens.
  if (viewIndex_ == vwNone && Request == vwReapply) Request = vwSummary;
  // This stands before the early exit so that the button follows the calendar's style even when
  // the view does not change.
  btnCalenderSwitch->SetDown(WeekStyle());
  if (Request == viewIndex_ || Request == vwNone) return;
  if (Request != vwReapply) viewIndex_ = Request;

  // The state depends on the new viewIndex_. The info pages are touched only when it differs from
  // the one shown.
  const std::uint8_t empty = ComputeEmptyState();
  if (empty != emptyState_) ApplyEmptyState(empty);

  // The channel pointed at in the old view is forgotten, so that header commands cannot act on it
  // in the new one.
  headerChannelId_ = 0;
  btnSummary->SetDown(viewIndex_ == vwSummary);
  btnFavorites->SetDown(viewIndex_ == vwFavorites);
  btnFastView->SetDown(viewIndex_ == vwFastView);
  btnTops->SetDown(viewIndex_ == vwTops);
  // This must run before ApplySplitView, because it may switch off the SplitView setting which
  // that method reads.
  ApplyEdgeMask();
  ApplySplitView();

  const TViewRow& row = ViewRow(viewIndex_);
  btnSummary->setEnabled(row.SummaryEnabled);
  btnFavorites->setEnabled(row.FavoritesEnabled);
  btnTops->setEnabled(row.TopsEnabled);
  // The row can hold the button down for views other than vwSummary. It only presses, so the state
  // set above stays where the row says nothing.
  if (row.SummaryDown) btnSummary->SetDown(true);
  pnlBrowser->setVisible(row.ShowsGrid);
  WebBrowserSite->setVisible(!row.ShowsGrid);
  scrExplain->setVisible(row.ShowsGrid);
  // psNone leaves the grid with the style it had.
  if (row.Style != TPageStyle::psNone) Browser->SetPageStyle(row.Style);
  // The summary's three hours until the automatic refresh start again here; other views store
  // NeverRefreshed.
  lastRefresh_ = viewIndex_ == vwSummary ? LocalNow() : NeverRefreshed;
  // This is where the back button and the end of a search return to, so pages and search results
  // are not stored.
  if (IsGridHomeView(viewIndex_)) lastViewIndex_ = viewIndex_;
  if (viewIndex_ == vwNewsPage && services_.Settings) services_.Settings->BannerPageSeen = true;
  if (viewIndex_ == vwNewsPage && services_.Banners) services_.Banners->ShowNews();
  if (viewIndex_ == vwFullsizePage && services_.Banners) services_.Banners->ShowFullsizeComz();

  const bool leftColumn = services_.Settings && services_.Settings->LeftPanelVisible;
  ChannelBox->setVisible(leftColumn);
  ChannelBox->setEnabled(row.ChannelListEnabled);
  boxGroups->setEnabled(row.ChannelListEnabled);
  ScrollCalendar->setEnabled(row.CalendarEnabled);
  btnFastView->setEnabled(row.FastViewEnabled);
  // The selection is cleared; should the list report that as a change, ShowChannel ignores the
  // null channel.
  ChannelBox->SelectChannel(nullptr, false);
  // Other areas were shown in the meantime and could cover the info panel.
  if (pnlInfo->isVisible()) pnlInfo->raise();
}

// The mask is worked out from the view, empty state, calendar and settings, and the buttons are
// set from it. It is kept in edgeMask_.
void TfrmMain::ApplyEdgeMask() {
  const bool today = CalendarShowsToday();
  TEdgeMaskInput input;
  input.View = viewIndex_;
  input.EmptyState = emptyState_;
  input.CalendarShowsToday = today;
  input.WeekStyle = WeekStyle();
  input.CellNavigation = services_.Settings && services_.Settings->KeyboardNavigation;
  input.CompactLayout = services_.Features.CompactLayout;
  edgeMask_ = ComputeEdgeMask(input);
  // The split view needs keyboard navigation; without it the setting itself is cleared, not just
  // the display.
  if (!input.CellNavigation && services_.Settings) services_.Settings->SplitView = false;
  const TEdgeButtonStates s = EdgeButtonsOf(edgeMask_, today);
  btnEdge1->setVisible(s.Edge1Visible);
  btnEdge1->setEnabled(s.Edge1Enabled);
  btnBack->setVisible(s.BackVisible);
  for (TSpeedButton97* jump : {btnEdge2, btnEdge3, btnEdge4}) {
    jump->setVisible(s.JumpsVisible);
    jump->setEnabled(s.JumpsEnabled);
  }
  btnEdgeSplitt->setVisible(s.SplitVisible);
  btnLeftVis->setVisible(s.LeftVisVisible);
  // These buttons vary in visibility only.
  for (TSpeedButton97* button : {btnBack, btnLeftVis, btnEdgeSplitt}) button->setEnabled(true);
  btnEdge1->SetCaption(Text(today ? 114011210 : 114011211));
  LayoutEdgeColumn();
}

// The buttons end at the right edge of the left column: a column of 150 with a button of 60 puts
// them at 90, and a column narrower than the button at 0.
void TfrmMain::LayoutEdgeColumn() {
  const int left = std::max(0, leftColumnWidth_ - btnEdge1->width());
  const int top = skfTopL->height();
  btnComzInfo->move(left, top + 2);
  int y = ScrollCalendar->y() + 2;
  // The stack starts below the calendar's top or below the info button, whichever is lower.
  // isVisibleTo also gives the right answer before the window itself is shown.
  if (btnComzInfo->isVisibleTo(this)) y = std::max(y, btnComzInfo->y() + btnComzInfo->height() + 2);
  std::vector<TSpeedButton97*> stack;
  // The back button takes up room only while visible. The others keep their place when hidden, so
  // the rest of the stack does not move.
  if (btnBack->isVisibleTo(this)) stack.push_back(btnBack);
  for (TSpeedButton97* button : {btnEdge1, btnEdge2, btnEdge3, btnEdge4, btnLeftVis, btnEdgeSplitt})
    stack.push_back(button);
  for (TSpeedButton97* button : stack) {
    button->move(left, y);
    y += button->height() + 2;
  }
  for (TSpeedButton97* button : {btnComzInfo, btnEdge1, btnEdge2, btnEdge3, btnEdge4, btnBack, btnLeftVis, btnEdgeSplitt})
    button->raise();
}

void TfrmMain::ApplySplitView() {
  const bool split = services_.Settings && services_.Settings->SplitView;
  if (split) {
    // std::clamp needs a lower bound that is not above the upper one. In a work area less than
    // twice SplitMinimum high, half the height would be too small, so both bounds become
    // SplitMinimum.
    const int maximum = std::max(SplitMinimum, pnlWork->height() / 2);
    const int height = std::clamp(services_.Settings->SplitHeight, SplitMinimum, maximum);
    services_.Settings->SplitHeight = height;
    pnlSplitt->show();
    // The grid above gets what is left: in a splitter 600 high, a split height of 200 gives 400
    // and 200.
    splBrowsers->setSizes({std::max(0, splBrowsers->height() - height), height});
  } else {
    pnlSplitt->hide();
  }
  BrowserSplitt->setVisible(split);
}

// From a search's views the button leads back to the result list, not to the summary. The web page
// menu calls this directly as well.
void TfrmMain::btnSummaryClick() {
  SetView(IsSearchView(viewIndex_) ? vwSearch : vwSummary);
  if (services_.Banners) services_.Banners->RefreshWebBanner();
}
void TfrmMain::btnFavoritesClick() { SetView(vwFavorites); }
void TfrmMain::btnFastViewClick() {
  // The date is set first, so the view is built for today.
  ScrollCalendar->GoToDate(true, std::floor(LocalNow()));
  SetView(vwFastView);
}
void TfrmMain::btnTopsClick() { SetView(vwTops); }

void TfrmMain::btnEdge1Click() {
  // Only the summary starts following today; HeartbeatTick then moves the calendar on.
  followToday_ = viewIndex_ == vwSummary;
  if (viewIndex_ >= vwSummary && viewIndex_ <= vwFastView) {
    ScrollCalendar->GoToDate(false, std::floor(LocalNow()));
    // The tops view has no time position to jump to, so there only the date changes.
    Browser->JumpToEdge(4);
  } else if (viewIndex_ == vwTops) {
    ScrollCalendar->GoToDate(false, std::floor(LocalNow()));
  }
}

// Jumping to another edge is a choice of the user's own, so the calendar stops following today.
void TfrmMain::JumpButtonClick(std::uint8_t Edge) {
  followToday_ = false;
  Browser->JumpToEdge(Edge);
}

void TfrmMain::btnBackClick() {
  followToday_ = false;
  if (IsSearchView(viewIndex_)) {
    Browser->BeginUpdate();
    Browser->SearchTerms.clear();
    SetView(lastViewIndex_);
    // The message is posted and not sent: it is handled after the matrix is freed below, so the
    // refresh loads the calendar's range and not the search again.
    Post(Handle(), WM_QV_REFRESHMAIN, 0, 0);
    mainTVD_->FreeSearchMatrix();
    FreeSearchWindow();
    Browser->EndUpdate();
  } else if (IsWebPageView(viewIndex_)) {
    SetView(lastViewIndex_);
  }
}

void TfrmMain::btnSearchClick() {
  ShowSearchWindow({services_.Settings, services_.Files, Handle(), GlobalRegistryKey}, mainTVD_.get());
}

// The frames are composed anew before the layout, since both depend on whether the left column is
// there.
void TfrmMain::btnLeftVisClick() {
  if (services_.Settings) services_.Settings->LeftPanelVisible = !services_.Settings->LeftPanelVisible;
  ComposeFrames();
  LayoutWindow();
}

// The view itself is unchanged, so vwReapply is needed to get past the early exit in SetView. That
// call may also switch the setting off again, so the strip is composed last.
void TfrmMain::btnEdgeSplittClick() {
  if (services_.Settings) services_.Settings->SplitView = !services_.Settings->SplitView;
  SetView(vwReapply);
  ComposeSplitStrip();
}

// The button, the grid's cursor and the stored setting are kept in step here, so hand mode should
// be changed through this method.
void TfrmMain::SetHandMode(bool On) {
  btnHandOnOff->SetDown(On);
  Browser->setCursor(On ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (services_.Settings) services_.Settings->HandCursor = On;
}

void TfrmMain::ToggleCalendarStyle(bool Week) {
  ScrollCalendar->SetCalendarViewstyle(Week ? TCalendarViewstyle::cvWeek : TCalendarViewstyle::cvDays);
}

// The time counts in day style and the range in week style, so a step of the calendar that reports
// both causes one refresh. While the grid shows a search neither does.
void TfrmMain::CalendarTimeChanged() {
  if (!WeekStyle() && Browser->PageStyle() != TPageStyle::psSearch) Post(Handle(), WM_QV_REFRESHMAIN, 0, 0);
}

void TfrmMain::CalendarRangeChanged() {
  if (WeekStyle() && Browser->PageStyle() != TPageStyle::psSearch) Post(Handle(), WM_QV_REFRESHMAIN, 0, 0);
}

// Only the sign counts: below zero goes back, anything else forward.
void TfrmMain::MoveCalendar(int Direction) {
  if (Direction < 0) {
    ScrollCalendar->GoBack(false);
  } else {
    ScrollCalendar->GoForward(false);
  }
}

void TfrmMain::FillChannelGroups() {
  boxGroups->clear();
  if (!services_.Channels) return;
  for (const TChannelGroup& group : services_.Channels->GetGroups())
    boxGroups->addItem(QString::fromStdString(group.Name));
  const int count = boxGroups->count();
  const int index = services_.Settings ? services_.Settings->SelectedGroupIndex : 0;
  // The stored index may be out of date: 7 with three groups becomes 2. Without groups nothing is
  // selected.
  boxGroups->setCurrentIndex(count == 0 ? -1 : std::clamp(index, 0, count - 1));
  // The call is made outright, so the channel list is rebuilt even if the index is the same as
  // before.
  GroupChanged();
}

// The group has to be selected in the channel setup first, because GetCurrentGroup below returns
// the one chosen there. With no group the list becomes empty.
void TfrmMain::GroupChanged() {
  if (!services_.Channels) return;
  const int index = boxGroups->currentIndex();
  services_.Channels->SelectGroup(index);
  if (services_.Settings) services_.Settings->SelectedGroupIndex = index;
  const TIntObjList* group = services_.Channels->GetCurrentGroup();
  ChannelBox->SetChannelList(group ? *group : TIntObjList(), false);
  // A window not yet shown asks for no data here.
  if (isVisible()) Post(Handle(), WM_QV_REFRESHMAIN, 0, 0);
  if (services_.Logos) services_.Logos->RequestCheck();
}

// With three groups, going on from index 2 gives -1, no group, and another step gives 0. Going
// back stops at the first group.
void TfrmMain::StepGroup(int Delta) {
  const int index = boxGroups->currentIndex() + Delta;
  if (index < 0) return;
  boxGroups->setCurrentIndex(index < boxGroups->count() ? index : -1);
  GroupChanged();
}

void TfrmMain::ChannelChanged(TChannel* Channel) {
  // ShowChannel selects the channel in the list itself; without this test that would call it a
  // second time from within.
  if (selectingChannel_) return;
  ShowChannel(Channel, ChannelBox);
}

// Sender tells whether the list made the choice. Typed numbers pass null, so the list is brought
// in line as well.
void TfrmMain::ShowChannel(TChannel* Channel, QObject* Sender) {
  if (!Channel || !services_.Channels) return;
  const TChannel* previous = ChannelBox->CurrentChannel();
  // The previous channel is read before anything changes. If the list has already moved on to
  // Channel, the old one is not known and 0 is sent.
  const std::int32_t previousKanum = previous && previous != Channel ? previous->Kanum : 0;
  // The group changes only if the current one lacks the channel. A channel in no group leaves the
  // group as it is.
  if (services_.Channels->IndexInCurrentGroup(Channel->ID) < 0) {
    const int group = services_.Channels->FindGroupOfChannel(Channel->ID);
    if (group >= 0) {
      boxGroups->setCurrentIndex(group);
      GroupChanged();
      // The new group's columns must be laid out before the channel is made active in the grid
      // below.
      Browser->EnsureLayout();
    }
  }
  if (Sender != ChannelBox) {
    selectingChannel_ = true;
    ChannelBox->SelectChannel(Channel, true);
    selectingChannel_ = false;
  }
  if (SpeechLevelReached()) services_.Speech->SpeakNow(Channel->GetDisplayName());
  Browser->SetActiveChannelId(Channel->ID);
  if (services_.Broadcast)
    services_.Broadcast(ChannelSelectMessageName, static_cast<WPARAM>(Channel->Kanum), previousKanum);
}

// The ground is drawn for the whole strip but heads only for the visible columns; ShowHeadsInView
// adds the others later.
void TfrmMain::DrawHeaderStrip() {
  // The ground leaves the bitmap as it was without channels or colours: then the strip is empty.
  if (!Browser->GetColorSet() || !Browser->Channels()) headerStrip_.SetSize(0, 0);
  // The label's picture shares the strip's pixels: without it, drawing needs no copy of them.
  imgTVExplain->clear();
  DrawTopBmpGround(*Browser, headerStrip_);
  // The ground has wiped the heads, so all count as not drawn. HeadsInView takes its column count
  // from this size, which is why it runs afterwards.
  headsShown_.assign(static_cast<std::size_t>(HeaderColumnCount(*Browser)), false);
  DrawAndShowHeads(HeadsInView());
}

// With columns 100 wide, a scroll position of 250 and a width of 300, the right end is 550, so
// columns 2 to 5 are in view, those cut at the edges included. Heads already drawn are left out.
std::vector<int> TfrmMain::HeadsInView() const {
  std::vector<int> columns;
  const int extent = Browser->CellExtent(), count = static_cast<int>(headsShown_.size());
  if (count == 0 || extent <= 0) return columns;
  const int left = std::max(Browser->HorzScrollBar().Position(), 0);
  // The wider of the two areas is used, so that neither shows a column without its head.
  const int right = left + std::max(scrExplain->width(), pnlBrowser->width());
  for (int column = left / extent; column < std::min(count, (right + extent - 1) / extent); ++column)
    if (!headsShown_[static_cast<std::size_t>(column)]) columns.push_back(column);
  return columns;
}

// When all heads in view are there already the strip is left alone, which keeps repeated calls
// cheap.
void TfrmMain::ShowHeadsInView() {
  const std::vector<int> columns = HeadsInView();
  if (!columns.empty()) DrawAndShowHeads(columns);
}

void TfrmMain::DrawAndShowHeads(const std::vector<int>& Columns) {
  // ShowHeadsInView comes here directly, so the label has to let go of the strip's pixels at this
  // point too.
  imgTVExplain->clear();
  for (const int column : Columns) {
    headsShown_[static_cast<std::size_t>(column)] = true;
    DrawTopBmpHeads(*Browser, headerStrip_, column, column + 1);
  }
  ShowHeaderStrip(*scrExplain, *imgTVExplain, headerStrip_, [this] { LayoutGridArea(); });
}

void TfrmMain::HeaderMouseDown(int X) {
  if (viewIndex_ != vwSummary) return;
  const std::int32_t previous = headerChannelId_;
  // The channel is stored even if nothing can be broadcast, because the double click and the
  // menu's commands read it.
  headerChannelId_ = Browser->GetChannelIdAtX(X);
  if (!services_.Channels || !services_.Broadcast || headerChannelId_ == 0) return;
  services_.Broadcast(ChannelSelectMessageName, static_cast<WPARAM>(services_.Channels->GetKanumOf(headerChannelId_)),
                      services_.Channels->GetKanumOf(previous));
}

void TfrmMain::HeaderMouseUp(int X, QPoint Global) {
  // The channel is looked up again at the release, so the menu fits the place where the button
  // came up. Outside the summary it opens without a channel.
  headerChannelId_ = viewIndex_ == vwSummary ? Browser->GetChannelIdAtX(X) : 0;
  if (OnHeaderMenu) OnHeaderMenu(headerChannelId_, Global);
}

void TfrmMain::HeaderDblClick() {
  // The press that comes before a double click has set the channel.
  if (headerChannelId_ != 0) RunCommand(cmdChannelInfo);
}

void TfrmMain::LogoMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Keys) {
  if (Button == Qt::RightButton && Keys.testFlag(Qt::ShiftModifier) &&
      (Keys.testFlag(Qt::ControlModifier) || Keys.testFlag(Qt::AltModifier))) {
    // The window is a local object and is gone when this branch ends.
    TfrmGravi gravi(this);
    gravi.ShowGravi();
  } else if (Button == Qt::LeftButton) {
    SetView(vwNewsPage);
  }
}

// The handlers turn raw mouse events into the methods above, with the left button choosing a
// header channel and the right button opening its menu on release.
void TfrmMain::ConnectMouseHandlers() {
  TControlMouse& header = TControlMouse::Of(imgTVExplain);
  header.OnMouseDown = [this](QWidget*, TMouseButton button, int x, int) {
    if (button == TMouseButton::mbLeft) HeaderMouseDown(x);
  };
  header.OnMouseUp = [this](QWidget* sender, TMouseButton button, int x, int y) {
    if (button == TMouseButton::mbRight) HeaderMouseUp(x, sender->mapToGlobal(QPoint(x, y)));
  };
  header.OnDblClick = [this](QObject*) { HeaderDblClick(); };
  TControlMouse::Of(Clock).OnDblClick = [this](QObject*) { ClockDblClick(); };
  for (TTVBrowser* grid : {Browser, BrowserSplitt}) WatchGridMouse(*grid, nullptr, [this, grid] { GridDblClick(*grid); });
  TControlMouse::Of(imgLogo).OnMouseDown = [this](QWidget*, TMouseButton button, int, int) {
    const auto qtButton = button == TMouseButton::mbRight  ? Qt::RightButton
                          : button == TMouseButton::mbLeft ? Qt::LeftButton
                                                           : Qt::NoButton;
    // The mouse handler passes no modifier keys, so they are asked from the application.
    LogoMouseDown(qtButton, QGuiApplication::keyboardModifiers());
  };
}

// The timer starts with the first character and is not restarted by later ones. After a number has
// been applied, the next character begins a new one even while the old result still shows.
void TfrmMain::AddTypedKey(char Character) {
  if (typedNumber_.empty() || typedNumberApplied_) {
    typedNumberApplied_ = false;
    typedNumber_ = std::string(1, Character);
    numberTimer_.start(TypedNumberFirstMs);
  } else if (typedNumber_.size() < TypedNumberLength) {
    typedNumber_ += Character;
  }
  // A number of full length needs no waiting and is applied at once.
  if (typedNumber_.size() >= TypedNumberLength) {
    ApplyTypedNumber();
    return;
  }
  UpdateClock();
}

// It works in two stages: the first call resolves the number and leaves its text on the clock, the
// next clears it. Return also ends up here, so pressing it again during the display clears it
// early.
void TfrmMain::ApplyTypedNumber() {
  if (typedNumberApplied_) {
    numberTimer_.stop();
    typedNumber_.clear();
    typedNumberApplied_ = false;
    UpdateClock();
    return;
  }
  typedNumberApplied_ = true;
  numberTimer_.start(TypedNumberShownMs);
  TUser* user = services_.Settings;
  const TIntObjList* group = services_.Channels ? services_.Channels->GetCurrentGroup() : nullptr;
  const int groupSize = group ? group->GetCount() : 0;
  const TTypedNumberOutcome outcome = ResolveTypedNumber(
      typedNumber_, user && user->HasChannelNumbers(),
      [user](const std::string& number) { return user->FindChannelByNumber(number); }, groupSize);
  typedNumber_ = outcome.Text;
  TChannel* channel = nullptr;
  if (outcome.ChannelId && services_.Channels) channel = services_.Channels->FindChannel(outcome.ChannelId, 0);
  // Positions count from 1 and the list from 0, so position 3 is object 2.
  if (outcome.GroupPosition > 0) channel = static_cast<TChannel*>(group->GetObject(outcome.GroupPosition - 1));
  if (channel) ShowChannel(channel, nullptr);
  UpdateClock();
}

void TfrmMain::UpdateClock() {
  // A hidden clock still uses up its countdown, so an old one does not appear when the clock is
  // shown again.
  if (!Clock->isVisibleTo(this) && !Clock->isVisible()) {
    if (countdownTicks_ > 0) --countdownTicks_;
    return;
  }
  std::string text;
  TColor lit = ClockColorTime;
  if (countdownTicks_ > 0) {
    // The last step already has the colour of the time. After a double click five updates show the
    // countdown, the counts 5 to 2 in its own colour and 1 in that of the time.
    lit = countdownTicks_ == 1 ? ClockColorTime : ClockColorCountdown;
    --countdownTicks_;
    // Without a planner the clock acts as if no reminder were set.
    const TDateTime next = services_.Planner ? services_.Planner->GetNextReminderTime() : TRemindScanner::NoReminder;
    // 0: the planner has not looked yet.
    const bool planned = next > 0 && next != TRemindScanner::NoReminder;
    text = CountdownText(planned ? std::optional<TDateTime>(next - LocalNow()) : std::nullopt, Text(TextHours),
                         Text(TextMinutes));
  } else {
    text = ClockTimeText(LocalNow(), clockFormat_);
  }
  // A typed number covers both time and countdown, but the countdown's steps go on underneath.
  if (!typedNumber_.empty()) {
    text = TypedNumberDisplay(typedNumber_);
    lit = ClockColorTyped;
  }
  Clock->SetPixelOn(lit);
  Clock->SetLines({text});
}

void TfrmMain::ClockDblClick() {
  // The count falls by one with each update, and the update right below uses the first.
  countdownTicks_ = 5;
  UpdateClock();
}

// A key that is used is set to 0, so it is not handled again; one with no meaning here keeps its
// value. The first matching branch wins, so their order is part of the rules.
void TfrmMain::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  const bool ctrl = Shift & Qt::ControlModifier, alt = Shift & Qt::AltModifier, shift = Shift & Qt::ShiftModifier;
  // Typed numbers count only in the summary and without modifiers, and go before the base window
  // and the other keys.
  if (viewIndex_ == vwSummary && !ctrl && !shift && !alt) {
    if (const std::optional<char> c = TypedNumberChar(Key)) {
      AddTypedKey(*c);
      Key = 0;
      return;
    }
  }
  // F1, and Escape while the window is dragged or sized, are the base window's.
  TfrmStandardWin::FormKeyDown(Key, Shift);
  if (Key == VK_ESCAPE) {
    if (services_.Speech) services_.Speech->Stop();
  } else if (alt && (Key == VK_UP || Key == VK_DOWN)) {
    StepGroup(Key == VK_UP ? -1 : 1);
  } else if (alt && (Key == VK_LEFT || Key == VK_RIGHT)) {
    MoveCalendar(Key == VK_LEFT ? -1 : 1);
  } else if (Key == VK_RETURN && !shift && !ctrl) {
    // A number being typed has the first claim on Return; otherwise the broadcast in the
    // navigation cell is opened.
    if (!typedNumber_.empty()) {
      ApplyTypedNumber();
    } else if (OnOpenDetail) {
      OnOpenDetail(Browser->GetNavCellDat());
    }
  } else if (ctrl && Key == 'W') {
    ToggleCalendarStyle(true);
  } else if (ctrl && Key == 'T') {
    ToggleCalendarStyle(false);
  } else if (ctrl && Key == 'Y') {
    btnEdge1->click();
  } else if (ctrl && Key == 'X') {
    btnEdge2->click();
  } else if (ctrl && Key == 'C') {
    btnEdge3->click();
  } else if (ctrl && Key == 'V') {
    btnEdge4->click();
  } else if (ctrl && Key == 'U') {
    Post(services_.StartWindow, WM_QV_STARTDOWNLOAD, 0, 1);
  } else if (ctrl && Key == 'R') {
    RecordCommand();
  } else if (ctrl && Key == 'D') {
    DeleteRecordingsCommand();
  } else if (ctrl && Key == 'Q') {
    btnLeftVis->click();
  } else if (ctrl && Key == 'S') {
    btnEdgeSplitt->click();
  } else if (Key == VK_F10 && !shift) {
    if (services_.Features.MediaCentre) {
      OpenTellmarMenu();
    } else {
      RunCommand(cmdOptions);
    }
  } else if (Key == VK_F10 && shift) {
    TPoint cell;
    // The menu opens at the navigation cell, whose point is in the grid's coordinates and is
    // turned into a global one below.
    Browser->GetNavCellPoint(cell);
    mnuBrowserPopup(*Browser, Browser->mapToGlobal(QPoint(cell.X, cell.Y)));
  } else if (shift && Key == VK_F9) {
    // The key acts like a right click at the pointer, whose horizontal place picks the channel.
    const QPoint mouse = imgTVExplain->mapFromGlobal(QCursor::pos());
    HeaderMouseUp(mouse.x(), QCursor::pos());
  } else if (shift && Key == VK_F8) {
    mnuCalendarPopup(ScrollCalendar->mapToGlobal(QPoint(4, 4)));
  } else if (shift && Key == VK_F7) {
    mnuClockPopup(Clock->mapToGlobal(QPoint(4, 4)));
  } else if (shift && Key == VK_F6) {
    mnuChooseleftPopup(ChannelBox->mapToGlobal(QPoint(4, 4)));
  } else if (Key == VK_BACK && !ctrl && !alt) {
    btnBack->click();
  } else if ((Key == VK_F3 || (ctrl && Key == 'F')) && services_.Features.ShowSearch) {
    btnSearch->click();
  } else if (ctrl && Key == 'A') {
    Browser->SignAll();
  } else {
    // Leaving here skips the line that clears the key, so others can still use it.
    return;
  }
  Key = 0;
}

}  // namespace qv
