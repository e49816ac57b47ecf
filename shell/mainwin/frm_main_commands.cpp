// The main window's commands behind its menus: switching a recorder's channel, the second view,
// the title searches, what the window takes over after the options' OK and the media-centre
// edition's menu.
#include "download/inventory/brandpack.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/genres.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "grid/browser/tv_browser.h"
#include "grid/colors/browser_data_set.h"
#include "platform/core/program_messages.h"
#include "platform/core/user_language.h"
#include "recording/manager/recorders.h"
#include "recording/markcommands/mark_commands.h"
#include "recording/marks/remarks.h"
#include "recording/planner/remind_scanner.h"
#include "shell/banners/comm_engine.h"
#include "shell/mainwin/frm_main.h"
#include "shell/mediamenu/frm_tellmar_menu.h"
#include "shell/nextview/next_view_list.h"
#include "shell/webactions/title_search.h"
#include "ui/buttons/speed_button97.h"
#include "ui/calendar/scroll_calendar.h"

namespace qv {
namespace {

// Id of the text that TakeNewSettings looks up through Text and hands to the data set as its time
// format.
constexpr std::int32_t TextTimeFormat = 114010010;
// The recorder switch's lParam of the channel message: not the answer of a recorder.
constexpr LPARAM ChannelSelectBySwitch = -2;

}  // namespace

// An id that the channel list doesn't know, or a missing list, ends the switch before anyone is
// told. The broadcast carries only the channel's Kanum, while the recorders get its ID as well.
void TfrmMain::SwitchRecorderChannel(std::int32_t ChannelId) {
  const TChannel* channel = services_.Channels ? services_.Channels->FindChannel(ChannelId, 0) : nullptr;
  if (!channel) return;
  if (services_.Broadcast)
    services_.Broadcast(ChannelSelectMessageName, static_cast<WPARAM>(channel->Kanum), ChannelSelectBySwitch);
  if (services_.Recorders) services_.Recorders->SwitchChannel(channel->ID, channel->Kanum, 0, 0);
}

// Terms and dates come from Browser, whichever grid the menu was opened on. The view gets a bare
// pointer to the marks, null for none; this window keeps owning them.
void TfrmMain::OpenNextView(bool Marked) {
  TfrmNextView& view = CreateNextView(ViewServices());
  view.Browser->SearchTerms = Browser->SearchTerms;
  view.Browser->SearchTermsExact = Browser->SearchTermsExact;
  view.ShowRange(Marked ? mainTVD_.get() : nullptr, Browser->FromDate(), Browser->ToDate());
}

// Both film database searches also get the original title; the web search gets the title alone,
// with an empty address when there is no brand pack.
void TfrmMain::SearchTitle(const TTVDat* Cast, int Site) {
  if (!Cast) return;
  if (Site == tsFilmDb) {
    SearchIMDb(Cast->Title, Cast->OriginalTitle, services_.Language && services_.Language->LoadedId == LANG_GERMAN);
  } else if (Site == tsWeb) {
    SearchGoogle(Cast->Title, services_.Brandpack ? services_.Brandpack->WebSearchUrl : std::string());
  } else if (Site == tsGermanFilmDb) {
    SearchOFDB(Cast->Title, Cast->OriginalTitle);
  }
}

void TfrmMain::ApplyBannerSwitches() {
  if (!services_.Banners) return;
  // Edition and user must both agree; missing settings count as switched off.
  const bool shown = services_.Features.ShowBanners && services_.Settings && services_.Settings->CommzOn;
  services_.Banners->SetPlaceEnabled(shown);
  services_.Banners->SetFullsizeEnabled(shown);
}

// In this order: the calendar and the left column, the wait window, the reminder planner, the
// download queue, the banners, the grids' settings, and the view laid out again.
void TfrmMain::TakeNewSettings(bool LeftColumnChanged) {
  LoadActiveDates();
  if (LeftColumnChanged) {
    ComposeFrames();
    LayoutLeftColumn();
  }
  // Sent with 1 here and with 0 after the grids' settings: the two messages bracket the work, so a
  // return added between them would leave out the second.
  Post(services_.StartWindow, WM_QV_STARTCOMMAND, 5, 1);
  const TUser* user = services_.Settings;
  if (TRemindScanner* planner = services_.Planner; planner && user) {
    // All planner settings change between Pause and Resume, so it doesn't run on a half-changed
    // set; each new setting belongs inside this pair.
    planner->Pause();
    planner->SetRemindAgain(user->RemindAgain);
    planner->SetRemindLeadTime(user->GetLeadTime());
    planner->SetChannelSetup(services_.Channels);
    planner->SetDeleteOldReminders(user->RemindDeleteOld);
    planner->SetRecordMargins(user->RecorderValue1, user->RecorderValue2);
    planner->Resume();
  }
  if (services_.TakeDownloadSettings) services_.TakeDownloadSettings();
  ApplyBannerSwitches();
  if (user) {
    if (services_.Genres) services_.Genres->Mode = user->GenreProfileMode;
    if (services_.DataSet) {
      services_.DataSet->DisplayOption = user->DisplayOption;
      services_.DataSet->SetSoftMotion(user->SoftMotion);
      // The format is a text of the program's language, so it is fetched anew here along with the
      // settings.
      services_.DataSet->TimeFormat = Text(TextTimeFormat);
    }
    Browser->ShowSVnumbers = user->ShowSVnumbers;
    const TConditions conditions = Browser->Conditions();
    // Only the cell selection bit follows the keyboard setting; the grid's other condition bits
    // stay as they were.
    Browser->SetConditions(user->KeyboardNavigation ? conditions | bcAllowCellSelect : conditions & ~bcAllowCellSelect);
  }
  Post(services_.StartWindow, WM_QV_STARTCOMMAND, 5, 0);
  SetView(vwReapply);
  // Comes after the data set's fields are filled above, since it passes them on.
  if (services_.DataSet) services_.DataSet->ApplySettingsToAll();
  LayoutWindow();
}

void TfrmMain::OpenTellmarMenu() {
  const TTVDat* cast = Browser->GetActiveDat();
  const bool favorite = cast && services_.Remarks && services_.Remarks->FindFavoriteOfCast(*cast);
  int result = 0;
  {
    // The menu lives only in this block: its result is copied out and the window destroyed before
    // the command runs, which may open windows of its own.
    TfrmTellmarMenu menu(this, services_.Language);
    menu.Execute(favorite);
    result = menu.ResultCode;
  }
  RunTellmarCommand(result);
}

void TfrmMain::RunTellmarCommand(int ResultCode) {
  // The edge button codes first leave a search or web page view: code 12 in a search view goes
  // back, then clicks btnEdge3.
  if (ResultCode >= 10 && ResultCode <= 19 && (IsSearchView(viewIndex_) || IsWebPageView(viewIndex_))) btnBackClick();
  // Read only now, because going back can change the active broadcast; it may be null, which
  // SearchTitle accepts.
  TTVDat* cast = Browser->GetActiveDat();
  switch (ResultCode) {
    case 10: btnEdge1->click(); break;
    case 11: btnEdge2->click(); break;
    case 12: btnEdge3->click(); break;
    case 13: btnEdge4->click(); break;
    case 20:
      // The same look-up that told the menu whether there is a favorite now chooses between
      // editing it and defining a new one.
      if (cast && services_.Remarks && services_.Remarks->FindFavoriteOfCast(*cast)) {
        EditFavorite(this, static_cast<const TTVDat*>(cast));
      } else {
        DefineFavoriteForCast(this, cast);
      }
      break;
    case 30: btnRemindList->click(); break;
    case 40: btnSearch->click(); break;
    case 50: SearchTitle(cast, tsFilmDb); break;
    case 51: SearchTitle(cast, tsWeb); break;
    case 52: SearchTitle(cast, tsGermanFilmDb); break;
    case 60: btnOptions->click(); break;
    case 70: btnDownload->click(); break;
    // Code 0, the starting value in OpenTellmarMenu, ends here without effect.
    default: break;
  }
}

}  // namespace qv
