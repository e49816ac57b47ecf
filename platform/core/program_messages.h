#pragma once
// The program's own window messages and the names of its registered messages. WM_USER+27 and
// WM_USER+33 are unused.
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

// Names for RegisterWindowMessage.
inline constexpr char TaskbarCreatedMessageName[] = "TaskbarCreated";
inline constexpr char ChannelSelectMessageName[] = "QuorvaneChannelSelect";
inline constexpr char RemindDoneMessageName[] = "QuorvaneRemindDone";
inline constexpr char ShowCastInfoMessageName[] = "QuorvaneShowCastInfo";

}  // namespace qv
