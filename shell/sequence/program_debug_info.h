#pragma once
// What the debug window of a "-debug" start shows, read from the program's service cells.
#include "shell/smallwin/frm_debug.h"

namespace qv {

class TProgramDebugInfo : public TDebugInfoSource {
public:
  HWND MainWindowHandle() override;
  HWND StartWindowHandle() override;
  double TotalUsageTime() override;
  double SessionUsageTime() override;
  std::string CacheStateText() override;
  int QueuedRecorderTasks() override;
  bool MainWindowExists() override;
  void ParseColorSet(const std::string& line) override;
  std::string ActiveColorSetText() override;
};

}  // namespace qv
