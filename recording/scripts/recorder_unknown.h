#pragma once
// TRecorderUnknown, the recorder kind "rct_script": drives any recording program through a
// plain-text script. Each record, delete or reminder call reads the script, expands the command
// lines of that call and starts their programs. The script's path is the private setting
// "ScriptFile" (relative to the interface folder unless absolute); recorder.ini may name a
// setup program.
#include <cstdint>
#include <string>

#include "recording/recorders/recorder.h"
#include "recording/scripts/script_expansion.h"

namespace qv {

class TRecorderUnknown : public TRecorder {
public:
  TRecorderUnknown();

  std::int32_t Initialize() override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  std::int32_t AddRecord(TSIFI& Item) override;
  std::int32_t HandleRemindEvent(TSIFI& Item) override;
  bool CanHandleRemind() override { return true; }
  // Starts the setup program named in recorder.ini.
  std::int32_t ShowSetup() override;
  std::int32_t ReadPrivateSettings(TxmlParser& Document) override;
  std::int32_t WritePrivateSettings(TxmlParser& Document) override;

  // 0 when a call may run: initialised, no program waited for, the script still there.
  std::int32_t CheckReady();
  TScriptExpansion ExpandScript(const TSIFI& Item, const std::string& File, TScriptCall Call);

  // The full path of the script.
  std::string ScriptFile() const;
  void SetScriptFile(const std::string& Path);

private:
  std::int32_t RunCall(TSIFI& Item, TScriptCall Call, const std::string& Label);

  std::string scriptFile_;  // under the shared-lists lock: the dialogs read it on the main thread
};

}  // namespace qv
