// The grid's paint path: 256 x 256 tiles are filled and copied onto a 1920 x 1080 32-bit frame.
#include "platform/gui/bitmap.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace qv {
namespace {

constexpr int FrameWidth = 1920;
constexpr int FrameHeight = 1080;
constexpr int TileSide = 256;

void FillAndBlitFrame(benchmark::State& state) {
  TBitmap frame(FrameWidth, FrameHeight, 32);
  // Rounds up so that partly covered edges get a tile too: 2175 / 256 = 8 columns by 1335 / 256 =
  // 5 rows, 40 tiles, as many as the loops below use.
  std::vector<TBitmap> tiles((FrameWidth + TileSide - 1) / TileSide * ((FrameHeight + TileSide - 1) / TileSide));
  for (TBitmap& tile : tiles) tile.SetSize(TileSide, TileSide);
  TColor colour = 0;
  for (auto _ : state) {
    std::size_t i = 0;
    for (int y = 0; y < FrameHeight; y += TileSide) {
      for (int x = 0; x < FrameWidth; x += TileSide) {
        TBitmap& tile = tiles[i++];
        tile.Canvas().Brush.Color = colour;
        tile.Canvas().FillRect({0, 0, TileSide, TileSide});
        // The last column starts at x 1792 and the last row at y 1024, so their tiles reach 128
        // and 200 pixels past the frame.
        frame.Canvas().Draw(x, y, tile);
      }
    }
    // Successive frames differ in colour; the mask keeps the value within 24 bits.
    colour = (colour + 0x010203) & 0xFFFFFF;
    benchmark::DoNotOptimize(frame.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FillAndBlitFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
