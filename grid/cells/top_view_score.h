#pragma once
// How the top view picks the day's highlights: a score from the start time, picture, ratings
// and the user's favourites, one cell per title, and the best thirty kept.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "grid/cells/cell_list.h"
#include "grid/cells/cell_probe.h"

namespace qv {

constexpr int TopViewMaxCells = 30;

// The highlight score of a broadcast the top view shows; 0 when nothing speaks for it or its
// overall rating is 1. ExtraScore (mode 1) may add 2 to 8.
std::uint8_t TopViewScore(const TTVDat& Dat, const TCellProbe& ExtraScore, bool IsFavorite);

// The titles already picked; a title met again (letter case of ASCII ignored) is a repeat.
class TTopViewTitles {
public:
  // True when the title is new; it is then remembered.
  bool Add(const std::string& Title);

private:
  std::unordered_set<std::string> titles_;
};

// Keeps the Limit best-scored cells shown: higher scores first, equal scores in list order.
void KeepBestCells(TCellList& Cells, int Limit);

}  // namespace qv
