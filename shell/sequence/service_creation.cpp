#include <filesystem>
#include <memory>

#include "foundation/files/global_paths.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/log.h"
#include "options/datapage/move_data_path.h"
#include "recording/manager/remarks_wiring.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/questions/question_recorder_dialogs.h"
#include "shell/detail/view_widgets.h"
#include "shell/sequence/program_debug_info.h"
#include "shell/sequence/start_sequence.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

void LogEvent(std::uint8_t Kind, const std::string& Text) { WriteLog(Kind, Text); }

// The recorder manager's questions in the program's question dialogs; they keep no state.
TQuestionRecorderDialogs RecorderQuestions;
TProgramDebugInfo DebugInfo;

}  // namespace

std::string LanguageText(std::int32_t Id) { return GlobalLanguage ? GlobalLanguage->GetText(Id) : std::string(); }

void CreateGlobalServices(IStartHost& Host) {
  Host.ShowProgress(3, "..");
  if (DebugMode) {
    DebugWindow = std::make_unique<TfrmDebug>(nullptr, DebugInfo);
    DebugWindow->show();
  }
  GlobalSpreadKompo = std::make_unique<TSpreadKompo>();
  GlobalBrandpack = std::make_unique<TBrandpack>();
  GlobalVDSocket = std::make_unique<TVDSocket>();
  GlobalChannelSetup = std::make_unique<TChSetup>();
  GlobalSettings = std::make_unique<TUser>();
  GlobalFileControl = std::make_unique<TFileControl>();
  GlobalSkin = std::make_unique<TSkinNew>();
  GlobalSpeech = std::make_unique<TSpeech>();
  GlobalRemarks = std::make_unique<TRemarks>();
  GlobalRecorders = std::make_unique<TRecorders>();
  GlobalLanguage = std::make_unique<TLanguage>();
  GlobalCountries = std::make_unique<TCountries>();
  GlobalGenres = std::make_unique<TGenres>();
  SetErrorTextHook([](std::int32_t Code) { return LanguageText(Code); });
  BrowserDataSet = std::make_unique<TTVBrowserDataSet>();
  GlobalCommEngine = std::make_unique<TCommEngine>();
  GlobalLogoManager = std::make_unique<TLogoManager>();
  GlobalDownloader = std::make_unique<TDownloader>();
  GlobalExtensions = std::make_unique<TExtensions>();
}

