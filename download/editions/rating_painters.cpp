// The rating marks the edition object paints for the programme grids.
#include <algorithm>
#include <cmath>

#include "download/editions/modifier.h"
#include "foundation/graphics/color_math.h"

namespace qv {
namespace {

constexpr TColor RatingBoxColor = 0x3380FF;  // red 255, green 128, blue 51
constexpr int BlendPercent = 65;
constexpr int BoxesPerRow = 5;

// Rounds halves to the even neighbour, as the platform's Round does.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// The box side follows from Rect's width alone, and Rect is left unchanged.
int TModifier::DrawRatingBoxes(TCanvas& Canvas, TRect& Rect, double, const TTVDat& Dat, TColor, TColor SelectedColor,
                               bool Selected, bool) {
  // A width of 52 gives (52 - 2) / 5 = 10; with shared borders the five boxes then cover 46
  // pixels.
  const int w = (Rect.Right - Rect.Left - 2) / BoxesPerRow;
  Canvas.Pen.Color = Selected ? BlendColors(clBlack, SelectedColor, BlendPercent) : clBlack;
  Canvas.Pen.Style = TPenStyle::psSolid;
  Canvas.Brush.Color = Selected ? BlendColors(RatingBoxColor, SelectedColor, BlendPercent) : RatingBoxColor;
  TRect box{Rect.Left, Rect.Top, Rect.Left + w, Rect.Top + w};
  for (int i = 1; i <= BoxesPerRow; ++i) {
    Canvas.Brush.Style = Dat.GetRating2() >= i ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
    Canvas.Rectangle(box);
    box.Left += w - 1;  // neighbouring boxes share their border
    box.Right += w - 1;
  }
  return w;
}

int TModifier::DrawCategoryRatings(TCanvas& Canvas, TRect& Rect, double Scale, const TTVDat& Dat, TColor Color,
                                   TColor SelectedColor, bool Selected, bool MeasureOnly) {
  // Rating 2 is left out because DrawRatingBoxes shows it. The order must match CategoryLabels, as
  // both are read with the same index.
  const std::array<int, 7> ratings = {Dat.GetRating1(), Dat.GetRating3(), Dat.GetRating4(), Dat.GetRating5(),
                                      Dat.GetRating6(), Dat.GetRating7(), Dat.GetRating8()};
  int labelWidth = 0;
  for (std::size_t i = 0; i < ratings.size(); ++i)
    if (ratings[i] > 0) labelWidth = std::max(labelWidth, Canvas.TextWidth(CategoryLabels[i]));
  // The cap keeps an overlong label from pushing the table far left; the 2 is a gap before the
  // boxes.
  labelWidth = std::min(labelWidth, 999) + 2;

  const int savedHeight = Canvas.Font.Height;
  Canvas.Font.SetSize(8 + RoundEven(Scale));
  const int lineHeight = Canvas.TextHeight("H");
  const int w = RoundEven(Scale / 3) + 7;
  const TColor color = Selected ? BlendColors(Color, SelectedColor, BlendPercent) : Color;
  Canvas.Pen.Color = color;
  Canvas.Pen.Style = TPenStyle::psSolid;
  Canvas.Font.Color = color;
  Canvas.Brush.Color = color;

  // At Scale 1, w is 7 and 48 pixels are reserved for the boxes, which leaves a little room at the
  // right edge.
  Rect.Left = Rect.Right - labelWidth - 6 * (w + 1);
  // The top margin counts even without ratings, so the smallest result is 3.
  int y = 3;
  for (std::size_t category = 0; category < ratings.size(); ++category) {
    const int rating = ratings[category];
    // An unrated category takes no row, so the rows below move up.
    if (rating <= 0) continue;
    if (!MeasureOnly) {
      Canvas.Brush.Style = TBrushStyle::bsClear;
      Canvas.TextOut(Rect.Left, Rect.Top + y, CategoryLabels[category]);
      const int top = Rect.Top + y + (lineHeight - w) / 2 + 1;
      for (int i = 1; i <= BoxesPerRow; ++i) {
        const int left = Rect.Left + 2 + labelWidth + i;
        Canvas.Brush.Style = rating >= i ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
        // Boxes are w - 1 wide and start w + 1 apart: with w = 7, six pixels wide at steps of
        // eight.
        Canvas.Rectangle({left + (i - 1) * w, top, left + w * i - 1, top + w - 1});
      }
    }
    y += lineHeight;
  }
  Rect.Bottom = Rect.Top + y;
  // Moved after the rows are painted, since they use Rect.Left as their text edge.
  Rect.Left -= 5 + RoundEven(Scale);
  // Pen, brush and font colour keep the values set here; the font height alone is put back.
  Canvas.Font.Height = savedHeight;
  return y;
}

}  // namespace qv
