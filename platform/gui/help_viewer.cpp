#include "platform/gui/help_viewer.h"

#include "platform/gui/shell_open.h"

namespace qv {
namespace {

class TShellHelpViewer : public THelpViewer {
public:
  bool Show(const std::string& fileName, unsigned) override {
    return ShellOpen(fileName.substr(0, fileName.find("::/"))) > 32;
  }
};

}  // namespace

THelpViewer& THelpViewer::Default() {
  static TShellHelpViewer viewer;
  return viewer;
}

}  // namespace qv
