#include <filesystem>

#include "foundation/files/global_paths.h"
#include "foundation/support/log.h"
#include "grid/colors/color_set_loading.h"
#include "options/newchannels/channel_id_list.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "shell/detail/detail_window.h"
#include "shell/sequence/skin_loading.h"
#include "shell/sequence/start_sequence.h"
#include "shell/services/application.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr char FilesMissingText[] = "programm terminated while file(s) missing, please reinstall !";
constexpr std::int32_t RecorderStatusPrefix = 114210080;

void Log(const std::string& Text) { WriteLog(LogPlain, Text); }
void Done() { WriteLog(LogPlain, "%"); }

void Fatal(const std::string& Text) {
  WriteLog(LogError, Text);
  Terminating = true;
  TerminateApplication();
}

std::string Folder(const std::string& Path) { return Path + "/"; }

void InitLanguages() {
  GlobalLanguage->LangFolder = GlobalPaths.ProgramFolder;
  GlobalLanguage->ScanLanguageFiles();
  GlobalLanguage->ReadLanguageSetting();
  if (!GlobalLanguage->ChooseLanguage()) return;
  try {
    GlobalLanguage->ActivateLanguage();
  } catch (const std::exception& error) {
    WriteLog(LogError, error.what());
  }
}

void VerifyDataSources() {
  TFileControl& files = *GlobalFileControl;
  files.KeepDays = TFileControl::KeepDaysSetting(GlobalModifier->MaxKeepDays);
  files.DataFolder = GlobalPaths.TVData;
  files.LineFolder = GlobalPaths.TVLines;
  files.BrandPackFolder = GlobalPaths.TVOther;
  files.ChannelFileFolder = GlobalPaths.TVConfig;
  files.Rescan();
  Log("datafiles: " + std::to_string(files.VdFiles.size() + files.NgFiles.size()));
}

void LoadBrandPack() {
  TBrandpack& brand = *GlobalBrandpack;
  brand.FileName = GlobalFileControl->GetBrandPackFileName();
  brand.Key = GlobalModifier->BrandPackPassword;
  try {
    brand.LoadFromFile();
  } catch (const std::exception& error) {
    WriteLog(LogError, "brand pack " + brand.FileName + ": " + error.what());
  }
  GlobalFileControl->ChannelFileCodes = brand.ChannelFileCodes;
  GlobalFileControl->ScanCgfFiles();
  std::vector<std::string> channelFiles = GlobalFileControl->CgfFiles;
  GlobalFileControl->ExpandFileNames(channelFiles);
  GlobalChannelSetup->ChannelFiles = channelFiles;
  GlobalChannelSetup->AllowedFileGroups = brand.ChannelFileCodes;
}

void InitBrand() {
  LoadBrandPack();
  CopyBrandBannerPicture();
}

// Both checks run, so the log names everything that is missing.
void CheckInstallation() {
  if (GlobalFileControl->CgfFiles.empty()) {
    Fatal("missing tv-channel files \r  " + GlobalPaths.TVConfig + "\r" + FilesMissingText);
  }
  if (SkinFileList->empty()) Fatal(std::string("missing at least one skin file, ") + FilesMissingText);
}

void ReadChannelFiles() {
  Log("loading channel tables");
  if (GlobalChannelSetup->LoadChannelFiles()) {
    Done();
  } else {
    WriteLog(LogError, "channels CRC failed");
  }
  GlobalChannelSetup->RemoveUnlistedChannels();
}

void LoadChannelTables(IStartHost& Host) {
  ReadChannelFiles();
  Host.ShowStepMark(TStepMark::Channels);
  HandOutChannels();
}

// What the grids, the inventory and the recorders take from the settings; again after the
// welcome window changed them.
void ApplySettingsToServices() {
  const TUser& settings = *GlobalSettings;
  TakeUserGridSettings(*BrowserDataSet, settings, LanguageText(TimeFormatText));
  BrowserDataSet->ApplySettingsToAll();
  GlobalRecorders->SetChannelPositions(&settings.ChannelNumbers.Lines());
  TWindowServices& windows = WindowServices();
  windows.AllowWindowsOffScreen = settings.AllowWindowsOffScreen;
  windows.MultiMonitorMode = settings.MultiMonitorMode;
}

