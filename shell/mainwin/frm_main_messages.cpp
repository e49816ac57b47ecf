// The main window's window messages, the refresh road from a request to the repainted grids,
// search results, the channel reload and the two periodic ticks.
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

#include <algorithm>
#include <cmath>

#include "foundation/base/int_list.h"
#include "foundation/base/number_utils.h"
#include "foundation/base/search_expression.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/settings/user.h"
#include "foundation/support/countries.h"
#include "foundation/time/time_zone.h"
#include "grid/browser/tv_browser.h"
#include "grid/colors/browser_data_set.h"
#include "options/headend/frm_headend_sel.h"
#include "options/headend/headend_step.h"
#include "platform/core/clock.h"
#include "platform/core/program_messages.h"
#include "recording/marks/remarks.h"
#include "shell/mainwin/frm_main.h"
#include "shell/search/search_window.h"
#include "download/editions/modifier.h"
#include "download/logos/logo_manager.h"
#include "shell/banners/comm_engine.h"
#include "recording/planner/remind_scanner.h"
#include "ui/buttons/speed_button97.h"
#include "ui/calendar/scroll_calendar.h"
#include "ui/channellist/channel_box.h"

namespace qv {
namespace {

// Window messages carry the listings from a request to the grids. WM_QV_REFRESHMAIN holds both
// grids, takes a date range from the calendar or the running search and asks mainTVD_ for the
// data; WM_QV_TVDCHANGED with 1 then leads to DataArrived, which sets the view or applies the
// search. Whether mainTVD_ holds a search matrix decides the branch on both legs, so freeing it
// and posting a refresh is the way back to the calendar's view. The ticks keep the clock, the
// calendar date and the summary view current.
constexpr std::int32_t TextNoSearchMatch = 114080111;
// Times count in days, so 0.125 is three hours.
constexpr TDateTime AutoRefreshAfter = 0.125;
// As a fraction of a day 0.95 is 22.8 hours, or 22:48.
constexpr TDateTime LateEvening = 0.95;
constexpr std::uint8_t DlgInformation = 2;
// The channel setup message comes once before the change and once after it, told apart by these
// values.
constexpr WPARAM ChannelSetupChanging = 0, ChannelSetupChanged = 1;

TDateTime LocalNow() { return ConvertUtcToLocal(NowUtc()); }

// The terms the search looked for, in the case they were typed; the grids fold them for
// themselves unless the case counts.
std::vector<std::string> SearchWords(const std::string& text) { return TSearchExpression(text, true).PositiveWords(); }

}  // namespace

// A message handled here does not reach the base window; the others are passed on unchanged.
LRESULT TfrmMain::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_ERASEBKGND:
      // A nonzero answer tells Windows that the background is done, so it is not erased before
      // painting.
      return 1;
    case WM_SETTINGCHANGE:
      // Only a maximized window is bound to the work area. Afterwards the header strip is put back
      // to the grid's scroll position, so that heads and columns stay in line.
      if (WParam == SPI_SETWORKAREA && WindowState() == TWindowState::wsMaximized) {
        SetMaximizedBounds();
        scrExplain->horizontalScrollBar()->setValue(Browser->HorzScrollBar().Position());
      }
      return 0;
    case WM_TIMECHANGE:
      // The grids are the child controls that follow the clock.
      for (TTVBrowser* grid : {Browser, BrowserSplitt}) grid->WndProc(Msg, WParam, LParam);
      return 0;
    case WM_QV_REFRESHMAIN:
      WMRefreshMain();
      return 0;
    case WM_QV_ALARMSTATE:
      btnRemindOnOff->SetDown(services_.Remarks && services_.Remarks->AlarmEnabled());
      return 0;
    case WM_QV_DIALING:
      btnWinClose->setEnabled(WParam == 0);
      btnWinClose->update();
      return 0;
    case WM_QV_DATALOADING:
      imgStatusDiskAccess->setVisible(WParam == 1);
      return 0;
    case WM_QV_CHANNELSETUP:
      // The browsers are reset before the channels change, while the old setup still stands.
      if (WParam == ChannelSetupChanging && services_.DataSet) services_.DataSet->ResetAllBrowsers();
      if (WParam == ChannelSetupChanged) {
        // Cached logos are loaded before the groups are filled, and the immediate check comes
        // last, when FillChannelGroups has selected the group.
        if (services_.Logos) services_.Logos->LoadCachedLogos();
        FillChannelGroups();
        if (services_.Logos) services_.Logos->RequestCheckNow();
      }
      return 0;
    case WM_QV_MAINCREATED:
      WMMainCreated();
      return 0;
    case WM_QV_SCRIPTPAGE:
      if (OnScriptPage) OnScriptPage(WParam, LParam);
      return 0;
    case WM_QV_LOGOSCHANGED:
      // Logos appear in the channel list and in the header strip, so both are redrawn.
      ChannelBox->viewport()->update();
      DrawHeaderStrip();
      return 0;
    case WM_QV_TVDCHANGED:
      if (WParam == 1) DataArrived();
      return 0;
    case WM_QV_FILESCHANGED:
      LoadActiveDates();
      return 0;
    default:
      return TfrmStandardWin::WindowProc(Msg, WParam, LParam);
  }
}

