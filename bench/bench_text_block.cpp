// A broadcast's description wrapped into a cell 230 pixels wide, measured as the layouts
// measure a cell (to the depth of 32000 pixels) and drawn into a tile as tall. 22 KB fill about
// a quarter of that depth, 220 KB more than all of it: the time follows the lines laid out, not
// the length of the text behind them.
#include "grid/drawing/text_block.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/gui_test_harness.h"

#include <benchmark/benchmark.h>

#include <string>

namespace qv {
namespace {

constexpr int CellWidth = 230;

std::string Description(std::size_t bytes) {
  static const std::string sentence =
      "Der Kommissar folgt einer Spur durch die halbe Stadt, bis am Hafen alles anders kommt. ";
  std::string text;
  while (text.size() < bytes) text += sentence;
  text.resize(bytes);
  return text;
}

void LayOut(benchmark::State& state, bool measureOnly) {
  TestApplication();
  const std::string text = Description(static_cast<std::size_t>(state.range(0)) * 1024);
  TBitmap tile(CellWidth, measureOnly ? 1 : 32000, 24);
  tile.Canvas().Font.Name = "Arial";
  tile.Canvas().Font.SetSize(9);
  const TTextBlock block{{0, 0, CellWidth, 32000}, {}, measureOnly, false};
  // The font database loads with the first measure, outside the timing.
  DrawTextBlock(tile.Canvas(), block, "Vorlauf");
  for (auto _ : state) benchmark::DoNotOptimize(DrawTextBlock(tile.Canvas(), block, text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void MeasureDescription(benchmark::State& state) { LayOut(state, true); }
void DrawDescription(benchmark::State& state) { LayOut(state, false); }
BENCHMARK(MeasureDescription)->Arg(22)->Arg(220)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawDescription)->Arg(22)->Arg(220)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
