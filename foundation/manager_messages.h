#pragma once
// The messages that the data managers post or send to their registered windows (TCommonDB),
// with the numbers every window of the program relies on. Comments give sender, delivery and
// parameters.
#include "platform/core/messages.h"

namespace qv {

// TGenres, posted; 0, 0.
constexpr UINT WM_QV_GENRESCHANGED = WM_USER + 13;
// TVDSocket, posted; wParam 1 loading started, 0 loading done.
constexpr UINT WM_QV_DATALOADING = WM_USER + 15;
// TSkinNew.NotifySkinChanged, posted to every skinned window with 1, 0; the options window
// posts 0 to the start window to ask for a reload.
constexpr UINT WM_QV_SKINCHANGED = WM_USER + 18;
// TChSetup: wParam 0 sent (about to change), 1 posted (changed).
constexpr UINT WM_QV_CHANNELSETUP = WM_USER + 20;
// The user marks store, posted with a change mask in wParam.
constexpr UINT WM_QV_REMINDERSCHANGED = WM_USER + 23;
constexpr UINT WM_QV_RECORDINGSCHANGED = WM_USER + 24;
constexpr UINT WM_QV_FAVORITESCHANGED = WM_USER + 25;
// TLanguage, posted; new language id, previous language id.
constexpr UINT WM_QV_LANGUAGECHANGED = WM_USER + 29;
// TVD, posted; the TVD's view kind, -1.
constexpr UINT WM_QV_TVDCHANGED = WM_USER + 1000;
// TVD, sent; -1, -1.
constexpr UINT WM_QV_TVDCLEARED = WM_USER + 1001;
// TVDSocket, posted; 0, 0.
constexpr UINT WM_QV_FILESCHANGED = WM_USER + 1002;
// TVD, sent; the marked broadcast, -1.
constexpr UINT WM_QV_TVDMARKED = WM_USER + 1003;
// TUser, sent; -1, -1.
constexpr UINT WM_QV_SETTINGSCHANGED = WM_USER + 1004;

}  // namespace qv
