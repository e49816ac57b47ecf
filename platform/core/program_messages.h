#pragma once
// The program's own window messages and the names of its registered messages. WM_USER+27 and
// WM_USER+33 are unused.
#include <cstdint>
#include <string>

#include "platform/core/messages.h"

namespace qv {

constexpr UINT WM_QV_STARTSEQUENCE = WM_USER + 1;
constexpr UINT WM_QV_SHOWMAINWINDOW = WM_USER + 2;
constexpr UINT WM_QV_REFRESHMAIN = WM_USER + 3;
constexpr UINT WM_QV_STARTPROGRESS = WM_USER + 4;
constexpr UINT WM_QV_INSTANCECOMMAND = WM_USER + 5;
constexpr UINT WM_QV_TRAYICON = WM_USER + 6;
constexpr UINT WM_QV_MAINCLOSED = WM_USER + 7;
constexpr UINT WM_QV_WRITEAUTORUN = WM_USER + 8;
constexpr UINT WM_QV_DOWNLOADCLOSING = WM_USER + 9;
constexpr UINT WM_QV_HANGUP = WM_USER + 10;
constexpr UINT WM_QV_ALARMSTATE = WM_USER + 11;
constexpr UINT WM_QV_DIALING = WM_USER + 12;
constexpr UINT WM_QV_GENRESCHANGED = WM_USER + 13;
constexpr UINT WM_QV_RECORDEREVENT = WM_USER + 14;
constexpr UINT WM_QV_DATALOADING = WM_USER + 15;
constexpr UINT WM_QV_TRANSFERFINISHED = WM_USER + 16;
constexpr UINT WM_QV_STARTDOWNLOAD = WM_USER + 17;
constexpr UINT WM_QV_SKINCHANGED = WM_USER + 18;
constexpr UINT WM_QV_TRAYICONSTATE = WM_USER + 19;
constexpr UINT WM_QV_CHANNELSETUP = WM_USER + 20;
constexpr UINT WM_QV_MAINCREATED = WM_USER + 21;
constexpr UINT WM_QV_REMINDERSDUE = WM_USER + 22;
constexpr UINT WM_QV_REMINDERSCHANGED = WM_USER + 23;
constexpr UINT WM_QV_RECORDINGSCHANGED = WM_USER + 24;
constexpr UINT WM_QV_FAVORITESCHANGED = WM_USER + 25;
constexpr UINT WM_QV_RECCHANNELBYID = WM_USER + 26;
constexpr UINT WM_QV_STARTCOMMAND = WM_USER + 28;
constexpr UINT WM_QV_LANGUAGECHANGED = WM_USER + 29;
constexpr UINT WM_QV_SCRIPTPAGE = WM_USER + 30;
constexpr UINT WM_QV_RECORDERSCHANGED = WM_USER + 31;
constexpr UINT WM_QV_RECORDERCALLBACK = WM_USER + 32;
constexpr UINT WM_QV_RECCHANNELBYPOS = WM_USER + 34;
constexpr UINT WM_QV_SEARCHENABLE = WM_USER + 35;
constexpr UINT WM_QV_LOGOSCHANGED = WM_USER + 36;
constexpr UINT WM_QV_TVDCHANGED = WM_USER + 1000;
constexpr UINT WM_QV_TVDCLEARED = WM_USER + 1001;
constexpr UINT WM_QV_FILESCHANGED = WM_USER + 1002;
constexpr UINT WM_QV_TVDMARKED = WM_USER + 1003;
constexpr UINT WM_QV_SETTINGSCHANGED = WM_USER + 1004;

// Parameters that stand for "not used" or "every": the all-ones value.
constexpr WPARAM AllOnesWParam = ~WPARAM{0};
constexpr LPARAM AllOnesLParam = -1;

// A message between programs that carries bytes (dwData, then the bytes), as an outside
// recorder program answers. In process the lParam points at a TCopyData.
constexpr UINT WM_COPYDATA = 0x004A;

// WM_QV_INSTANCECOMMAND's wParam: what a second start asks the running instance to do.
enum TInstanceCommand : WPARAM { icNormalStart = 1, icRemove = 2, icStop = 3 };

// WM_QV_SHOWMAINWINDOW's wParam: who asks for the main window (not evaluated by the receiver).
enum TMainWindowRequester : WPARAM {
  mwrStartModeTray = 1,
  mwrStartModeWindow = 2,
  mwrTrayDoubleClick = 3,
  mwrTrayMenuOpen = 4,
  mwrSecondInstance = 5,
  mwrRemindBar = 6,
  mwrRecorder = 7,
};

// WM_QV_STARTCOMMAND's wParam; the lParam is the command's argument.
enum TStartCommand : WPARAM {
  scGenreWindow = 1,        // argument: a TGenreWindowRequest
  scDownloadSign = 2,       // argument 0
  scRemindBarToFront = 3,   // argument 0
  scApplicationWindows = 4, // argument 0 minimise the application, 1 normalise top-most windows
  scWaitWindow = 5,         // argument 1 on, 0 off
  scNewVersionNotice = 6,   // argument 1 on, 0 off
};
enum TGenreWindowRequest : LPARAM { gwrClose = 0, gwrOpen = 1, gwrToggle = 2, gwrHide = 3 };

// WM_QV_RECORDEREVENT's wParam; the lParam is the recorder ID.
enum TRecorderEvent : WPARAM { reApplyItems = 4, reSynchronise = 5, reInitialisePass = 1005 };

// WM_QV_RECORDERSCHANGED's lParam (wParam 0 or the recorder ID).
enum TRecordersChange : LPARAM {
  rcChanged = 1,
  rcFinalising = 2,
  rcTVCardInitialised = 4,
  rcTVCardShutDown = 5,
};

// WM_QV_SKINCHANGED's wParam.
enum TSkinChange : WPARAM { skcReloadRequest = 0, skcApplied = 1 };

// The bytes of a WM_COPYDATA, copied from the sender: its buffer lives only for the call.
struct TCopyData {
  std::uintptr_t dwData = 0;
  std::string bytes;
};

// Names for RegisterWindowMessage.
inline constexpr char TaskbarCreatedMessageName[] = "TaskbarCreated";
inline constexpr char ChannelSelectMessageName[] = "QuorvaneChannelSelect";
inline constexpr char RemindDoneMessageName[] = "QuorvaneRemindDone";
inline constexpr char ShowCastInfoMessageName[] = "QuorvaneShowCastInfo";

}  // namespace qv