void LoadSettings() {
  TUser& settings = *GlobalSettings;
  Log("loading user setup file");
  // Without a backup (a first start) the failed load has said all there is to say.
  if (settings.Load()) {
    Done();
  } else if (fs::exists(settings.BackupFileName) && settings.LoadFromFile(settings.BackupFileName)) {
    WriteLog(LogWarning, "settings file restored");
    settings.RestoreBackup();
    settings.Load();
  }
  GlobalSettingsLoaded = true;
  ++settings.StartCount;
  const TModifier& edition = *GlobalModifier;
  settings.DialUpConnection = edition.FilterFlag1(settings.DialUpConnection);
  settings.LanAutoDownload = edition.FilterFlag2(settings.LanAutoDownload);
  if (edition.ForceKeyboardNavigation) settings.KeyboardNavigation = true;
  if (!edition.StandbyOption) settings.StandbyMode = 0;

  TDownloader& downloader = *GlobalDownloader;
  if (settings.ProxyEnabled) {
    Log("setting is proxy active: name=" + settings.ProxyHost + ", port=" + settings.ProxyKindText);
    Log("setting is standardport = " + settings.ProxyPortText);
  } else {
    Log("no proxy");
  }
  TakeProxySettings(settings, downloader);
  Log(settings.DialUpConnection ? "setting is DialUp" : "setting is LAN");
  downloader.SetPaused(settings.DialUpConnection);

  GlobalCountries->SelectCountry(static_cast<std::uint16_t>(settings.CountryId));
  // Without a welcome window nobody chooses a country: the edition's own stands in, as the
  // welcome would offer it, so that the first main window makes that country's channel group.
  if (GlobalCountries->SelectedCode() == 0 && !GlobalModifier->FeatureWelcome) {
    GlobalCountries->SelectCountry(static_cast<std::uint16_t>(GlobalModifier->DefaultCountry));
    settings.CountryId = GlobalCountries->SelectedCode();
  }
  GlobalFileControl->ScanLineFiles();
  LoadColorSetDefinitions(*BrowserDataSet, GlobalBrandpack->ColorSetLines, GlobalPaths.ProgramFolder, LanguageText);
  ApplySettingsToServices();
}

void InitSpeech() {
  TUser& settings = *GlobalSettings;
  TSpeech& speech = *GlobalSpeech;
  if (GlobalModifier->SpeechFeature && settings.SpeechSpeaker > 0) {
    Log("initiate MS speech engine");
    try {
      speech.SetSpeaker(settings.SpeechSpeaker - 1);
      if (speech.IsReady()) Log("& speaker set to: " + speech.SpeakerName());
    } catch (const ESpeechError& error) {
      // The program goes on silent: a voice that cannot be made is no reason to stop.
      WriteLog(LogError, std::string("speech engine: ") + error.what());
    }
  }
  Done();
  if (!speech.IsReady()) settings.SpeechLevel = 0;
  speech.Level = settings.SpeechLevel;
}

bool IsFirstStart() {
  return (!GlobalLanguage->HasLanguage() || GlobalCountries->SelectedCode() == 0) && GlobalModifier->FeatureWelcome;
}