void WireGlobalServices(IStartHost& Host) {
  const HWND start = Host.Handle();
  const std::string userFolder = GlobalPaths.UserFolder + "/";

  GlobalLanguage->RegisterWindow(start);
  BindLanguageToEdition(*GlobalLanguage, *GlobalModifier);
  GlobalModifier->OnKanumToChannel = [](std::int32_t Kanum) {
    return GlobalChannelSetup ? GlobalChannelSetup->GetChannelIdOf(Kanum) : Kanum;
  };
  GlobalChannelSetup->RegisterWindow(start);

  GlobalSettings->FileName = userFolder + "config.dat";
  GlobalSettings->BackupFileName = userFolder + "config.bak";
  GlobalSettings->OnLog = [](TUser*, std::uint8_t Kind, const std::string& Text) { LogEvent(Kind, Text); };

  GlobalRemarks->FileName = userFolder + "remarks.dat";
  GlobalRemarks->BackupFileName = userFolder + "remarks.bak";
  GlobalRemarks->RegisterWindow(start);
  GlobalRemarks->OnGetKanum = [](std::int32_t ChannelId) {
    return GlobalChannelSetup ? GlobalChannelSetup->GetKanumOf(ChannelId) : 0;
  };
  // Added and deleted recordings become recorder tasks, their results go back into the store.
  ConnectRecordersToRemarks(*GlobalRecorders, *GlobalRemarks);

  GlobalRemindScanner = std::make_unique<TRemindScanner>(GlobalVDSocket.get());
  GlobalRemindScanner->SetRemarks(GlobalRemarks.get());
  GlobalRemindScanner->SetGenres(GlobalGenres.get());

  GlobalRecorders->OnLog = [](TRecorders*, std::uint8_t Kind, const std::string& Text) { LogEvent(Kind, Text); };
  GlobalRecorders->OnGetText = LanguageText;
  GlobalRecorders->Dialogs = &RecorderQuestions;
  // The settings are freed only after the recorders, so this look-up never outlives them.
  GlobalRecorders->OnGetProxy = [settings = GlobalSettings.get()](std::string& ProxyHost, std::string& User,
                                                                 std::string& Port, std::string& Kind,
                                                                 std::string& Password) {
    int kind = 0, port = 0;
    settings->GetProxySettings(ProxyHost, User, Password, kind, port);
    Port = std::to_string(port);
    Kind = std::to_string(kind);
  };
  GlobalRecorders->RegisterWindow(start);

  // In the favourites mode the genres follow what the user marked.
  GlobalGenres->OnDefaults = [](TGenres& Genres) {
    if (GlobalRemarks) GlobalRemarks->CountReminderGenres(Genres);
  };

  GlobalVDSocket->OnLog = [](TVDSocket*, std::uint8_t Kind, const std::string& Text) { LogEvent(Kind, Text); };
  GlobalVDSocket->RegisterWindow(start);

  GlobalSpeech->OnFindChannel = [](std::int32_t ChannelId, std::int32_t KanumId) {
    return GlobalChannelSetup ? GlobalChannelSetup->FindChannel(ChannelId, KanumId) : nullptr;
  };
  GlobalSpeech->OnGetText = LanguageText;

  GlobalFileControl->BrandPackNumber = GlobalModifier->BrandPackNumber;
  GlobalLogoManager->ChannelSetup = GlobalChannelSetup.get();
  GlobalLogoManager->LogoFolder = GlobalPaths.TVLogos;
  GlobalLogoManager->Downloader = GlobalDownloader.get();
  GlobalLogoManager->StartTime = StartTime;
  GlobalCommEngine->TempFolder = GlobalPaths.TVTemp;
  // After a data-folder move these fetch into and read from the new folders at once.
  SetDataFolderFollower([](const TDirs& Paths) {
    if (GlobalLogoManager) GlobalLogoManager->LogoFolder = Paths.TVLogos;
    if (GlobalCommEngine) GlobalCommEngine->TempFolder = Paths.TVTemp;
    if (GlobalExtensions && !GlobalExtensions->FileName.empty())
      GlobalExtensions->FileName = Paths.TVOther + "/" + std::filesystem::path(GlobalExtensions->FileName).filename().string();
  });
  GlobalCommEngine->EditionKind = GlobalModifier->EditionNumber;
  GlobalCommEngine->Downloader = GlobalDownloader.get();
  GlobalDownloader->ParallelLimit = 2;
  // The skinned windows dress and translate themselves with these and follow the edition.
  TWindowServices& windows = WindowServices();
  windows.Skin = GlobalSkin.get();
  windows.Language = GlobalLanguage.get();
  // F1 and the help buttons open their pages from here.
  windows.HelpFile = GlobalPaths.HelpFolder + "/" + GlobalProductName + ".chm";
  const TModifier& edition = *GlobalModifier;
  windows.Features = {edition.FeatureHelp != 0, edition.FeatureMaximize != 0, edition.FeatureMinimize != 0,
                      edition.FeatureKeepWindowPos != 0};
  windows.HookButtons = [](QWidget& Window) {
    if (GlobalSpeech) GlobalSpeech->HookButtons(Window);
  };
  // The favourite and reminder dialogs and commands of every broadcast view; the media-centre
  // edition offers none.
  TMarkServices& marks = MarkServices();
  marks.Remarks = GlobalRemarks.get();
  marks.Settings = GlobalSettings.get();
  marks.ChannelSetup = GlobalChannelSetup.get();
  marks.Countries = GlobalCountries.get();
  marks.ShowFavRem = edition.EditionNumber != 2;
  marks.HasActiveRecorder = [] { return GlobalRecorders && GlobalRecorders->HasActiveRecorder(); };
  marks.ApplyMenuImages = ApplyMenuImages;
}

}  // namespace qv
