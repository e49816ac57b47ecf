#include "grid/drawing/cell_colors.h"
#include "grid/drawing/cell_routines.h"
#include "grid/drawing/fast_view_line.h"
#include "grid/drawing/running_progress.h"
#include "grid/drawing/tests/grid_fixture.h"

#include "foundation/graphics/color_math.h"
#include "foundation/graphics/image_encoders.h"
#include "foundation/graphics/tests/test_images.h"
#include "foundation/time/time_zone.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/text_measure.h"

namespace qv {
namespace {

using test::Day;
using test::Hour;
using test::Minute;

class CellRoutinesTest : public test::GridFixture {
protected:
  void SetUp() override {
    GridFixture::SetUp();
    canvas().Brush = {clWhite, TBrushStyle::bsSolid};
    canvas().FillRect({0, 0, 300, 100});
    dat_ = Add(1, Day + 20 * Hour + 15 * Minute, Day + 21 * Hour + 45 * Minute, "Tatort");
    cell_.Dat = dat_;
    cell_.GenreMatch = true;
    cell_.Score = 1;
  }
  TCellContext Context(TCell* cell = nullptr) {
    TCellContext c(*grid_, canvas(), cell ? cell : &cell_, {0, 0, 200, 60}, 0, false);
    WorkOutCellColors(c, Colors());
    return c;
  }
  TCanvas& canvas() { return bitmap_.Canvas(); }

