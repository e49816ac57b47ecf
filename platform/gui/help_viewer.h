#pragma once
// The viewer of the program's help file. Commands as the program passes them: 0 shows a topic
// (the file name followed by "::/" and the page), 1 the file's table of contents.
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
  // Opens the help file (the part before "::/") with the user's program for it.
  static THelpViewer& Default();
};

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