// This stays true while the results are on show, until the matrix is freed on cancel, without a
// match or by the back button.
bool TfrmMain::SearchRunning() const { return mainTVD_->HasSearchMatrix(); }

// The data may arrive later, so the method only starts the request. Both grids are held first, to
// keep the old broadcasts from being painted under the new date range.
void TfrmMain::WMRefreshMain() {
  lastRefresh_ = LocalNow();
  Browser->BeginUpdate();
  BrowserSplitt->BeginUpdate();
  TDateRange range;
  if (!SearchRunning()) {
    range = ViewRange(WeekStyle(), ScrollCalendar->CurrentDate(), ScrollCalendar->WeekStart(),
                      ScrollCalendar->WeekEnd(), lastRefresh_);
    Browser->SetDateRange(range.From, range.To);
    const TIntObjList* group = services_.Channels ? services_.Channels->GetCurrentGroup() : nullptr;
    mainTVD_->RequestData(group, range.From, range.To);
  } else {
    const TSearchMatrix* search = mainTVD_->GetSearchMatrix();
    range = {search->RangeFrom, search->RangeTo};
    // The grid gets a day more at both ends than is requested: a search over days 100 to 107 sets
    // the grid to 99 to 108.
    Browser->SetDateRange(range.From - 1, range.To + 1);
    SetView(vwSearch);
    // A search covers the channels of all groups, while the calendar's view asks for the current
    // group alone.
    mainTVD_->RequestData(services_.Channels ? &services_.Channels->GetGroupedChannels() : nullptr, range.From,
                          range.To);
  }
  // A request that found no file at all completes without a change of the data base: the
  // grids still leave their update with its arrival.
  if (mainTVD_->PendingFiles.empty() && mainTVD_->GetCount() == 0 && !mainTVD_->ChangePending)
    Post(Handle(), WM_QV_TVDCHANGED, 1, 0);
  // The planner starts at the first requested day, without the extra day the grid gets in a
  // search.
  if (services_.Planner) services_.Planner->SetScanStartDate(range.From);
}

void TfrmMain::DataArrived() {
  Post(services_.StartWindow, WM_QV_STARTCOMMAND, 5, 0);
  if (!SearchRunning()) {
    // SetView ignores a request for the view it already shows, so vwReapply is used to run it
    // again over the new data. Coming from a search, the last home view returns.
    SetView(viewIndex_ == vwSearch ? lastViewIndex_ : vwReapply);
    Browser->EndUpdate();
    BrowserSplitt->EndUpdate();
    return;
  }
  // The calls stand outside ShowSearchResults so that its early returns also pass through
  // EndUpdate.
  Browser->BeginUpdate();
  BrowserSplitt->BeginUpdate();
  ShowSearchResults();
  Browser->EndUpdate();
  BrowserSplitt->EndUpdate();
}

void TfrmMain::ShowSearchResults() {
  // The search is applied first, because the count tested below has to be that of the matches.
  mainTVD_->ApplySearchMatrix();
  TSearchMatrix* search = mainTVD_->GetSearchMatrix();
  // With the matrix freed, the posted refresh finds no search and loads the calendar's range. The
  // search pointer must not be used after this.
  if (search->Cancel) {
    mainTVD_->FreeSearchMatrix();
    Post(Handle(), WM_QV_REFRESHMAIN, 0, 0);
    return;
  }
  // Old terms go before the exit without matches, or the grids would go on highlighting them in
  // the normal view.
  Browser->SearchTerms.clear();
  BrowserSplitt->SearchTerms.clear();
  // Without a match the user gets a message and the search window again, while the normal view is
  // loaded behind it.
  if (mainTVD_->GetCount() == 0) {
    if (services_.Ask) services_.Ask("", Text(TextNoSearchMatch), DlgInformation, MsgDlgButtons({mbOK}));
    ReshowSearchWindow();
    mainTVD_->FreeSearchMatrix();
    Browser->RebuildView();
    Post(Handle(), WM_QV_REFRESHMAIN, 0, 0);
    return;
  }
  // The search has its own date range, so the calendar cannot be used while its results show.
  ScrollCalendar->setEnabled(false);
  for (TTVBrowser* grid : {Browser, BrowserSplitt}) {
    grid->SearchTerms = SearchWords(search->SearchText);
    grid->SearchTermsExact = search->CaseSensitive;
  }
  if (search->CloseWindow) CloseSearchWindow();
  Browser->SoftScrollTo(0, 0);
}

