#pragma once
// What the banner source list says: the places' files and links, the root addresses and the
// validity of the section being read. The list is key=value text in sections; a section
// counts only for the editions its "modifier" line names and only from its "date" for its
// "valid" days. Later entries overwrite earlier ones, root addresses add up.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/graphics/color.h"
#include "platform/core/clock.h"

namespace qv {

struct TBannerSources {
  std::vector<std::string> RootUrls;
  std::string PlaceFile;
  TColor PlaceColor = clNone;
  std::string Banner1File, Banner1Url, Banner2File, Banner2Url;
  std::string FullsizeFile, NewsFile;
  TDateTime ValidFrom = 0, ValidTo = 0;
  bool HasNews = false, HasBannerPlace = false, HasFullsize = false, Banner1IsFlash = false;

  // Clears every field, then reads the lines as the edition of editionKind (0 standard, 2
  // media-centre) at the local time now. A line that does not parse is skipped.
  void ParseLines(const std::vector<std::string>& lines, int editionKind, TDateTime now);

private:
  void ParseLine(const std::string& line, int editionKind, TDateTime now, bool& active);
};

// "d.m.yyyy" (a two-digit year is of this century); false for anything else.
bool ParseGermanDate(const std::string& text, TDateTime& date);

}  // namespace qv
