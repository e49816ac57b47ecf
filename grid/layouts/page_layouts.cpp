#include "grid/layouts/page_layouts.h"

#include "grid/daylines/day_line_painter.h"
#include "grid/tiles/tile_layer.h"

namespace qv {

void LayOutPage(TTVBrowser& grid, const TCellDrawer& drawer) {
  // The tiles the cells named are gone; a cell this layout does not place must not be drawn
  // into a new tile that happens to take an old one's place.
  for (const auto& cell : grid.Cells()) cell->Tile = nullptr;
  switch (grid.PageStyle()) {
    case TPageStyle::psSummary: grid.OrderSynchron() ? SynchronousLayout(grid) : DayPartLayout(grid); break;
    case TPageStyle::psDetail: DetailLayout(grid, drawer); break;
    case TPageStyle::psFavor: DaysLayout(grid, drawer); break;
    case TPageStyle::psSearch: ListLayout(grid); break;
    case TPageStyle::psSingle: SingleLayout(grid, drawer); break;
    case TPageStyle::psFastView: NowAndNextLayout(grid); break;
    case TPageStyle::psTopView: HighlightLayout(grid); break;
    case TPageStyle::psNone: break;
  }
}

void InstallPageLayouts(TTVBrowser& grid, TTileLayer& layer) {
  TCellDrawer& drawer = layer.Drawer();
  grid.SetPageLayout([&drawer](TTVBrowser& g) { LayOutPage(g, drawer); });
  drawer.DrawDayLine = [&grid](TPoint offset, TCanvas& canvas, int index, const TRect& bounds) {
    DrawDayLine(grid, offset, canvas, index, bounds);
  };
}

}  // namespace qv
