#pragma once
// TRecorderMagix, the recorder kind "rct_magix2005" (ID 6): plans and deletes recordings in the
// video-editing suite's TV recorder. That program names its interface-definition file, written in
// an older form of the script language, in the machine registry; every call reads the file,
// expands the command lines of the call and starts their programs. No enumeration, reminders
// or channel switching.
#include <cstdint>
#include <string>

#include "recording/recorders/recorder.h"
#include "recording/scripts/script_expansion.h"

namespace qv {

class TRecorderMagix : public TRecorder {
public:
  // Under HKEY_LOCAL_MACHINE.
  static constexpr char RegistryKey[] = "SOFTWARE\\Magix\\Common\\VideoRecorder\\";
  static constexpr char RegistryValue[] = "QuorvaneScript";

  TRecorderMagix();

  // Forgets the file; the settings are not written (the kind keeps none).
  void Shutdown() override;
  std::int32_t Initialize() override;
  std::int32_t DeleteRecord(TSIFI& Item) override;
  std::int32_t AddRecord(TSIFI& Item) override;
  // The setup window: 0 when it was closed with OK, else 2.
  std::int32_t ShowSetup() override;

  TScriptExpansion ExpandScript(TSIFI& Item, const std::string& File, std::int32_t DurationMinutes,
                                bool RecordCall);
  // The interface-definition file; empty until an initialisation found it.
  std::string ScriptPath() const;

private:
  std::int32_t RunCall(TSIFI& Item, bool RecordCall);

  std::string scriptPath_;  // under the shared-lists lock: the setup window reads it
};

}  // namespace qv
