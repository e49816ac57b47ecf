#include "shell/sequence/program_debug_info.h"

#include "grid/colors/browser_data_set.h"
#include "platform/core/threads.h"
#include "recording/manager/recorders.h"
#include "shell/sequence/window_cells.h"
#include "shell/services/global_services.h"

namespace qv {

HWND TProgramDebugInfo::MainWindowHandle() { return qv::MainWindowHandle; }
HWND TProgramDebugInfo::StartWindowHandle() { return qv::StartWindowHandle; }
double TProgramDebugInfo::TotalUsageTime() { return GlobalSettings ? GlobalSettings->GetTotalUsageTime() : -1; }
double TProgramDebugInfo::SessionUsageTime() { return GlobalSettings ? GlobalSettings->GetRunTime() : -1; }

std::string TProgramDebugInfo::CacheStateText() {
  std::string text;
  if (GlobalVDSocket) GlobalVDSocket->GetStatistics(text);
  return text;
}

int TProgramDebugInfo::QueuedRecorderTasks() {
  if (!GlobalRecorders) return 0;
  TCriticalSectionGuard guard(GlobalRecorders->TaskLock());
  return static_cast<int>(GlobalRecorders->TaskQueue().size());
}

bool TProgramDebugInfo::MainWindowExists() { return MainWindow != nullptr; }

void TProgramDebugInfo::ParseColorSet(const std::string& line) {
  if (BrowserDataSet) BrowserDataSet->ParseColorSet(line);
}

std::string TProgramDebugInfo::ActiveColorSetText() {
  std::string text;
  if (BrowserDataSet) BrowserDataSet->ColorSetToText("; ", text);
  return text;
}

}  // namespace qv
