#pragma once
// The viewer of the program's help file. Commands as the program passes them: 0 shows a topic
// (the file name followed by "::/" and the page), 1 the file's table of contents. The help is
// read in its HTML form: the pages of "<folder>/<name>.chm" lie in the folder "<folder>/<name>",
// its contents page is "index.htm", and the user's browser shows them.
#include "platform/gui/service_slot.h"

#include <string>
#include <vector>

namespace qv {

constexpr unsigned HH_DISPLAY_TOPIC = 0;
constexpr unsigned HH_DISPLAY_TOC = 1;

class THelpViewer {
public:
  virtual ~THelpViewer() = default;
  // False when the help could not be shown.
  virtual bool Show(const std::string& fileName, unsigned command) = 0;
  // Opens the page of HtmlHelpPage with the user's program for HTML pages.
  static THelpViewer& Default();
};

// The HTML page that shows the topic or the contents of a help file.
std::string HtmlHelpPage(const std::string& fileName, unsigned command);

inline THelpViewer& HelpViewer() { return ScopedService<THelpViewer>::Current(); }

struct TFakeHelpViewer : THelpViewer {
  struct TRequest {
    std::string fileName;
    unsigned command = 0;
  };
  bool result = true;
  std::vector<TRequest> requests;
  bool Show(const std::string& fileName, unsigned command) override {
    requests.push_back({fileName, command});
    return result;
  }
};

}  // namespace qv
