#pragma once
// What the reminder bar uses of the program, handed in by the start sequence; the skin, the
// language, the help file, the main window and the multi-monitor rule come from the window
// services (ui/window/window_services.h).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/messages.h"

namespace qv {

class TChSetup;
class TRecorders;
class TRemarks;
class TRemindScanner;
class TTVDat;
class TUser;

struct TRemindbarServices {
  TUser* Settings = nullptr;           // GlobalSettings
  TChSetup* Channels = nullptr;        // GlobalChannelSetup
  TRemarks* Remarks = nullptr;         // GlobalRemarks
  TRecorders* Recorders = nullptr;     // GlobalRecorders
  TRemindScanner* Planner = nullptr;   // GlobalRemindScanner
  HWND StartWindow = 0;                // StartWindowHandle
  // Whether the main window exists (MainWindowHandle is not 0).
  std::function<bool()> MainWindowExists;
  // The speech output's Say; the bar decides whether to speak.
  std::function<void(const std::string& Text)> Speak;
  // Shows a broadcast in the detail window, kept in front.
  std::function<void(const TTVDat& Cast)> ShowDetail;
  std::string ProductTitle;            // the edition's
  bool ShowHelp = true;                // the edition shows help
  bool MediaCentre = false;            // the media-centre edition keeps no window for games
  std::string RegistryKey;             // GlobalRegistryKey, for "KeepRemindForGames"
};

}  // namespace qv