void RunFirstStart(IStartHost& Host) {
  Log("opening welcome window");
  Host.HideStartWindow();
  TUser& settings = *GlobalSettings;
  const TWelcomeResult result = Host.RunWelcome(settings.PostalCode);
  if (!result.Success) {
    Terminating = true;
    PostMessage(Host.Handle(), WM_QV_MAINCLOSED, AllOnesWParam, AllOnesLParam);
    TerminateApplication();
    Done();
    return;
  }
  if (result.Language != 0 && GlobalLanguage->HasLanguageId(result.Language)) {
    GlobalLanguage->SelectedId = result.Language;
    GlobalLanguage->SaveLanguageSetting();
  }
  // The edition's filter holds for the user's choice as it does for the stored value.
  settings.DialUpConnection = GlobalModifier->FilterFlag1(result.DialUp);
  GlobalDownloader->SetPaused(settings.DialUpConnection);
  if (result.Imported) {
    settings.OldFavoritesChecked = true;
    // The imported settings may bring a proxy.
    TakeProxySettings(settings, *GlobalDownloader);
  }
  settings.CountryId = result.Country;
  GlobalCountries->SelectCountry(result.Country);
  settings.PostalCode = result.PostalCode;
  settings.DownloadValue124 = result.PostalCode;
  ApplySettingsToServices();
  GlobalFileControl->ScanLineFiles();
  if (GlobalSysInfo) {
    const std::string sound = fs::path(GlobalSysInfo->SystemDirectory()).parent_path().string() + "/media/tada.wav";
    std::error_code error;
    if (!GlobalSysInfo->SystemDirectory().empty() && fs::is_regular_file(sound, error)) settings.ReminderSound = sound;
  }
  Log("write userfile");
  settings.SaveToFile();
  Log("wrote");
  Host.ShowStartWindow();
  BrowserDataSet->SelectColorSet(static_cast<std::uint8_t>(GlobalModifier->DefaultColorSet));
  settings.ColorSetId = static_cast<std::uint8_t>(GlobalModifier->DefaultColorSet);
  Done();
}

}  // namespace

void CopyBrandBannerPicture() {
  const TBrandpack& brand = *GlobalBrandpack;
  if (!brand.BannerPicture || !GlobalCommEngine) return;
  GlobalCommEngine->DefaultPicture = std::make_unique<TExtPicture>();
  GlobalCommEngine->DefaultPicture->Assign(*brand.BannerPicture);
}

void HandOutChannels() {
  GlobalVDSocket->SetChannelMap(GlobalChannelSetup->GetChannels());
  std::vector<const TChannel*> channels;
  for (int i = 0; i < GlobalChannelSetup->GetChannelCount(); ++i) channels.push_back(GlobalChannelSetup->GetChannel(i));
  GlobalRecorders->AssignChannels(channels);
  if (GlobalRemindScanner) GlobalRemindScanner->SetChannelSetup(GlobalChannelSetup.get());
}

