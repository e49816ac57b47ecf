#pragma once
// What the main window uses of the program's services and of the edition: filled from the
// global service cells by the start window, by tests with only what they need. A service left
// empty is skipped.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/messages.h"
#include "ui/window/question_buttons.h"

namespace qv {

class TBrandpack;
class TChSetup;
class TCountries;
class TFileControl;
class TGenres;
class TLanguage;
class TModifier;
class TRecorders;
class TRemarks;
class TRemindScanner;
class TSkinNew;
class TSpeech;
class TTVBrowserDataSet;
class TUser;
class TVDSocket;
class TCommEngine;
class TExtensions;
class TLogoManager;

// The edition's switches the main window follows.
struct TMainFeatures {
  bool MediaCentre = false;    // the media-centre edition
  bool CompactLayout = false;  // no left column, no edge buttons
  bool CalendarMenus = true;
  bool ClockMenus = true;
  bool ShowOptions = true;
  bool ShowSearch = true;
  bool ShowPrintButton = true;
  bool ShowRemarks = true;
  bool ShowGenres = true;
  bool ShowBanners = true;
  bool ShowNews = true;  // the second banner switch
  bool ShowRecordTimeDialog = true;  // off: recordings are planned with the defaults
  bool ShowCopy = true;
  bool ShowTitleSearch = true;
  bool ShowHelp = true;
};
TMainFeatures MainFeaturesOf(const TModifier* Edition);

struct TMainServices {
  TUser* Settings = nullptr;
  TChSetup* Channels = nullptr;
  TVDSocket* Cache = nullptr;
  TRemarks* Remarks = nullptr;
  TRecorders* Recorders = nullptr;
  TGenres* Genres = nullptr;
  TTVBrowserDataSet* DataSet = nullptr;
  TLanguage* Language = nullptr;
  TSkinNew* Skin = nullptr;
  TModifier* Edition = nullptr;
  TBrandpack* Brandpack = nullptr;
  TCountries* Countries = nullptr;
  const TFileControl* Files = nullptr;  // the days with data, for the search window
  TLogoManager* Logos = nullptr;
  TCommEngine* Banners = nullptr;
  TRemindScanner* Planner = nullptr;
  TSpeech* Speech = nullptr;
  TExtensions* ChannelLinks = nullptr;  // the channels' web links of the channel menus
  HWND StartWindow = 0;
  bool DebugMode = false;
  TMainFeatures Features;
  // The start window's progress line while the window is built (StartProgressText and
  // WM_QV_STARTPROGRESS).
  std::function<void(int Percent, const std::string& Text)> ShowStartProgress;
  // The registered message posted to every top-level window ("QuorvaneChannelSelect").
  std::function<void(const std::string& Name, WPARAM WParam, LPARAM LParam)> Broadcast;
  // A question dialog (TfrmQuestion.Execute); the modal result.
  std::function<int(const std::string& Title, const std::string& Text, std::uint8_t DlgType, TMsgDlgButtons Buttons)>
      Ask;
  // The recorder manager's question about tasks it has not handed to its recorders yet; false
  // keeps the window open.
  std::function<bool()> ConfirmClose;
  // The download window: its run's state (-1 without a window) and its stop-and-close.
  std::function<int()> DownloadState;
  std::function<void()> CloseDownload;
  // The download queue takes its pause and proxy settings (after the options' OK).
  std::function<void()> TakeDownloadSettings;
  // The debug window's status line; empty without a debug window.
  std::function<void(const std::string& Text)> DebugStatus;
};

// Every service from its global cell, the edition's switches, the named broadcast on the session
// bus and the program's question dialog; the start window adds its own hooks.
TMainServices MainServicesFromGlobals();

}  // namespace qv
