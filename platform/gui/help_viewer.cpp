/*
 * Turns a help file name and a command into the path of one HTML page and hands that path to the
 * shell.
 */
#include "platform/gui/help_viewer.h"

#include <filesystem>

#include "platform/gui/shell_open.h"

namespace qv {
namespace {

constexpr char TopicSeparator[] = "::/";
constexpr char ContentsPage[] = "index.htm";

class TBrowserHelpViewer : public THelpViewer {
public:
  bool Show(const std::string& fileName, unsigned command) override {
    // ShellOpen answers with a number as the platform's call does: above 32 means the page was
    // opened.
    return ShellOpen(HtmlHelpPage(fileName, command)) > 32;
  }
};

}  // namespace

std::string HtmlHelpPage(const std::string& fileName, unsigned command) {
  const std::size_t separator = fileName.find(TopicSeparator);
  const std::filesystem::path helpFile = fileName.substr(0, separator);
  // "/opt/guide.chm::/intro.htm" with command 0 gives "/opt/guide/intro.htm"; with command 1, or
  // without a separator, it gives "/opt/guide/index.htm".
  const std::string topic = separator == std::string::npos || command != HH_DISPLAY_TOPIC
                                ? ContentsPage
                                : fileName.substr(separator + std::string(TopicSeparator).size());
  std::filesystem::path folder = helpFile;
  folder.replace_extension();
  return (folder / topic).string();
}

THelpViewer& THelpViewer::Default() {
  static TBrowserHelpViewer viewer;
  return viewer;
}

}  // namespace qv
