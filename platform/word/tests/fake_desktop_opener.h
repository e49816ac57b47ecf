#pragma once
// The desktop's opener replaced for a test: an "xdg-open" first on PATH that notes the file it is
// asked to open, and the temporary folder and registry root pointed into the test's folder.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/tests/scoped_environment.h"

namespace qv::test {

class FakeDesktopOpener {
public:
  explicit FakeDesktopOpener(const std::string& Folder) : opened_(Folder + "/opened.txt") {
    const std::string bin = Folder + "/bin";
    std::filesystem::create_directory(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_ << "'\n";
    chmod((bin + "/xdg-open").c_str(), 0755);
    env_.Set("PATH", bin + ":" + std::getenv("PATH"));
    env_.Set("QUORVANE_TEMP", Folder);
    env_.Set("QUORVANE_REGISTRY_ROOT", Folder + "/registry");
  }

  // The first file opened, empty while none was.
  std::string Opened() const {
    std::string file;
    std::ifstream in(opened_);
    std::getline(in, file);
    return file;
  }

private:
  std::string opened_;
  ScopedEnvironment env_;
};

}  // namespace qv::test
