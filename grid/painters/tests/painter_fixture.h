#pragma once
// A grid with the small line-up of the drawing tests, its texts from the shipped German
// language file, user settings and a canvas, for running the cell painters on one cell.
#include <memory>
#include <string>
#include <vector>

#include "foundation/graphics/color_math.h"
#include "foundation/graphics/image_encoders.h"
#include "foundation/settings/user.h"
#include "foundation/support/tests/shipped_language.h"
#include "foundation/time/time_zone.h"
#include "grid/drawing/cell_colors.h"
#include "grid/drawing/tests/grid_fixture.h"
#include "platform/gui/bitmap.h"

namespace qv::test {

// A picture of width x height in two colours, top half sky, bottom half meadow.
inline std::unique_ptr<TExtPicture> MakePicture(int width, int height, TBGRA top = {200, 140, 60, 255},
                                                TBGRA bottom = {60, 150, 70, 255}) {
  TPixelBuffer pixels(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.At(x, y) = y < height / 2 ? top : bottom;
  auto picture = std::make_unique<TExtPicture>();
  picture->LoadFromData(TPictureKind::Png, qv::EncodePng(pixels));
  return picture;
}

class PainterFixture : public GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    LoadShippedGerman(german_);
    grid_->OnGetText = [this](std::int32_t id, std::string& text) { text = german_.FindText(id); };
    grid_->SetDataSources(&data_, &channels_, &user_);
    SetLocalNow(Day + 20.5 * Hour);
  }

  // Now, as local time.
  void SetLocalNow(TDateTime local) {
    clock_.reset();
    clock_ = std::make_unique<ScopedClockOverride>(ClockSource{
        [local] { return DateTimeToUnixMilliseconds(ConvertLocalToUtc(local)); }, [] { return std::int64_t{0}; }});
  }

  // A shown cell of the broadcast that matches the genre selection.
  TCell& CellOf(TTVDat* dat) {
    auto cell = std::make_unique<TCell>();
    cell->Dat = dat;
    cell->Score = 1;
    cell->GenreMatch = true;
    cells_.push_back(std::move(cell));
    return *cells_.back();
  }

  // A context over the fixture's canvas with the cell's colours worked out when painting.
  TCellContext Context(TCell* cell, const TRect& rect, bool measureOnly, std::uint8_t sizeClass = 0) {
    TCellContext c(*grid_, measureOnly ? grid_->MeasureCanvas() : bitmap_.Canvas(), cell, rect, sizeClass, measureOnly);
    if (!measureOnly) WorkOutCellColors(c, Colors());
    return c;
  }
  TCanvas& canvas() { return bitmap_.Canvas(); }

  TLangEntry german_;
  TUser user_;
  std::unique_ptr<ScopedClockOverride> clock_;
  std::vector<std::unique_ptr<TCell>> cells_;
  TBitmap bitmap_{800, 600, 24};
};

}  // namespace qv::test
