#include "shell/mainwin/grid_drawing.h"

#include <memory>

#include "grid/tiles/tests/sample_grid.h"
#include "grid/tiles/tile_layer.h"

namespace qv {

void InstallGridDrawing(TTVBrowser& Grid) {
  auto layer = std::make_unique<TTileLayer>(Grid);
  for (std::uint8_t style = 1; style <= 7; ++style)
    layer->Drawer().SetPainter(static_cast<TPageStyle>(style), test::SamplePainter);
  Grid.SetTileLayer(std::move(layer));
  Grid.SetPageLayout(test::SampleLayout);
}

}  // namespace qv