  ScopedFixedFontMetrics fixed_;
  TBitmap bitmap_{300, 100, 24};
  TCell cell_;
  TTVDat* dat_ = nullptr;
};

TEST_F(CellRoutinesTest, ColoursFollowTheDayPartAndTheMarkedThenFocusedOrder) {
  const TColorSet& set = Colors();
  TCellContext c = Context();
  EXPECT_EQ(c.StripColorA, set.Eve1);
  EXPECT_EQ(c.StripColorB, set.Eve2);
  EXPECT_EQ(c.CellGround, set.GroundCell);
  EXPECT_EQ(c.TextColor, set.Txt);

  // Marked, then the active cell: the focus blend works on the colours tinted for the mark.
  dat_->Marked = 1;
  TCellContext focused = Context();
  focused.ActiveCell = true;
  WorkOutCellColors(focused, set);
  const TColor markedA = BlendColors(set.Eve1, set.TintSigned, 35);
  const TColor markedGround = BlendColors(set.GroundCell, set.TintSigned, 20);
  EXPECT_EQ(focused.StripColorA, BlendColors(markedA, set.FocusCol1, 55));
  EXPECT_EQ(focused.CellGround, BlendColors(markedGround, set.FocusGrnd, 50));
  EXPECT_EQ(focused.TextColor, set.FocusText);
  EXPECT_EQ(focused.TimeColor, clWhite);
  // Frames: the strip-colour frame first, then black and dark blue over it.
  DrawCellFrames(focused);
  EXPECT_EQ(canvas().Pixel(0, 30), clBlack);
  EXPECT_EQ(canvas().Pixel(1, 30), 0x551100);
  EXPECT_EQ(canvas().Pixel(2, 30), clWhite);

  // Faded without a genre match: 70/50 percent, 30/20 for the active cell.
  dat_->Marked = 0;
  cell_.GenreMatch = false;
  TCellContext faded = Context();
  EXPECT_EQ(faded.TextColor, BlendColors(set.Txt, set.GroundCell, 70));
  EXPECT_EQ(faded.StripColorA, BlendColors(set.Eve1, set.GroundCell, 50));
  faded.ActiveCell = true;
  WorkOutCellColors(faded, set);
  const TColor ground = BlendColors(set.GroundCell, set.FocusGrnd, 50);
  EXPECT_EQ(faded.TextColor, BlendColors(set.FocusText, ground, 30));
  EXPECT_EQ(faded.StripColorB, BlendColors(BlendColors(set.Eve2, set.FocusCol2, 65), ground, 20));

  // A running broadcast is tinted green only with bcAllowGreenTime; the tile ground is night.
  cell_.GenreMatch = true;
  cell_.IsRunning = true;
  EXPECT_EQ(Context().StripColorA, BlendColors(set.Eve1, set.TintGreen, 55));
  grid_->SetConditions(bcAllowSigning);
  EXPECT_EQ(Context().StripColorA, set.Eve1);
  TCellContext background(*grid_, canvas(), nullptr, {0, 0, 10, 10}, 0, false);
  WorkOutCellColors(background, set);
  EXPECT_EQ(background.StripColorA, set.Night1);
}

TEST_F(CellRoutinesTest, TimeTagMarksByRecordingFavouriteAndReminder) {
  TFont time = grid_->FontTime();
  time.Height = -10;
  grid_->SetFontTime(time);
  const struct {
    std::uint8_t record;
    bool favorite;
    TColor topLeft, bottomRight;  // inside the tag, clear of the text
  } cases[] = {
      {0, false, clWhite, clWhite},
      {1, false, 0xFF6655, 0xFF6655},
      {2, false, 0x945400, 0x945400},
      {3, false, 0x550066, 0x550066},
      {0, true, clRed, clRed},
      {1, true, clRed, 0xFF6655},  // red triangle over the recording colour
  };
  for (const auto& k : cases) {
    canvas().Brush = {clWhite, TBrushStyle::bsSolid};
    canvas().FillRect({0, 0, 300, 100});
    cell_.RecordState = k.record;
    cell_.IsFavorite = k.favorite;
    TCellContext c = Context();
    std::string text;
    // "20:15" is 25 wide: the tag runs from x 11 to 10 + 6 + 30, y 9 to 21.
    EXPECT_EQ(DrawTimeTag(c, 10, 10, 30, clBlack, &text), 12);
    EXPECT_EQ(text, "20:15");
    SCOPED_TRACE(testing::Message() << int(k.record) << k.favorite);
    EXPECT_EQ(canvas().Pixel(12, 10), k.topLeft);
    EXPECT_EQ(canvas().Pixel(44, 20), k.bottomRight);
    EXPECT_EQ(canvas().Pixel(46, 15), clWhite);
    // The text, centred in the tag: white (with its dark shadow) on a mark, else black.
    EXPECT_EQ(canvas().Pixel(16 + 2, 12), k.record || k.favorite ? clWhite : clBlack);
  }
  cell_.RecordState = 0;
  cell_.IsFavorite = false;
  cell_.HasReminder = true;
  canvas().FillRect({0, 0, 300, 100});
  TCellContext c = Context();
  DrawTimeTag(c, 10, 10, 30, clBlack);
  EXPECT_EQ(canvas().Pixel(28, 9), 0x32D6FA);  // the ring round the tag
  SaveSnapshot(bitmap_.Image(), "grid_time_tag");
}

TEST_F(CellRoutinesTest, TimeTagShrinksItsFontToTheWidth) {
  TFont time = grid_->FontTime();
  time.Name = "Arial";
  time.SetSize(16);
  grid_->SetFontTime(time);
  TCellContext c = Context();
  DrawTimeTag(c, 0, 0, 25, clBlack);
  EXPECT_EQ(canvas().Font.Name, "Arial Narrow");
  EXPECT_LE(canvas().TextWidth("20:15"), 25);
  // No room at all: the smallest font, and no endless loop.
  DrawTimeTag(c, 0, 0, 1, clBlack);
  EXPECT_EQ(canvas().Font.Height, -1);
}

TEST_F(CellRoutinesTest, GenreBadgesBy205And562AndNoneFor561) {
  grid_->SetShowGenreBadges(true);
  const struct {
    int code;
    TColor left;  // the gradient's first column below the top line
  } cases[] = {{205, 0x000080}, {562, 0x435343}, {561, clWhite}, {105, 0xAB5221}};
  for (const auto& k : cases) {
    canvas().Brush = {clWhite, TBrushStyle::bsSolid};
    canvas().FillRect({0, 0, 300, 100});
    dat_->GenreCode = static_cast<std::uint16_t>(k.code);
    TCellContext c = Context();
    DrawGenreLabel(c, 0, 0, 40);
    EXPECT_EQ(canvas().Pixel(0, 3), k.left) << k.code;
  }
  // "Serie" has solid white lines at y 1, "Film" dotted ones; "Info" none.
  dat_->GenreCode = 205;
  TCellContext serie = Context();
  DrawGenreLabel(serie, 0, 0, 40);
  EXPECT_EQ(canvas().Pixel(3, 1), clWhite);
  EXPECT_EQ(canvas().Pixel(4, 1), clWhite);
  dat_->GenreCode = 105;
  TCellContext film = Context();
  DrawGenreLabel(film, 0, 0, 40);
  EXPECT_EQ(canvas().Pixel(0, 1), clWhite);
  EXPECT_NE(canvas().Pixel(4, 1), clWhite);
  // Without a genre match the colours are 65 % towards the cell ground.
  dat_->GenreCode = 205;
  cell_.GenreMatch = false;
  TCellContext dim = Context();
  DrawGenreLabel(dim, 0, 0, 40);
  EXPECT_EQ(canvas().Pixel(0, 3), BlendColors(0x000080, Colors().GroundCell, 65));
  // Switched off, no badge.
  grid_->SetShowGenreBadges(false);
  canvas().Brush = {clWhite, TBrushStyle::bsSolid};
  canvas().FillRect({0, 0, 300, 100});
  TCellContext off = Context();
  DrawGenreLabel(off, 0, 0, 40);
  EXPECT_EQ(canvas().Pixel(0, 3), clWhite);
}

TEST_F(CellRoutinesTest, RatingHookOnlyForRatedBroadcastsWithAHook) {
  TCellContext c = Context();
  EXPECT_EQ(DrawRatingHook(c, 1, 2, 30), 0);
  int calls = 0;
  grid_->OnDrawRating = [&](TCanvas&, TRect& r, double, const TTVDat& dat, TColor, TColor, bool dim, bool measure) {
    ++calls;
    EXPECT_EQ(r, (TRect{1, 2, 31, 2}));
    EXPECT_EQ(&dat, dat_);
    EXPECT_FALSE(dim);
    EXPECT_FALSE(measure);
    return 7;
  };
  EXPECT_EQ(DrawRatingHook(c, 1, 2, 30), 0);  // no rating
  dat_->Ratings = 4u << 18;
  EXPECT_EQ(DrawRatingHook(c, 1, 2, 30), 7);
  EXPECT_EQ(calls, 1);
}

TEST_F(CellRoutinesTest, RunningStripAndProgressUseTheOneHourEndWithoutStop) {
  // Started 30 minutes ago without a stop time: half way through its one hour.
  dat_->Stop = 0;
  EXPECT_NEAR(ElapsedFraction(*dat_, dat_->Start + 30 * Minute), 0.5, 1e-6);
  EXPECT_DOUBLE_EQ(ElapsedFraction(*dat_, dat_->Start - Hour), 0.0);
  dat_->Stop = dat_->Start + 2 * Hour;
  EXPECT_NEAR(ElapsedFraction(*dat_, dat_->Start + 30 * Minute), 0.25, 1e-6);
  dat_->Stop = dat_->Start;
  EXPECT_DOUBLE_EQ(ElapsedFraction(*dat_, dat_->Start), 0.0);

  // The strip of a running cell turns green below the elapsed part (local clock run to half).
  dat_->Stop = 0;
  const TDateTime halfWay = dat_->Start + 30 * Minute;
  ScopedClockOverride clock({[&] { return DateTimeToUnixMilliseconds(ConvertLocalToUtc(halfWay)); },
                             [] { return std::int64_t{0}; }});
  cell_.IsRunning = true;
  grid_->SetConditions(bcAllowSigning);
  TCellContext c = Context();
  EXPECT_EQ(DrawCellBackground(c, c.Rect(), &cell_, false), c.Rect());
  const TColor green = BlendColors(c.StripColorB, Colors().TintGreen2, 80);
  EXPECT_EQ(canvas().Pixel(0, 10), c.StripColorA);
  EXPECT_EQ(canvas().Pixel(0, 30), green);
  EXPECT_EQ(canvas().Pixel(0, 59), green);
  EXPECT_EQ(canvas().Pixel(100, 30), c.CellGround);

  TCellContext bar = Context();
  DrawProgressBar(bar, {10, 70, 112, 80}, 50);
  EXPECT_EQ(canvas().Pixel(10, 75), clBlack);
  EXPECT_EQ(canvas().Pixel(11, 71), BlendColors(bar.StripColorA, clRed, 60));
  EXPECT_NE(canvas().Pixel(60, 75), clWhite);
  EXPECT_EQ(canvas().Pixel(61, 75), clWhite);  // 50 of the 100 inner pixels
  SaveSnapshot(bitmap_.Image(), "grid_cell_background");
}

TEST_F(CellRoutinesTest, RoundedBackgroundGivesTheCardInside) {
  TCellContext c = Context();
  EXPECT_EQ(DrawCellBackground(c, {0, 0, 100, 50}, &cell_, true), (TRect{1, 1, 99, 49}));
  EXPECT_EQ(DrawCellBackground(c, {0, 0, 100, 50}, nullptr, true), (TRect{0, 0, 100, 50}));
}

TEST_F(CellRoutinesTest, ChannelLogoRightAlignedAndTintedWhenFaded) {
  TCellContext c = Context();
  EXPECT_EQ(DrawChannelLogo(c, 100, 5, clWhite, true, dat_), 0);  // no logo source
  std::string askedFor;
  dataSet_.OnGetChannelLogo = [&](const std::string& key) {
    askedFor = key;
    TPixelBuffer pixels(20, 10, 24, {0, 0, 200, 255});  // red
    pixels.At(0, 9) = {0, 255, 0, 255};                   // bottom left: the key colour, green
    pixels.At(5, 9) = {0, 255, 0, 255};
    auto picture = std::make_unique<TExtPicture>();
    EXPECT_TRUE(picture->LoadFromData(TPictureKind::Png, test::EncodePng(pixels)));
    return picture;
  };
  channels_.FindChannel(1, 0)->Provider = "ard";
  EXPECT_EQ(DrawChannelLogo(c, 100, 5, clWhite, true, dat_), 20);
  EXPECT_EQ(askedFor, "ard");
  EXPECT_EQ(canvas().Pixel(80, 5), 0x0000C8);
  EXPECT_EQ(canvas().Pixel(99, 14), 0x0000C8);
  EXPECT_EQ(canvas().Pixel(100, 5), clWhite);
  EXPECT_EQ(canvas().Pixel(85, 14), clWhite);  // the key colour is left out
  // Faded: 50 % towards the given colour.
  DrawChannelLogo(c, 200, 5, clWhite, false, dat_);
  EXPECT_EQ(canvas().Pixel(190, 8), 0x7F7FE3);
  // An unknown channel has no logo.
  dat_->ChannelId = 9;
  EXPECT_EQ(DrawChannelLogo(c, 100, 5, clWhite, true, dat_), 0);
}

TEST(FastViewLineTest, CutAtTheFirstLineBreakWithoutLosingALetter) {
  TTVDat dat;
  dat.Stop = 46000.0 + 21.0 / 24 + 15.0 / 1440;
  TChannel channel;
  channel.NameShort = "Eins";
  const struct {
    const char* description;
    const char* line;
  } cases[] = {
      {"Krimi", "Eins, bis 21:15  Krimi"},
      {"Krimi\r\nmit Folgen", "Eins, bis 21:15  Krimi"},
      {"Krimi\nmit Folgen", "Eins, bis 21:15  Krimi"},
      {"\nKrimi", "Eins, bis 21:15  "},
  };
  for (const auto& k : cases) {
    dat.ShortDescription = k.description;
    EXPECT_EQ(FastViewSecondLine(&channel, dat, {}), k.line) << k.description;
  }
  dat.Stop = 0;
  dat.ShortDescription = "Krimi";
  EXPECT_EQ(FastViewSecondLine(nullptr, dat, {}), "  Krimi");
}

}  // namespace
}  // namespace qv
