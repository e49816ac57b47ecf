#include "shell/mainwin/grid_drawing.h"

#include <cmath>
#include <memory>

#include "foundation/time/time_zone.h"
#include "grid/painters/cell_painters.h"
#include "grid/tiles/tests/sample_grid.h"
#include "grid/tiles/tile_layer.h"
#include "platform/core/clock.h"
#include "shell/mainwin/header_strip.h"

namespace qv {
namespace {

// The plain column layout with the jump positions of its time scale (06:00, 12:00, 18:00 and
// now); like every layout it repeats a jump to now.
void ColumnLayout(TTVBrowser& Grid) {
  test::SampleLayout(Grid);
  const auto yOf = [&Grid](TDateTime time) {
    return std::max(0, static_cast<int>((time - Grid.FromDate()) * 24 * 60 * test::SamplePixelsPerMinute));
  };
  const TDateTime day = std::floor(Grid.FromDate() + 0.5);
  Grid.EdgeTops() = {yOf(day + 0.25), yOf(day + 0.5), yOf(day + 0.75), yOf(ConvertUtcToLocal(NowUtc()))};
  if (Grid.JumpEdge() == 4) Grid.JumpToEdge(4);
}

}  // namespace

void InstallGridDrawing(TTVBrowser& Grid) {
  auto layer = std::make_unique<TTileLayer>(Grid);
  InstallCellPainters(layer->Drawer());
  Grid.SetTileLayer(std::move(layer));
  Grid.SetPageLayout(ColumnLayout);
}

}  // namespace qv
