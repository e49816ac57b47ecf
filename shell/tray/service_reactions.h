#pragma once
// The start window's reactions on behalf of the services it owns: a channel set-up that is
// about to change or changed, new data files, a skin reload request, a new language.
#include "platform/core/messages.h"

#include <cstdint>
#include <string>

namespace qv {

class TLanguage;
class TModifier;
class TStartTray;

class TServiceReactionHost {
public:
  virtual ~TServiceReactionHost() = default;
  // The channel set-up is about to change: the planner pauses, the recorder tasks wait.
  virtual void PausePlanner() = 0;
  virtual void PostponeRecorderTasks(int milliseconds) = 0;
  // It changed: the planner, the day-file cache and the recorder manager take it.
  virtual void HandOutChannelSetup() = 0;
  // The inventory rescans the data folders.
  virtual void RescanDataFolders() = 0;
  // LoadSkinWithFallback with the settings' skin file name.
  virtual void ReloadSkin(bool applyColorSet) = 0;
  // Null while they do not exist.
  virtual const TLanguage* Language() = 0;
  virtual TModifier* Edition() = 0;
  virtual TStartTray* Tray() = 0;
  // The recorder manager's status prefix; nothing without a recorder manager.
  virtual void SetRecorderStatusPrefix(const std::string& prefix) = 0;
};

// WM_QV_CHANNELSETUP, WM_QV_FILESCHANGED, WM_QV_SKINCHANGED and WM_QV_LANGUAGECHANGED; false for
// any other message.
bool HandleServiceMessage(UINT msg, WPARAM wParam, LPARAM lParam, TServiceReactionHost& host);

}  // namespace qv