namespace {

void InitChannelGroups() {
  GlobalChannelSetup->LoadGroups(GlobalSettings->ChannelGroupLines);
  if (const auto groups = GlobalModifier->GetChannelGroups()) {
    std::vector<std::string> lines;
    GlobalChannelSetup->SaveGroups(lines);
    lines.insert(lines.end(), groups->begin(), groups->end());
    GlobalChannelSetup->LoadGroups(lines);
  }
}

void InitGenres() {
  TGenres& genres = *GlobalGenres;
  genres.BeginUpdate();
  genres.OnGetText = [](std::int32_t Id, std::string& Text) { Text = LanguageText(Id); };
  genres.BuildGenreTable();
  genres.SetSelection(GlobalSettings->GenreSelectionText);
  genres.EndUpdate();
}

void LoadRecorderInterfaces(IStartHost& Host) {
  TRecorders& recorders = *GlobalRecorders;
  GlobalVDSocket->RegisterClient(&recorders.BroadcastData);
  recorders.RegistryKey = GlobalRegistryKey;
  recorders.RecordersIniPath = Folder(GlobalPaths.UserFolder) + "recorders.ini";
  recorders.InterfacesFolder = GlobalPaths.InterfaceFolder;
  recorders.UserFolder = GlobalPaths.UserFolder;
  recorders.DebugSwitch = DebugMode;
  recorders.ProgramVersion = GlobalVersionInfo.Text;
  recorders.DefaultRecorderId = GlobalModifier->DefaultRecorderId;
  recorders.OnlineServiceWithheld = GlobalBrandpack->NoOnlineRecorder != 0;
  recorders.SetStatusPrefix(LanguageText(RecorderStatusPrefix));
  recorders.LoadInterfaces(Host.Handle());
}

TRemindbarServices RemindbarServices() {
  TRemindbarServices services;
  services.Settings = GlobalSettings.get();
  services.Channels = GlobalChannelSetup.get();
  services.Remarks = GlobalRemarks.get();
  services.Recorders = GlobalRecorders.get();
  services.Planner = GlobalRemindScanner.get();
  services.StartWindow = StartWindowHandle;
  services.MainWindowExists = [] { return MainWindowHandle != 0; };
  services.Speak = [](const std::string& Text) {
    if (GlobalSpeech) GlobalSpeech->Say(Text);
  };
  services.ShowDetail = [](const TTVDat& Cast) {
    TfrmDetail& detail = MadeDetailWindow(ViewServicesFromGlobals());
    detail.SetStayInFront();
    detail.ShowDatFrom(&Cast, {});
  };
  services.ProductTitle = GlobalModifier->ProductTitle;
  services.ShowHelp = GlobalModifier->FeatureHelp != 0;
  services.MediaCentre = GlobalModifier->FeatureKeepRemindForGames != 0;
  services.RegistryKey = GlobalRegistryKey;
  return services;
}

void ConfigureRemindScanner() {
  GlobalRemarks->OnChanged = [](std::uint16_t ChangeSet) {
    if (GlobalRemindScanner) GlobalRemindScanner->RemarksChanged(ChangeSet);
  };
  TRemindScanner& scanner = *GlobalRemindScanner;
  const TUser& settings = *GlobalSettings;
  scanner.SetRemindLeadTime(settings.GetLeadTime());
  scanner.SetRemindAgain(settings.RemindAgain);
  scanner.SetDeleteOldReminders(settings.RemindDeleteOld);
  scanner.SetChannelSetup(GlobalChannelSetup.get());
  scanner.SetNotifyWindow(RemindBarWindow ? RemindBarWindow->Handle() : 0);
  // The recorder page's two values are the minutes added to a planned recording's start and end.
  scanner.SetRecordMargins(settings.RecorderValue1, settings.RecorderValue2);
  scanner.SetMaxDueFromScreenHeight(GlobalSysInfo ? GlobalSysInfo->ScreenResolutionY() : 0);
  scanner.SetDebugMode(DebugMode);
  scanner.AddDelay(3000);
}

void Finish(IStartHost& Host) {
  Host.StartHeartbeat();
  GlobalRecorders->StartTaskThread();
  if (Terminating) return;
  switch (ComputeStartMode()) {
    case smMainWindow:
      PostMessage(Host.Handle(), WM_QV_SHOWMAINWINDOW, mwrStartModeWindow, 0);
      break;
    case smMainWindowAndTray:
      SendMessage(Host.Handle(), WM_QV_TRAYICONSTATE, 1, 0);
      PostMessage(Host.Handle(), WM_QV_SHOWMAINWINDOW, mwrStartModeTray, 0);
      break;
    case smTray:
      SendMessage(Host.Handle(), WM_QV_TRAYICONSTATE, 1, 0);
      Host.WaitInTray();
      break;
  }
}

}  // namespace

// A proxy switched off leaves nothing of its own with the queue, its password least of all. Its
// direct port stays empty, the scheme's own (80 for http), so https addresses keep 443.
void TakeProxySettings(const TUser& Settings, TDownloader& Downloader) {
  const bool on = Settings.ProxyEnabled;
  Downloader.StandardPort = on ? Settings.ProxyPortText : std::string();
  Downloader.ProxyHost = on ? Settings.ProxyHost : std::string();
  Downloader.ProxyPort = on ? Settings.ProxyKindText : std::string();
  Downloader.ProxyUser = on ? Settings.ProxyUser : std::string();
  Downloader.ProxyPassword = on ? Settings.ProxyPassword : std::string();
  Downloader.UseProxy = on;
}

