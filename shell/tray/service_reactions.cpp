/*
 * Maps four service messages to calls on the host and reports whether the message was one of them.
 * True means recognised, even if the parameters led to no action.
 */
#include "shell/tray/service_reactions.h"

#include "foundation/support/language.h"
#include "platform/core/program_messages.h"
#include "shell/tray/edition_texts.h"
#include "shell/tray/start_tray.h"

namespace qv {
namespace {

constexpr int RecorderTaskDelayMs = 2000;
constexpr std::int32_t TextRecorderStatusPrefix = 114210080;

void LanguageChanged(TServiceReactionHost& host) {
  const TLanguage* language = host.Language();
  // Without a language nothing is updated; a missing edition or tray skips only its own part.
  if (!language) return;
  if (TModifier* edition = host.Edition()) ApplyEditionTexts(*language, *edition);
  host.SetRecorderStatusPrefix(language->GetText(TextRecorderStatusPrefix));
  if (TStartTray* tray = host.Tray()) tray->ApplyLanguage(*language);
}

}  // namespace

bool HandleServiceMessage(UINT msg, WPARAM wParam, LPARAM lParam, TServiceReactionHost& host) {
  switch (msg) {
    case WM_QV_CHANNELSETUP:
      // 0 comes before the change and 1 after it, so the planner is paused before the new set-up
      // is handed out.
      if (wParam == 0) {
        host.PausePlanner();
        host.PostponeRecorderTasks(RecorderTaskDelayMs);
      } else if (wParam == 1) {
        host.HandOutChannelSetup();
      }
      return true;
    case WM_QV_FILESCHANGED:
      host.RescanDataFolders();
      return true;
    case WM_QV_SKINCHANGED:
      // Other skin notices are accepted without a reload.
      if (wParam == skcReloadRequest) host.ReloadSkin(lParam == 1);
      return true;
    case WM_QV_LANGUAGECHANGED:
      LanguageChanged(host);
      return true;
    default:
      return false;
  }
}

}  // namespace qv
