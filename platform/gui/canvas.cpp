/*
 * Draws on a QPaintDevice through a QPainter that is opened at the first need and stays open
 * between calls until Release. Pen, brush, font and clip live in the canvas and are handed to the
 * painter as calls need them, so they survive a Release. Thin lines and plain boxes come down to
 * FillArea, text to DrawTextLine with a cached measure, and bitmaps to Transfer. FillRamp and
 * Transfer write straight into the pixels of a 32-bit image; that goes past the painter, so they
 * apply the clip themselves.
 */
#include "platform/gui/canvas.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/qt_color.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QPaintDevice>
#include <QPainter>

namespace qv {
namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, RectWidth(r), RectHeight(r)); }

// Qt strokes a rectangle from its left/top to its right/bottom pixel inclusive.
QRect OutlineRect(const TRect& r) { return QRect(r.Left, r.Top, RectWidth(r) - 1, RectHeight(r) - 1); }

// The pixels of a one-pixel line from `from` towards `to`, without `to`.
std::vector<QPoint> LinePixels(TPoint from, TPoint to) {
  std::vector<QPoint> points;
  // dy is kept negative, so err = dx + dy balances the two directions in whole numbers. From (0,0)
  // to (3,1) the pixels are (0,0), (1,0) and (2,1).
  const int dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
  const int sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
  int err = dx + dy;
  for (TPoint p = from; p != to;) {
    points.emplace_back(p.X, p.Y);
    // Both tests use the value from before either step, so one pass can move in x and y together,
    // which makes the diagonal steps.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.X += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.Y += sy;
    }
  }
  return points;
}

// Pixels drawn and left out in turn along a dotted thin line.
constexpr int DotRun = 3;

// Phases 0 to 2 are drawn, 3 to 5 left out, and 6 is drawn again.
bool DotDrawn(int phase) { return phase % (2 * DotRun) < DotRun; }

QPen DottedPen(TColor color, int width) {
  QPen pen(ToQColor(color), std::max(1, width), Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
  // Qt counts dashes in pen widths: a pen 2 wide draws 6 pixels and leaves out 6. The flat cap
  // keeps the dashes from growing into the gaps.
  pen.setDashPattern({double(DotRun), double(DotRun)});
  return pen;
}

}  // namespace

// The device is not owned and must outlive the canvas, whose destructor may still have to end a
// painter on it.
TCanvas::TCanvas(QPaintDevice* device) : device_(device) {}

TCanvas::~TCanvas() { Release(); }

// Ends painting so that others can use the device's pixels; the next drawing call opens a new
// painter through Begin.
void TCanvas::Release() {
  if (!painter_) return;
  painter_->end();
  painter_.reset();
}

// Every use of painter_ needs a true result from here first. It is cheap to repeat: an open
// painter is simply kept.
bool TCanvas::Begin() {
  if (painter_) return true;
  // An empty bitmap has a null image, on which nothing can be painted. The type is asked before
  // the cast, since the device may be a window.
  if (device_->devType() == QInternal::Image && static_cast<QImage*>(device_)->isNull()) return false;
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(device_)) return false;
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Stored only after begin succeeded, so a painter_ that is set is an active one. ApplyClip looks
  // at painter_ and therefore comes after this.
  painter_ = std::move(painter);
  ApplyClip();
  return true;
}

void TCanvas::ApplyClip() {
  // Without a painter the clip is only remembered in clip_; Begin applies it later.
  if (!painter_) return;
  if (clip_)
    painter_->setClipRegion(clip_->ToQRegion());
  else
    painter_->setClipping(false);
}

void TCanvas::SetClipRect(const TRect& rect) { SetClipRegion(TRegion(rect)); }

void TCanvas::SetClipRegion(const TRegion& region) {
  clip_ = region;
  ApplyClip();
}

void TCanvas::ClearClip() {
  clip_.reset();
  ApplyClip();
}

// The device as an image whose pixels can be accessed as one QRgb each, or null for a window,
// another format or an empty image. It does not end an open painter.
QImage* TCanvas::RawImage() const {
  if (device_->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device_);
  const bool direct = image->format() == QImage::Format_ARGB32 || image->format() == QImage::Format_RGB32;
  return direct && !image->isNull() ? image : nullptr;
}

void TCanvas::FillArea(int x, int y, int width, int height, TColor color) {
  // Sizes of zero or less draw nothing. Rectangle relies on this: the inside of a box 2 pixels
  // wide has width 0.
  if (width <= 0 || height <= 0 || !Begin()) return;
  painter_->fillRect(QRect(x, y, width, height), ToQColor(color));
}

