#pragma once
// Reading what the fake recording program logged: the arguments of each of its runs, in the
// order the runs ended their lines.
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/tests/child_processes.h"

namespace qv {

using TFakerecRuns = std::vector<std::vector<std::string>>;

inline TFakerecRuns FakerecRuns(const std::string& Log) {
  TFakerecRuns runs(1);
  std::istringstream lines(TextSoFar(Log));
  for (std::string line; std::getline(lines, line);) {
    if (line == "--") {
      runs.emplace_back();
    } else if (line.starts_with("arg ")) {
      runs.back().push_back(line.substr(4));
    }
  }
  // The last entry is the run not yet ended.
  runs.pop_back();
  return runs;
}

}  // namespace qv
