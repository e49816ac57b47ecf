// Pictures of grids whose cells a stand-in layer draws as plain boxes in the colour set's
// day-part colours with their titles, so that the filter's choice and the colours can be seen.
#include <gtest/gtest.h>

#include "grid/browser/tests/browser_fixture.h"
#include "platform/core/clock.h"

namespace qv::test {
namespace {

constexpr int RowHeight = 24;

// Channels as columns, the shown cells of each stacked in list order.
void StackedColumns(TTVBrowser& grid) {
  std::vector<int> used;
  for (auto& cell : grid.Cells()) {
    if (cell->Score == 0) continue;
    const int column = grid.Channels()->IndexInCurrentGroup(cell->Dat->ChannelId);
    if (column < 0) continue;
    if (used.size() <= static_cast<std::size_t>(column)) used.resize(column + 1);
    const int left = column * grid.CellExtent(), top = used[column]++ * RowHeight;
    cell->Bounds = {left + 2, top + 2, left + grid.CellExtent() - 2, top + RowHeight};
    cell->Tile = grid.TileLayer()->NewTile(cell->Bounds);
  }
}

// Draws each shown cell of the grid in the active set's colours.
class TBoxLayer : public TRecordingTileLayer {
public:
  explicit TBoxLayer(TTVBrowser& grid) : grid_(grid) {}
  void PaintTiles(TCanvas& canvas, const TRegion&) override {
    const TColorSet& set = *grid_.GetColorSet();
    for (const auto& cell : grid_.Cells()) {
      if (cell->Score == 0) continue;
      const double hour = (cell->Dat->Start - std::floor(cell->Dat->Start)) * 24;
      canvas.Brush = {cell->IsRunning ? set.TintGreen : hour >= 20 ? set.Eve1 : hour >= 9 ? set.Day1 : set.Morn1,
                      TBrushStyle::bsSolid};
      canvas.Pen = {set.Txt};
      canvas.Rectangle(cell->Bounds);
      canvas.Font = grid_.FontTitel();
      canvas.Font.Color = set.Txt;
      canvas.Brush.Style = TBrushStyle::bsClear;
      canvas.TextOut(cell->Bounds.Left + 4, cell->Bounds.Top + 3, cell->Dat->Title);
    }
  }

private:
  TTVBrowser& grid_;
};

class GridSnapshot : public CellTest {
protected:
  QApplication& app_ = TestApplication();
  ScopedClockOverride clock_{
      {[] { return DateTimeToUnixMilliseconds(Day + 20.5 * Hour); }, [] { return std::int64_t{0}; }}};
  TTVBrowserDataSet dataSet_;
};

TEST_F(GridSnapshot, FastViewAndSummaryInTwoColourSets) {
  dataSet_.ParseColorSet(BuiltInColorSetLine);
  dataSet_.ParseColorSet("ID=2;Name=Nacht;GroundAll=$00402020;GroundCell=$00303030;Day1=$00605050;Eve1=$00806040;"
                         "TintGreen=$00308030;Txt=clWhite;");
  const char* titles[] = {"Tagesschau", "Tatort", "Tagesthemen", "Sportschau", "Heute", "Krimi", "Nachtcafe"};
  for (int channel = 1; channel <= 2; ++channel)
    for (int i = 0; i < 7; ++i)
      Add({channel, Day + (17 + i * 1.25) * Hour, Day + (17 + (i + 1) * 1.25) * Hour, titles[(i + channel) % 7]});

  struct Shot {
    const char* name;
    TPageStyle style;
    std::uint8_t colorSet;
  };
  for (const Shot& shot : {Shot{"grid_fastview_himmlisch", TPageStyle::psFastView, 7},
                           Shot{"grid_summary_nacht", TPageStyle::psSummary, 2}}) {
    TTVBrowser grid;
    grid.SetTileLayer(std::make_unique<TBoxLayer>(grid));
    grid.SetPageLayout(StackedColumns);
    grid.BeginUpdate();
    grid.SetDataSet(&dataSet_);
    grid.SetDataSources(&data_, &channels_, nullptr);
    grid.SetDateRange(Day, Day + 1);
    grid.SetPageStyle(shot.style);
    grid.SetCellScale(50);
    grid.EndUpdate();
    dataSet_.SelectColorSet(shot.colorSet);
    grid.resize(2 * grid.CellExtent() + 20, 8 * RowHeight);
    grid.show();
    const QImage image = RenderWidget(grid);
    SaveSnapshot(image, shot.name);

    const TColorSet& set = *grid.GetColorSet();
    EXPECT_EQ(grid.VisibleCount(), shot.style == TPageStyle::psFastView ? 4 : 12);
    // The ground outside the cells, and the first cell of the first column: running at 20:30.
    EXPECT_EQ(SamplePixel(image, image.width() - 25, image.height() - 5), grid.Color());
    EXPECT_EQ(SamplePixel(image, grid.CellExtent() - 10, RowHeight / 2),
              shot.style == TPageStyle::psFastView ? set.TintGreen : set.Day1);
  }
}

}  // namespace
}  // namespace qv::test