// Needs an open painter, so callers run Begin first. A pen width below 1 counts as 1.
void TCanvas::ApplyPenAndBrush() {
  if (Pen.Style == TPenStyle::psClear)
    painter_->setPen(Qt::NoPen);
  else if (Pen.Style == TPenStyle::psDot)
    painter_->setPen(DottedPen(Pen.Color, Pen.Width));
  else
    painter_->setPen(QPen(ToQColor(Pen.Color), std::max(1, Pen.Width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (Brush.Style == TBrushStyle::bsClear)
    painter_->setBrush(Qt::NoBrush);
  else
    painter_->setBrush(ToQColor(Brush.Color));
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

// Draws `from` but not `to`, so joined lines do not draw their common point twice. The painter
// must be open. `phase` counts the pixels of a dotted line and belongs to the caller, who can
// carry it into the next line.
void TCanvas::ThinLine(TPoint from, TPoint to, int& phase) {
  const bool dotted = Pen.Style == TPenStyle::psDot;
  if (!dotted && from.Y == to.Y) {
    // Going left from 5 to 2 the fill starts at 3 and is 3 wide: pixels 3, 4 and 5, with the end 2
    // left out.
    FillArea(from.X < to.X ? from.X : to.X + 1, from.Y, std::abs(to.X - from.X), 1, Pen.Color);
  } else if (!dotted && from.X == to.X) {
    FillArea(from.X, from.Y < to.Y ? from.Y : to.Y + 1, 1, std::abs(to.Y - from.Y), Pen.Color);
  } else {
    std::vector<QPoint> points = LinePixels(from, to);
    // The count advances for pixels left out too, in their order along the line. It is captured by
    // reference so that it runs on in the caller's variable.
    if (dotted) std::erase_if(points, [&phase](const QPoint&) { return !DotDrawn(phase++); });
    painter_->setPen(QPen(ToQColor(Pen.Color), 1));
    painter_->drawPoints(points.data(), static_cast<int>(points.size()));
  }
}

void TCanvas::LineTo(int x, int y) {
  const TPoint from = penPos_, to{x, y};
  // The position moves even when nothing can be drawn, so the next line starts at the right place.
  penPos_ = to;
  if (Pen.Style == TPenStyle::psClear || from == to || !Begin()) return;
  // Qt draws wide lines with round caps, the end point included, unlike the thin lines below.
  if (Pen.Width > 1) {
    ApplyPenAndBrush();
    painter_->drawLine(from.X, from.Y, to.X, to.Y);
    return;
  }
  // Each call starts the dots afresh, so a dotted Polyline begins its pattern again at every
  // corner.
  int phase = 0;
  ThinLine(from, to, phase);
}

void TCanvas::Rectangle(const TRect& r) {
  if (IsRectEmpty(r) || !Begin()) return;
  const bool fill = Brush.Style == TBrushStyle::bsSolid;
  if (Pen.Style == TPenStyle::psClear) {
    // Without an outline the last column and row stay free: a box of 10 by 10 fills 9 by 9.
    if (fill) FillArea(r.Left, r.Top, RectWidth(r) - 1, RectHeight(r) - 1, Brush.Color);
  } else if (Pen.Width > 1) {
    ApplyPenAndBrush();
    // Replaces the round-cornered pen just set, for sharp corners; only the brush from
    // ApplyPenAndBrush remains in use.
    painter_->setPen(QPen(ToQColor(Pen.Color), Pen.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_->drawRect(OutlineRect(r));
  } else if (Pen.Style == TPenStyle::psDot) {
    // The fill stays inside the outline, so the gaps between the dots keep what was there before.
    if (fill) FillArea(r.Left + 1, r.Top + 1, RectWidth(r) - 2, RectHeight(r) - 2, Brush.Color);
    // Once round the outline, the pattern running on from corner to corner.
    const TPoint corners[] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
    // Each side leaves its end corner to the next one. A box of 5 by 4 has sides of 4, 3, 4 and 3
    // pixels, so the second side starts at phase 4 and each corner is counted once.
    int phase = 0;
    for (int i = 0; i < 4; ++i) ThinLine(corners[i], corners[(i + 1) % 4], phase);
  } else {
    if (fill) FillArea(r.Left + 1, r.Top + 1, RectWidth(r) - 2, RectHeight(r) - 2, Brush.Color);
    FillArea(r.Left, r.Top, RectWidth(r), 1, Pen.Color);
    FillArea(r.Left, r.Bottom - 1, RectWidth(r), 1, Pen.Color);
    FillArea(r.Left, r.Top, 1, RectHeight(r), Pen.Color);
    FillArea(r.Right - 1, r.Top, 1, RectHeight(r), Pen.Color);
  }
}

void TCanvas::FillRect(const TRect& r) {
  if (Brush.Style == TBrushStyle::bsSolid) FillArea(r.Left, r.Top, RectWidth(r), RectHeight(r), Brush.Color);
}

void TCanvas::FillRamp(const TRect& r, std::span<const QRgb> ramp, bool alongX) {
  // The ramp holds one colour for each column or row of the whole of r, even where r lies partly
  // outside the image or the clip; any other length draws nothing.
  if (IsRectEmpty(r) || ramp.size() != static_cast<std::size_t>(alongX ? RectWidth(r) : RectHeight(r))) return;
  QImage* image = RawImage();
  if (!image) {
    // Neighbouring columns or rows of one colour make one fill.
    const int from = alongX ? r.Left : r.Top;
    // For colours A, A, B the first run is 0 to 2 and fills two lines; then run becomes 2 and end
    // 3, which fills the last one.
    for (std::size_t run = 0, end = 1; run < ramp.size(); run = end++) {
      while (end < ramp.size() && ramp[end] == ramp[run]) ++end;
      const int first = from + static_cast<int>(run), count = static_cast<int>(end - run);
      if (alongX)
        FillArea(first, r.Top, count, RectHeight(r), FromQRgb(ramp[run]));
      else
        FillArea(r.Left, first, RectWidth(r), count, FromQRgb(ramp[run]));
    }
    return;
  }
  // Scan lines are written directly below, so the area must first be cut to the image.
  const TRect inImage{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, image->width()), std::min(r.Bottom, image->height())};
  if (IsRectEmpty(inImage)) return;
  const std::vector<TRect> parts = clip_ ? clip_->Intersected(inImage).Rects() : std::vector<TRect>{inImage};
  for (const TRect& part : parts) {
    for (int y = part.Top; y < part.Bottom; ++y) {
      // The ramp is counted from r, not from the part: with r.Left -5 and part.Left 0, copying
      // starts at ramp[5].
      QRgb* line = reinterpret_cast<QRgb*>(image->scanLine(y));
      if (alongX)
        std::copy_n(ramp.begin() + (part.Left - r.Left), RectWidth(part), line + part.Left);
      else
        std::fill(line + part.Left, line + part.Right, ramp[static_cast<std::size_t>(y - r.Top)]);
    }
  }
}

void TCanvas::RoundRect(const TRect& r, int cornerWidth, int cornerHeight) {
  if (IsRectEmpty(r) || !Begin()) return;
  ApplyPenAndBrush();
  // The corner sizes are whole widths and heights, while Qt takes radii: 10 becomes 5.
  painter_->drawRoundedRect(OutlineRect(r), cornerWidth / 2.0, cornerHeight / 2.0);
}

void TCanvas::Ellipse(const TRect& r) {
  if (IsRectEmpty(r) || !Begin()) return;
  ApplyPenAndBrush();
  painter_->drawEllipse(OutlineRect(r));
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (points.size() < 2 || !Begin()) return;
  std::vector<QPoint> corners;
  for (const TPoint& p : points) corners.emplace_back(p.X, p.Y);
  ApplyPenAndBrush();
  // Qt joins the last point to the first and fills by the odd-even rule, so areas covered twice
  // stay empty.
  painter_->drawPolygon(corners.data(), static_cast<int>(corners.size()));
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (points.empty()) return;
  MoveTo(points.front().X, points.front().Y);
  // With a thin pen the very last point is not drawn, as LineTo leaves out its end.
  for (const TPoint& p : points.subspan(1)) LineTo(p.X, p.Y);
}

TColor TCanvas::Pixel(int x, int y) {
  const QImage* image = RawImage();
  // Gives clNone for points outside the image and for devices whose pixels cannot be read
  // directly.
  if (!image || !image->valid(x, y)) return clNone;
  return FromQRgb(image->pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) { FillArea(x, y, 1, 1, color); }

// Uses painter_ directly, so callers run Begin first. A negative prefixIndex means that no
// character is underlined.
void TCanvas::DrawTextLine(int x, int y, const QString& text, int prefixIndex, const TTextMeasure& measure) {
  const int height = measure.Height();
  // A solid brush paints the text's box first, so the text must follow it.
  if (Brush.Style == TBrushStyle::bsSolid) FillArea(x, y, measure.Width(text), height, Brush.Color);
  const QColor color = ToQColor(Font.Color);
  // In fixed mode each character that is not a space becomes a filled block one cell wide.
  if (measure.Fixed()) {
    const int advance = measure.FixedCharWidth();
    for (qsizetype i = 0; i < text.size(); ++i)
      if (!text[i].isSpace()) painter_->fillRect(QRect(x + static_cast<int>(i) * advance, y, advance, height), color);
  } else {
    painter_->setFont(measure.Font());
    painter_->setPen(color);
    painter_->drawText(QPoint(x, y + measure.Ascent()), text);
  }
  // The underline lies one pixel below the baseline and is as wide as its character; the text
  // before it gives the start.
  if (prefixIndex >= 0)
    FillArea(x + measure.Width(text.left(prefixIndex)), y + measure.Ascent() + 1, measure.Width(text.mid(prefixIndex, 1)), 1,
             Font.Color);
}

const TTextMeasure& TCanvas::Measure() {
  // The colour does not change a measure.
  const bool sameFont = measuredFont_.Name == Font.Name && measuredFont_.Height == Font.Height &&
                        measuredFont_.Style == Font.Style && measuredFont_.Escapement == Font.Escapement;
  // The fixed mode can be switched while the font stays the same, so it is compared too. A rebuild
  // replaces the object, which ends references returned earlier.
  if (!measure_ || !sameFont || measure_->Fixed() != TTextMeasure::FixedModeOn()) {
    measure_.emplace(Font);
    measuredFont_ = Font;
  }
  return *measure_;
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!Begin()) return;
  const TTextMeasure& measure = Measure();
  const QString line = QString::fromStdString(text);
  // Only a centred or right-aligned text needs its width here.
  const int width = (TextAlign & TA_RIGHT) ? measure.Width(line) : 0;
  // TA_CENTER contains the bit of TA_RIGHT, so it is tested whole and first. A text 40 wide moves
  // left by 20 when centred and by 40 when right-aligned.
  const int shift = (TextAlign & TA_CENTER) == TA_CENTER ? -width / 2 : (TextAlign & TA_RIGHT) ? -width : 0;
  if (Font.Escapement % 3600 == 0) {
    DrawTextLine(x + shift, y, line, -1, measure);
    return;
  }
  // The origin moves to (x, y) before the turn, so the text turns about that point and the shift
  // runs along its line. Escapement is in tenths of a degree, anticlockwise, while Qt turns
  // clockwise: 900 becomes -90.
  painter_->save();
  painter_->translate(x, y);
  painter_->rotate(-Font.Escapement / 10.0);
  DrawTextLine(shift, 0, line, -1, measure);
  painter_->restore();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text) {
  if (!Begin()) return;
  FillRect(rect);
  painter_->save();
  // Narrows the canvas's own clip rather than replacing it; restore brings that clip back.
  painter_->setClipRect(ToQRect(rect), Qt::IntersectClip);
  TextOut(x, y, text);
  painter_->restore();
}

TSize TCanvas::TextExtent(const std::string& text) {
  const TTextMeasure& measure = Measure();
  return {measure.Width(QString::fromStdString(text)), measure.Height()};
}

int TCanvas::DrawText(const std::string& text, TRect& rect, unsigned flags) {
  const TTextMeasure& measure = Measure();
  const TTextLayout layout = LayoutText(QString::fromStdString(text), rect, flags, measure);
  // Only measures: the right and bottom edges are set, left and top stay, and no painter is
  // opened.
  if (flags & DT_CALCRECT) {
    rect.Right = layout.Extent.Right;
    rect.Bottom = layout.Extent.Bottom;
    return layout.Result;
  }
  // The layout's result is returned even when the device cannot be painted on.
  if (!Begin()) return layout.Result;
  painter_->save();
  if (!(flags & DT_NOCLIP)) painter_->setClipRect(ToQRect(rect), Qt::IntersectClip);
  for (const TTextLine& line : layout.Lines) DrawTextLine(line.X, line.Y, line.Text, line.PrefixIndex, measure);
  painter_->restore();
  return layout.Result;
}

void TCanvas::Draw(int x, int y, const TBitmap& source) { DrawArea(x, y, source, {0, 0, source.Width(), source.Height()}); }

void TCanvas::DrawArea(int x, int y, const TBitmap& source, const TRect& sourceRect) {
  Transfer({x, y, x + RectWidth(sourceRect), y + RectHeight(sourceRect)}, source, sourceRect,
           source.Transparent ? TTransfer::Keyed : TTransfer::Copy, 255);
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& source) {
  Transfer(rect, source, {0, 0, source.Width(), source.Height()}, source.Transparent ? TTransfer::Keyed : TTransfer::Copy, 255);
}

void TCanvas::CopyRect(const TRect& rect, const TBitmap& source, const TRect& sourceRect) {
  // Copies key-coloured pixels as well: source.Transparent is not looked at here, unlike in
  // DrawArea and StretchDraw.
  Transfer(rect, source, sourceRect, TTransfer::Copy, 255);
}

void TCanvas::AlphaBlend(const TRect& rect, const TBitmap& source, const TRect& sourceRect, std::uint8_t alpha) {
  Transfer(rect, source, sourceRect, TTransfer::Blend, alpha);
}

// The common path of all bitmap drawing. It brings the source to the target size, then either
// writes into the target image's pixels, clipped part by part, or prepares a piece and paints it
// on another device.
void TCanvas::Transfer(const TRect& rect, const TBitmap& source, const TRect& sourceRect, TTransfer kind, std::uint8_t alpha) {
  if (IsRectEmpty(rect) || IsRectEmpty(sourceRect) || source.Empty()) return;
  const QImage& image = source.Image();  // also ends painting when the source is this canvas's own bitmap
  const TSize size{RectWidth(rect), RectHeight(rect)};
  const bool sameSize = RectWidth(sourceRect) == size.cx && RectHeight(sourceRect) == size.cy;
  if (kind == TTransfer::Copy && sameSize && !RawImage() && image.format() == QImage::Format_RGB32) {
    // Opaque already: straight onto the device, as a window's tiles are copied on every paint.
    if (Begin()) painter_->drawImage(QPoint(rect.Left, rect.Top), image, ToQRect(sourceRect));
    return;
  }
  QImage work;
  TPoint from{sourceRect.Left, sourceRect.Top};
  if (!sameSize) {
    // Scaling comes before the key test, so the key is compared with scaled pixels.
    work = ScaledArea(image, sourceRect, size, StretchMode);
    from = {0, 0};
  } else if (RawImage() == &image || !RawImage()) {
    // When the bitmap is drawn onto itself, a copy keeps overlapping areas from reading pixels
    // already overwritten. For other devices it cuts out just the piece to paint.
    work = image.copy(ToQRect(sourceRect));
    from = {0, 0};
  }
  const QImage& pixels = work.isNull() ? image : work;
  if (pixels.isNull()) return;
  // Taken before any pixel is written, since the target may be the source itself and its
  // bottom-left pixel may change.
  const QRgb key = ToQRgb(source.TransparentColor());

  if (QImage* target = RawImage()) {
    const auto copy = [&](TPoint at, TPoint source, TSize part) {
      if (kind == TTransfer::Copy) CopyPixels(*target, at, pixels, source, part);
      if (kind == TTransfer::Keyed) CopyPixelsKeyed(*target, at, pixels, source, part, key);
      if (kind == TTransfer::Blend) BlendPixels(*target, at, pixels, source, part, alpha);
    };
    if (!clip_) {
      copy({rect.Left, rect.Top}, from, size);
      return;
    }
    // Each clipped part reads from the matching place in the source: with rect.Left 10, part.Left
    // 14 and from.X 2 it starts at column 6.
    const TRect placed{rect.Left, rect.Top, rect.Left + size.cx, rect.Top + size.cy};
    for (const TRect& part : clip_->Intersected(placed).Rects())
      copy({part.Left, part.Top}, {from.X + part.Left - rect.Left, from.Y + part.Top - rect.Top}, {RectWidth(part), RectHeight(part)});
    return;
  }
  if (!Begin()) return;
  // Here the key has to travel as alpha: matching pixels become fully transparent and all others
  // opaque. Only the 24 colour bits are compared, so the source's alpha does not matter.
  QImage piece = pixels.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < piece.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(piece.scanLine(y));
    for (int x = 0; x < piece.width(); ++x)
      row[x] = kind == TTransfer::Keyed && (row[x] & 0xFFFFFFu) == (key & 0xFFFFFFu) ? 0u : row[x] | 0xFF000000u;
  }
  painter_->save();
  // The pixels themselves are opaque by now, so alpha acts as one opacity for the whole piece: 51
  // gives 0.2.
  if (kind == TTransfer::Blend) painter_->setOpacity(alpha / 255.0);
  painter_->drawImage(QPoint(rect.Left, rect.Top), piece);
  painter_->restore();
}

}  // namespace qv
