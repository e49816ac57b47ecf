#pragma once
// The global service cells: one object each, created by the start sequence in a fixed order and
// freed by the shutdown in a fixed order. A cell is empty before its object exists and after it
// is gone, and every user tests it. GlobalModifier lives from the unit initialisation to its
// finalisation, longer than every other.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "download/editions/modifier.h"
#include "download/logos/logo_manager.h"
#include "download/weblinks/extensions.h"
#include "download/inventory/brandpack.h"
#include "download/inventory/file_control.h"
#include "download/queue/downloader.h"
#include "foundation/gui/frm_log_win.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/genres.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/settings/user.h"
#include "foundation/support/countries.h"
#include "foundation/support/language.h"
#include "foundation/support/sys_info.h"
#include "grid/colors/browser_data_set.h"
#include "recording/manager/recorders.h"
#include "recording/marks/remarks.h"
#include "recording/planner/remind_scanner.h"
#include "recording/remindbar/frm_remindbar.h"
#include "shell/banners/comm_engine.h"
#include "shell/speech/speech.h"
#include "shell/webactions/spread_kompo.h"
#include "ui/skin/skin_new.h"

namespace qv {

inline std::unique_ptr<TModifier> GlobalModifier;

inline std::unique_ptr<TMySysInfo> GlobalSysInfo;
inline std::unique_ptr<TSpreadKompo> GlobalSpreadKompo;
inline std::unique_ptr<TBrandpack> GlobalBrandpack;
inline std::unique_ptr<TVDSocket> GlobalVDSocket;
inline std::unique_ptr<TChSetup> GlobalChannelSetup;
inline std::unique_ptr<TUser> GlobalSettings;
inline std::unique_ptr<TFileControl> GlobalFileControl;
inline std::unique_ptr<TSkinNew> GlobalSkin;
inline std::unique_ptr<TSpeech> GlobalSpeech;
inline std::unique_ptr<TRemarks> GlobalRemarks;
inline std::unique_ptr<TRecorders> GlobalRecorders;
inline std::unique_ptr<TLanguage> GlobalLanguage;
inline std::unique_ptr<TCountries> GlobalCountries;
inline std::unique_ptr<TGenres> GlobalGenres;
inline std::unique_ptr<TTVBrowserDataSet> BrowserDataSet;
inline std::unique_ptr<TCommEngine> GlobalCommEngine;
inline std::unique_ptr<TLogoManager> GlobalLogoManager;
inline std::unique_ptr<TDownloader> GlobalDownloader;
inline std::unique_ptr<TExtensions> GlobalExtensions;
inline std::unique_ptr<TRemindScanner> GlobalRemindScanner;
inline std::unique_ptr<TfrmRemindbar> RemindBarWindow;
// The skin files the start found (file names in the skin folder).
inline std::unique_ptr<std::vector<std::string>> SkinFileList;
// The log window the registry value "LogWin" asks for.
inline std::unique_ptr<TfrmLogWin> LogWindowForm;

// Set once the start has read the settings: only then does the shutdown write them back, so
// that a start that ended early never puts defaults in place of the user's file.
inline bool GlobalSettingsLoaded = false;

// The start window's handle (0 before it exists and after it is gone) and the main window's.
inline HWND StartWindowHandle = 0;
inline HWND MainWindowHandle = 0;
inline TDateTime StartTime = 0;
inline std::uint64_t ProcessAffinityMask = 0;
// The numbers of the registered messages the program sends and receives.
inline UINT ChannelSelectMessage = 0;
inline UINT RemindDoneMessage = 0;
inline UINT ShowCastInfoMessage = 0;

}  // namespace qv
