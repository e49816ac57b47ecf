// Highlight cards: the best scores first, in rows whose cards get smaller from row to row
// (465 x 300, 310 x 260, 260 x 220, then 260 x 170); after seven rows no card is placed.
#include "grid/layouts/layout_metrics.h"
#include "grid/layouts/page_layouts.h"

#include <algorithm>
#include <array>

namespace qv {
namespace {

constexpr int Gap = 5;
constexpr int LastRank = 6;

struct TCardRow {
  int width, height;
  int rowEndMargin;  // the row ends when the next card's x exceeds the grid's width less this
};

constexpr std::array<TCardRow, 4> CardRows{{{465, 300, 300}, {310, 260, 200}, {260, 220, 200}, {260, 170, 200}}};

const TCardRow& RowOfRank(int rank) { return CardRows[std::min<std::size_t>(rank, CardRows.size() - 1)]; }

}  // namespace

void HighlightLayout(TTVBrowser& grid) {
  int x = Gap, y = Gap, rank = 0, right = 0, bottom = 0;
  for (int score = 255; score >= 1 && rank <= LastRank; --score) {
    for (const auto& cell : grid.Cells()) {
      if (cell->Score != score || !cell->Dat || rank > LastRank) continue;
      const TCardRow& card = RowOfRank(rank);
      const TRect bounds{x, y, x + card.width, y + card.height};
      PlaceCell(*cell, bounds, NewTile(grid, bounds));
      right = std::max(right, bounds.Right + 4);
      bottom = std::max(bottom, bounds.Bottom + 4);
      x += card.width + Gap;
      if (x > grid.width() - card.rowEndMargin) {
        x = Gap;
        y += card.height + Gap;
        ++rank;
      }
    }
  }
  grid.SetScrollRanges(right, bottom);
  grid.SoftScrollTo(0, 0);
}

}  // namespace qv
