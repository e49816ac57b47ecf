#pragma once
// The label texts a host gives the grid for its painters (attribute icons, headings).
#include <string>

namespace qv {

struct TGridLabels {
  std::string TextHDTV, TextSzn, TextDolby, TextZweikanalton, TextStereo, TextUTitel, TextLive, TextSW;
  std::string TextSearchRes, TextFavToday, TextNow, TextTops;
};

}  // namespace qv
