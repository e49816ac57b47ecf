/*
 * Turns a kind name from an interface folder's settings into a new recorder object of the matching
 * class. The lookup walks one constant table that pairs each name with an ID and a small factory
 * function, so a further kind needs a factory and a table row. The caller owns the result and must
 * expect null.
 */
#include "recording/manager/recorder_kinds.h"

#include "platform/core/text.h"
#include "recording/davideo/recorder_gdata.h"
#include "recording/irdeox/recorder_irdeox.h"
#include "recording/onlinerec/recorder_save_tv.h"
#include "recording/outlook/recorder_outlook.h"
#include "recording/recorders/recorder_dll.h"
#include "recording/scripts/recorder_magix.h"
#include "recording/scripts/recorder_unknown.h"
#include "recording/tellmar/recorder_tellmar.h"
#include "recording/tvcard/recorder_wendrake.h"

namespace qv {
namespace {

// The factories share one signature so that the table can hold them as plain function pointers.
// Each hands back a fresh object as its base class.
std::unique_ptr<TRecorder> MakePluginRecorder() { return std::make_unique<TRecorderDLL>(); }
std::unique_ptr<TRecorder> MakeScriptRecorder() { return std::make_unique<TRecorderUnknown>(); }
std::unique_ptr<TRecorder> MakeVideoEditorRecorder() { return std::make_unique<TRecorderMagix>(); }
std::unique_ptr<TRecorder> MakeTvCardRecorder() { return std::make_unique<TRecorderWendrake>(); }
std::unique_ptr<TRecorder> MakeVideoServerRecorder() { return std::make_unique<TRecorderGData>(); }
std::unique_ptr<TRecorder> MakeCalendarRecorder() { return std::make_unique<TRecorderOutlook>(); }
std::unique_ptr<TRecorder> MakeVideoRecorderProgramRecorder() { return std::make_unique<TRecorderIRdeoVCR>(); }
std::unique_ptr<TRecorder> MakeMediaCentreRecorder() { return std::make_unique<TRecorderTellmar>(); }
std::unique_ptr<TRecorder> MakeOnlineServiceRecorder() { return std::make_unique<TRecorderSaveTV>(); }

struct TKind {
  const char* Name;
  std::int32_t FixedId;  // 0: the manager assigns one
  std::unique_ptr<TRecorder> (*Make)();
};

// Rows are tried from the top and the first match wins, so two names must differ in more than
// case.
constexpr TKind Kinds[] = {
    {"rct_script", 0, MakeScriptRecorder},
    {"rct_dll", 0, MakePluginRecorder},
    {"rct_wendrake", WendrakeRecorderId, MakeTvCardRecorder},
    {"rct_IRdeoX", IRdeoRecorderId, MakeVideoRecorderProgramRecorder},
    {"rct_outlook", OutlookRecorderId, MakeCalendarRecorder},
    {"rct_magix2005", 6, MakeVideoEditorRecorder},
    {"rct_tellmar", TellmarRecorderId, MakeMediaCentreRecorder},
    {"rct_davideo", GDataRecorderId, MakeVideoServerRecorder},
    {OnlineServiceKind, SaveTVRecorderId, MakeOnlineServiceRecorder},
};

}  // namespace

std::unique_ptr<TRecorder> CreateRecorderOfKind(const std::string& Kind, bool OnlineServiceWithheld) {
  for (const TKind& kind : Kinds) {
    if (!SameTextAscii(Kind, kind.Name)) continue;
    // Tested before Make runs, so a withheld recorder is not even constructed. The flag has no
    // effect on the other kinds.
    if (OnlineServiceWithheld && SameTextAscii(Kind, OnlineServiceKind)) return nullptr;
    std::unique_ptr<TRecorder> recorder = kind.Make();
    // Replaces whatever ID the constructor set. "RCT_Magix2005" matches its row despite the case
    // and leaves with ID 6, while "rct_dll" leaves with 0.
    recorder->RecorderID = kind.FixedId;
    return recorder;
  }
  return nullptr;
}

}  // namespace qv