// Each day covered by a day or week file is listed once, with both end days included: files for
// 100 to 102 and 102 to 103 give 100, 101, 102 and 103. Without a cache the calendar is left with
// no active days.
void TfrmMain::LoadActiveDates() {
  ScrollCalendar->ClearActiveDates();
  if (!services_.Cache) return;
  TIntList days;
  for (const auto* files : {&services_.Cache->DayFiles(), &services_.Cache->WeekFiles()})
    for (const auto& entry : *files)
      for (auto day = static_cast<std::int32_t>(entry->FirstDay); day <= static_cast<std::int32_t>(entry->LastDay); ++day)
        if (days.IndexOf(day) < 0) days.Add(day);
  ScrollCalendar->SetActiveDates(days);
}

// The head end step runs before the default group is made, so that the group is created from the
// channels as that step leaves them.
void TfrmMain::WMMainCreated() {
  if (services_.Edition && services_.Edition->HeadEndSelection) {
    THeadEndServices headEnd{services_.Settings, services_.Channels, services_.Files, {}, services_.StartWindow};
    SetRecorderPositions(headEnd, services_.Recorders);
    RunHeadEndStep(headEnd, this);
    if (services_.Planner) services_.Planner->RequestRescan();
  }
  if (!services_.Channels || !services_.Countries) return;
  const std::uint16_t code = services_.Countries->SelectedCode();
  const TCountry* country = services_.Countries->FindCountry(code);
  // An unknown country gives an empty group name but still passes its code. A false result means
  // there is nothing to save or show.
  if (!services_.Channels->CreateDefaultGroup(country ? country->NativeName : std::string(), code)) return;
  if (services_.Settings) services_.Channels->SaveGroups(services_.Settings->ChannelGroupLines);
  FillChannelGroups();
}

// The list is emptied so that it holds no channels while they are being replaced, and the grids
// are held. EndChannelReload must follow, or they stay held.
void TfrmMain::BeginChannelReload() {
  ChannelBox->SetChannelList(TIntObjList(), false);
  Browser->BeginUpdate();
  BrowserSplitt->BeginUpdate();
}

void TfrmMain::EndChannelReload() {
  Browser->EndUpdate();
  BrowserSplitt->EndUpdate();
  LoadActiveDates();
  FillChannelGroups();
  SetView(vwReapply);
}

void TfrmMain::ClockTimerTick() {
  // The split view's broadcast runs on the same clock as the grid's.
  for (TTVBrowser* grid : {Browser, BrowserSplitt}) grid->IdleTick();
  if (services_.DebugStatus)
    services_.DebugStatus("sites: " + std::to_string(Browser->GetRenderedTileCount()) + " = " +
                          ReadableBytes(Browser->GetTileCacheBytes()));
  UpdateClock();
  const TDateTime now = LocalNow();
  // The refresh happens only in the summary view and with the grid at edge 4, the one
  // btnEdge1Click jumps to, so a user looking at another edge is not moved.
  if (now - lastRefresh_ > AutoRefreshAfter && viewIndex_ == vwSummary && Browser->JumpEdge() == 4) {
    // Setting the time now keeps the next tick from posting again before the first refresh is
    // handled.
    lastRefresh_ = now;
    ScrollCalendar->GoToDate(true, std::floor(now));
    Post(Handle(), WM_QV_REFRESHMAIN, 0, 0);
  }
}

// The calendar moves if it follows today, the time is past 22:48 and it shows an earlier day. With
// the calendar on day 200, the time 201.96 moves it to 201, while 201.5 does not.
void TfrmMain::HeartbeatTick() {
  mainTVD_->Tick();
  const TDateTime now = LocalNow();
  if (followToday_ && now - std::floor(now) > LateEvening && std::floor(now) > std::floor(ScrollCalendar->CurrentDate()))
    ScrollCalendar->GoToDate(false, std::floor(now));
}

void TfrmMain::ShowBannerPages() {
  TCommEngine* banners = services_.Banners;
  if (!banners || !banners->ShowAll()) return;
  const TDateTime now = LocalNow();
  // The settings' main-window time stamp is the day the full-size page was last shown.
  TDateTime* shownAt = services_.Settings ? &services_.Settings->MainTimeStamp : nullptr;
  // Only a list that names a full-size page shows one: an empty page would hide the grid.
  if (banners->HasFullsize && (banners->FullsizeChanged || (shownAt && now - *shownAt > 1)) &&
      services_.Features.ShowBanners) {
    // The stamp is set as the page is shown, so an unchanged page waits more than a day before it
    // shows again.
    if (shownAt) *shownAt = now;
    SetView(vwFullsizePage);
  }
  // News comes second, so if both pages are due the news page is the one left on show.
  if (banners->NewsChanged) SetView(vwNewsPage);
}

}  // namespace qv
