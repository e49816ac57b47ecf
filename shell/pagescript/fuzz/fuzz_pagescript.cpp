// Feeds arbitrary bytes to the page-script engine as a script of a brand pack, one line per
// line of input: the script is read into controls on a host, its pages slide in and out, and
// the brand pack's check judges it. Nothing may crash or overflow, however large the numbers.
#include <stdlib.h>

#include <QApplication>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/settings/page_script_limits.h"
#include "shell/pagescript/script_manager.h"

namespace {

constexpr int PagesShown = 3;

void Run(const std::vector<std::string>& lines) {
  qv::PageScriptFault(lines);
  QWidget host;
  host.resize(400, 300);
  qv::TScriptmanager engine(&host, 0);
  engine.Pause = [](int) {};
  engine.LoadScript(lines);
  // Each page shown slides the one before it out.
  for (int page = 0; page <= PagesShown && page < static_cast<int>(engine.ActivePages().size()); ++page)
    engine.ShowPage(page);
}

}  // namespace

// The font configuration keeps what it matched for each new font until the process ends; the
// leak checker is told so (the hook is read only by the sanitiser runtime).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "qv_fuzz_pagescript";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  Run(lines);
  return 0;
}
