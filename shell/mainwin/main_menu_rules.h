#pragma once
// Which entries of the main window's grid menu show or are enabled, from what the grid, the
// recorders, the edition and the brand pack say at the moment the menu pops up. Plain rules,
// no window.
#include <cstdint>
#include <string>

namespace qv {

struct TBrowserMenuInput {
  bool RecorderActive = false;     // a recorder is active
  bool CastHasRecording = false;   // the active broadcast has a planned recording
  bool RecorderSwitches = false;   // a recorder can switch channels
  int Marked = 0;                  // marked broadcasts of the grid
  bool ShowCopy = true;
  bool ShowTitleSearch = true;
  bool ShowGenres = true;
  bool ShowHelp = true;
  bool ShowOptions = true;
  // The brand pack's search addresses are not empty.
  bool FilmDbSearch = false;
  bool WebSearch = false;
  bool GermanFilmDbSearch = false;
};

struct TBrowserMenuState {
  bool RecAdd = false;
  bool RecDel = false;
  bool SwitchChannel = false;
  bool UnsignAll = false;
  bool SignedEnabled = false;
  bool SignRecordings = false;
  bool Copy = false;
  bool SearchIMDb = false;
  bool SearchGoogle = false;
  bool SearchOFDB = false;
  bool ShowGenres = false;
  bool Help = false;
  bool Options = false;
};

TBrowserMenuState BrowserMenuState(const TBrowserMenuInput& Input);

// The unmark-all entry: "3 " and the many-text for three, the one-text alone for one.
std::string UnsignAllCaption(int Marked, const std::string& One, const std::string& Many);

}  // namespace qv
