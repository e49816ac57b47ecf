#pragma once
// The banner engine (GlobalCommEngine) until its own lands: its default picture, the banner
// sources a download brings and the switches of the news and the full-size page.
#include <memory>
#include <string>
#include <vector>

#include "foundation/graphics/ext_picture.h"

namespace qv::standin {

class TCommEngine {
public:
  std::unique_ptr<TExtPicture> DefaultPicture;
  std::vector<std::string> NewSources;
  std::vector<std::string> Sources;
  bool NewsEnabled = false;
  // The full-size banner page of the main window.
  bool FullsizeEnabled = false;
  // Banners are shown at all; the last sources brought a new full-size page or new news.
  bool ShowAll = false;
  bool FullsizeChanged = false;
  bool NewsChanged = false;

  void ApplyNewSources() {
    Sources = NewSources;
    NewSources.clear();
  }
  void SetNewsEnabled(bool Value) { NewsEnabled = Value; }
  void SetFullsizeEnabled(bool Value) { FullsizeEnabled = Value; }
};

}  // namespace qv::standin
