/*
 * Turns the facts passed in into menu flags and keeps nothing, so a changed mark or recorder needs
 * a new call.
 */
#include "shell/mainwin/main_menu_rules.h"

namespace qv {

TBrowserMenuState BrowserMenuState(const TBrowserMenuInput& Input) {
  TBrowserMenuState s;
  s.RecAdd = Input.RecorderActive;
  s.RecDel = Input.RecorderActive && Input.CastHasRecording;
  s.SwitchChannel = Input.RecorderSwitches;
  s.UnsignAll = Input.Marked > 0;
  s.SignedEnabled = Input.Marked > 0;
  s.SignRecordings = Input.RecorderActive;
  s.Copy = Input.ShowCopy;
  // Each search entry needs both the common switch and its own address.
  s.SearchIMDb = Input.ShowTitleSearch && Input.FilmDbSearch;
  s.SearchGoogle = Input.ShowTitleSearch && Input.WebSearch;
  s.SearchOFDB = Input.ShowTitleSearch && Input.GermanFilmDbSearch;
  s.ShowGenres = Input.ShowGenres;
  s.Help = Input.ShowHelp;
  s.Options = Input.ShowOptions;
  return s;
}

std::string UnsignAllCaption(int Marked, const std::string& One, const std::string& Many) {
  // Only exactly 1 takes the text without a number; 0 gives "0 " and the many-text.
  return Marked == 1 ? One : std::to_string(Marked) + " " + Many;
}

}  // namespace qv