TStartMode ComputeStartMode() {
  if (StartInTray) return smTray;
  const std::uint8_t trayMode = GlobalSettings ? GlobalSettings->StandbyMode : 0;
  return trayMode == 1 || trayMode == 2 ? smMainWindowAndTray : smMainWindow;
}

void RunLoadingSteps(IStartHost& Host) {
  Host.ShowProgress(5, "...");
  Host.ShowProgress(2, "...");

  Log("init Countries");
  GlobalCountries->BuildCountryTable();
  Done();

  Log("init Languages");
  Host.ShowProgress(6, "....");
  InitLanguages();
  Done();
  if (Terminating) return;

  Log("init Skins");
  Host.ShowProgress(7, LanguageText(114070001));
  SearchSkinFiles();
  Host.ShowStepMark(TStepMark::Skin);
  if (Terminating) return;

  Log("verify data sources");
  Host.ShowProgress(12, LanguageText(114070002));
  VerifyDataSources();
  Done();
  if (Terminating) return;

  Log("init brand");
  InitBrand();
  Done();

  Host.ShowProgress(15, LanguageText(114070003));
  CheckInstallation();
  if (Terminating) return;

  Host.ShowProgress(21, LanguageText(114070005));
  LoadChannelTables(Host);
  if (Terminating) return;

  Host.ShowProgress(25, LanguageText(114070006));
  LoadSettings();
  if (Terminating) return;

  Host.ShowProgress(28, LanguageText(114070007));
  InitSpeech();
  if (Terminating) return;

  Log("init vds");
  GlobalVDSocket->SetDataFolder(GlobalFileControl->DataFolder);
  GlobalVDSocket->Activate();
  Done();

  Host.ShowProgress(30, LanguageText(114070010));
  LoadRemarksAtStart(*GlobalRemarks);
  Done();
  Host.ShowStepMark(TStepMark::Favorites);

  if (IsFirstStart()) RunFirstStart(Host);
  if (Terminating) return;

  Log("init tvchannel groups");
  Host.ShowProgress(34, LanguageText(114070008));
  InitChannelGroups();
  Done();
  if (!WriteChannelIdList(GlobalChannelSetup.get(), false)) WriteLog(LogError, "write file kanum.txt failed");

  Log("init genres");
  Host.ShowProgress(37, LanguageText(114070009));
  InitGenres();
  Done();

  Log("loading recorder interfaces");
  Host.ShowProgress(40, LanguageText(114070011));
  LoadRecorderInterfaces(Host);
  Done();

  Log("initiating active recorders");
  GlobalRecorders->ActivateRecorders();
  GlobalRecorders->PostponeTasks(2000);
  Host.ShowStepMark(TStepMark::Recorders);
  Done();

  if (!LoadSkinWithFallback(GlobalSettings->SkinFileName, false)) {
    Fatal("was not able to load any valid skinfile, reinstall.");
    return;
  }
  GlobalSettings->SkinFileName = fs::path(GlobalSkin->FileName).filename().string();

  Log("loading remindbar");
  RemindBarWindow = std::make_unique<TfrmRemindbar>(RemindbarServices());
  Done();

  Log("loading extensions");
  GlobalExtensions->FileName = Folder(GlobalPaths.TVOther) + "Extensions.xml";
  GlobalExtensions->Load();
  Done();

  Log("loading remind scanner");
  ConfigureRemindScanner();
  Done();

  Log("gaining available network connections");
  GlobalSpreadKompo->ConnManager.Disabled = !GlobalSettings->DialUpConnection;
  Done();

  Finish(Host);
}

void ReloadBrandAndChannels() {
  GlobalFileControl->ScanBrandPackFiles();
  LoadBrandPack();
  ReadChannelFiles();
  InitChannelGroups();
}

void RunStartSequence(IStartHost& Host) {
  CreateGlobalServices(Host);
  WireGlobalServices(Host);
  RunLoadingSteps(Host);
}

}  // namespace qv
