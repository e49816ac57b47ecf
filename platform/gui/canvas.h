#pragma once
// The canvas the program's painting code draws with, over a QPainter, keeping the platform's
// drawing rules: a rectangle covers its left/top edge and not its right/bottom edge, a line
// leaves out its end point, text is drawn at its cell's top-left corner (with the brush behind
// it while the brush is solid), pen, brush and font are state, and nothing is antialiased.
// Copies from bitmaps onto bitmaps are done on the pixels, with the platform's exact results.
// A clip, when set, bounds every drawing and every copy.
#include "foundation/graphics/color.h"
#include "platform/gui/rect_size.h"
#include "platform/gui/font.h"
#include "platform/gui/pixel_copy.h"
#include "platform/gui/region.h"
#include "platform/gui/text_layout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <QRgb>

class QImage;
class QPaintDevice;
class QPainter;

namespace qv {

class TBitmap;

// psDot: dotted lines and outlines, three pixels drawn and three left out along the line (the
// platform's pattern for thin pens), starting with drawn ones at the line's first point.
enum class TPenStyle { psSolid, psClear, psDot };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

// Text alignment of TextOut, with the platform's values: the x of TextOut is the left edge,
// the centre or the right edge of the text; y is always its top.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;

class TCanvas {
public:
  // The device must outlive the canvas; painting starts on first use.
  explicit TCanvas(QPaintDevice* device);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;
  unsigned TextAlign = TA_LEFT;
  TStretchMode StretchMode = TStretchMode::smColorOnColor;

  void MoveTo(int x, int y);
  // A line in the pen from the pen position to (x, y), without (x, y) itself.
  void LineTo(int x, int y);
  TPoint PenPos() const { return penPos_; }

  // Outline in the pen, inside in the brush; with a clear pen the filled area is one pixel
  // narrower and lower, as on the platform.
  void Rectangle(const TRect& rect);
  void FillRect(const TRect& rect);
  // rect filled with a ramp of opaque colours, one per column (alongX) or per row, as one
  // solid fill per colour would leave it; on an image the pixels are written directly.
  void FillRamp(const TRect& rect, std::span<const QRgb> ramp, bool alongX);
  void RoundRect(const TRect& rect, int cornerWidth, int cornerHeight);
  void Ellipse(const TRect& rect);
  // A closed figure through the points, outlined in the pen and filled in the brush.
  void Polygon(std::span<const TPoint> points);
  // Lines through the points, as MoveTo the first and LineTo each other; the pen stays at the last.
  void Polyline(std::span<const TPoint> points);

  // Keeps all later drawing and copies inside rect or region (device coordinates) until the
  // clip is changed or cleared; text and DrawText clip within it.
  void SetClipRect(const TRect& rect);
  void SetClipRegion(const TRegion& region);
  void ClearClip();
  const std::optional<TRegion>& ClipRegion() const { return clip_; }

  // Pixels of an image device; clNone outside it or on other devices.
  TColor Pixel(int x, int y);
  void SetPixel(int x, int y, TColor color);

  // Text in Font at (x, y) by TextAlign, rotated by Font.Escapement around (x, y).
  void TextOut(int x, int y, const std::string& text);
  // TextOut clipped to rect.
  void TextRect(const TRect& rect, int x, int y, const std::string& text);
  TSize TextExtent(const std::string& text);
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }
  // The measure of the current font, kept while the font stays the same (making one looks the
  // face up), for callers that measure many texts; valid until the font changes (its colour aside).
  const TTextMeasure& Measure();
  // Formatted text in rect (DT_* flags); with DT_CALCRECT nothing is drawn and rect's right and
  // bottom are set to the text's extent. Returns the text height (see TTextLayout::Result).
  int DrawText(const std::string& text, TRect& rect, unsigned flags);

  // The whole bitmap at (x, y): a colour-key copy when the bitmap is Transparent.
  void Draw(int x, int y, const TBitmap& source);
  // The same for an area of the bitmap, placed at (x, y): a part of what Draw draws.
  void DrawArea(int x, int y, const TBitmap& source, const TRect& sourceRect);
  // The whole bitmap stretched onto rect by StretchMode (colour-keyed when Transparent).
  void StretchDraw(const TRect& rect, const TBitmap& source);
  // An area of the bitmap onto rect, stretched by StretchMode; never colour-keyed.
  void CopyRect(const TRect& rect, const TBitmap& source, const TRect& sourceRect);
  // An area of the bitmap blended onto rect with one alpha for all pixels (0 leaves the target,
  // 255 copies the source).
  void AlphaBlend(const TRect& rect, const TBitmap& source, const TRect& sourceRect, std::uint8_t alpha);

  // Ends painting (the device may then change); the state is kept for the next use.
  void Release();

private:
  enum class TTransfer { Copy, Keyed, Blend };
  void Transfer(const TRect& rect, const TBitmap& source, const TRect& sourceRect, TTransfer kind, std::uint8_t alpha);
  bool Begin();
  // The device when it is an image whose pixels the transfers can work on directly.
  QImage* RawImage() const;
  void FillArea(int x, int y, int width, int height, TColor color);
  void ApplyPenAndBrush();
  void ApplyClip();
  // The pen's pixels of a thin line from `from` towards `to` (without `to`), dotted by psDot; phase
  // is the place in the dot pattern of the first pixel and is advanced past the last one.
  void ThinLine(TPoint from, TPoint to, int& phase);
  void DrawTextLine(int x, int y, const QString& text, int prefixIndex, const TTextMeasure& measure);

  QPaintDevice* device_;
  std::unique_ptr<QPainter> painter_;
  TPoint penPos_;
  std::optional<TRegion> clip_;
  std::optional<TTextMeasure> measure_;
  TFont measuredFont_;
};

}  // namespace qv
