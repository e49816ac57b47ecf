#pragma once
// A profile of its own for one test: the user's, the public and the program folder and the
// registry all below a temporary folder, the product's names set, and message boxes answered
// by a fake that records them.
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/files/global_paths.h"
#include "foundation/support/log.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/message_box.h"

namespace qv {

class TProfileEnvironment {
public:
  TProfileEnvironment() : messageBoxes_(messageBox) {
    env_.Set("QUORVANE_APPDATA", AppData());
    env_.Set("QUORVANE_PUBLIC_DATA", Public());
    env_.Set("QUORVANE_PROGRAM_DIR", Program());
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    std::filesystem::create_directories(Program());
    GlobalProductName = "Quorvane";
    GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
  }
  ~TProfileEnvironment() {
    SetLogFileName("");
    GlobalPaths = TDirs();
  }
  TProfileEnvironment(const TProfileEnvironment&) = delete;
  TProfileEnvironment& operator=(const TProfileEnvironment&) = delete;

  std::string Root() const { return folder_.Path(); }
  std::string AppData() const { return folder_.Path() + "/appdata"; }
  std::string Public() const { return folder_.Path() + "/public"; }
  std::string Program() const { return folder_.Path() + "/program"; }
  std::string DataRoot() const { return Public() + "/Quorvane"; }
  std::string UserFolder() const { return AppData() + "/Quorvane"; }

  static void WriteFile(const std::string& path, const std::string& text = "x") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  TFakeMessageBox messageBox;

private:
  TempFolder folder_;
  ScopedEnvironment env_;
  ScopedService<TMessageBox> messageBoxes_;
};

}  // namespace qv
