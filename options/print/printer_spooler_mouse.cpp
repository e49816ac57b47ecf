// Dragging the printable area on the preview, and the margin guides drawn over it.
#include "options/print/printer_spooler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QMouseEvent>
#include <QPainter>

#include "foundation/base/number_utils.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/text_measure.h"

namespace qv {
namespace {

// Preview pixels. The hit test in MouseMove, the squares PaintGuides draws and the pieces its
// labels step past share this value, so what is seen is also what can be grabbed.
constexpr int CornerSize = 12;
// How far outside the area, in preview pixels, the pointer still brings the guides up.
constexpr int GuideReach = 10;
// The least width and height ClampDrag leaves, in preview pixels, when MinimumArea is unset or
// asks for less.
constexpr int MinimumSize = 10;
constexpr TColor LabelColor = 0x5782D1;

// Rectangles hold their left and top edge, not their right and bottom one.
bool Inside(int X, int Y, int Left, int Top, int Right, int Bottom) {
  return X >= Left && X < Right && Y >= Top && Y < Bottom;
}

// QString::number writes a point whatever the locale, so the point is what gets exchanged for the
// user's separator: 25 mm becomes "2.5" and, with a comma set, "2,5 cm". An empty separator leaves
// the point in place.
std::string Centimetres(double Millimetres) {
  std::string text = QString::number(Millimetres / 10, 'f', 1).toStdString();
  const std::string& separator = UserNumberFormat().DecimalSeparator;
  if (const auto point = text.find('.'); point != std::string::npos && !separator.empty()) text.replace(point, 1, separator);
  return text + " cm";
}

enum class TCorner { TopLeft, BottomRight };

TFont LabelFont() {
  TFont font{.Name = "Verdana", .Style = fsBold, .Color = LabelColor};
  font.SetSize(10);
  return font;
}

// Where a label goes: exactly the size of its text, its named corner on the point.
QRect LabelRect(const std::string& Text, QPoint At, TCorner Corner) {
  const TTextMeasure measure(LabelFont());
  // At least one pixel each way, as PaintLabel makes an image of this size and a painter cannot
  // open on an empty one.
  const QSize size(std::max(1, measure.Width(QString::fromStdString(Text))), std::max(1, measure.Height()));
  // With BottomRight the point itself stays uncovered: a 40 x 12 label at (200, 300) starts at
  // (160, 288) and ends at pixel (199, 299).
  return {Corner == TCorner::TopLeft ? At : At - QPoint(size.width(), size.height()), size};
}

// A label inverted onto what lies below.
void PaintLabel(QPainter& Painter, const std::string& Text, const QRect& Where) {
  QImage label(Where.size(), QImage::Format_RGB32);
  // Black is zero in the XOR below, so the label's background leaves the page as it is and just
  // the pixels of the letters change.
  label.fill(Qt::black);
  {
    QPainter labelPainter(&label);
    PaintText(labelPainter, 0, 0, LabelFont(), Text);
  }
  Painter.save();
  Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  Painter.drawImage(Where.topLeft(), label);
  Painter.restore();
}

// A label's place that covers nothing of Taken: from Start it steps along Step past each piece
// it would cover (each at most once, as it only goes one way).
QRect StepPast(QRect Rect, const std::vector<QRect>& Taken, QPoint Step) {
  // A move can land the label on a further piece, so the search starts afresh after each one; as
  // many passes as there are pieces are enough.
  for (std::size_t pass = 0; pass < Taken.size(); ++pass) {
    const auto covered =
        std::find_if(Taken.begin(), Taken.end(), [&Rect](const QRect& Piece) { return Piece.intersects(Rect); });
    if (covered == Taken.end()) break;
    // QRect's right and bottom are the last pixels inside, hence the extra 1. With a step of 2 and
    // a piece ending at pixel 12 the label starts at 15, which leaves pixels 13 and 14 free.
    if (Step.x() > 0) Rect.moveLeft(covered->right() + 1 + Step.x());
    if (Step.x() < 0) Rect.moveRight(covered->left() - 1 + Step.x());
    if (Step.y() > 0) Rect.moveTop(covered->bottom() + 1 + Step.y());
    if (Step.y() < 0) Rect.moveBottom(covered->top() - 1 + Step.y());
  }
  return Rect;
}

// Along Step where the page has room for it there, else the other way; on the page in any case.
QRect FreePlace(const QRect& Start, const std::vector<QRect>& Taken, QPoint Step, const QRect& Page) {
  QRect place = StepPast(Start, Taken, Step);
  if (!Page.contains(place)) {
    const QRect back = StepPast(Start, Taken, -Step);
    if (Page.contains(back)) return back;
  }
  // Reached with a place that fits, or when neither direction had room; then being on the page
  // counts more than staying clear of the other pieces. The inner max keeps the upper bound from
  // falling below 0 for a label larger than the page, which std::clamp does not allow.
  place.moveLeft(std::clamp(place.left(), 0, std::max(0, Page.width() - place.width())));
  place.moveTop(std::clamp(place.top(), 0, std::max(0, Page.height() - place.height())));
  return place;
}

}  // namespace

// Taken from printable_ afresh at each call and without the deltas of a running drag. Moves leave
// printable_ alone until MouseUp, so the deltas have a fixed area to count from.
TRect TPrinterSpooler::PreviewArea() const {
  const double scale = MapScale();
  return {static_cast<int>(std::lround(printable_.Left * scale)), static_cast<int>(std::lround(printable_.Top * scale)),
          static_cast<int>(std::lround(printable_.Right * scale)),
          static_cast<int>(std::lround(printable_.Bottom * scale))};
}

void TPrinterSpooler::ClampDrag(const TRect& A) {
  // The page without its lift: its pixels run from 0 to pageWidth - 1 and pageHeight - 1, which
  // are the farthest places an edge may reach.
  const int pageWidth = previewWidth_ - pageLift_, pageHeight = previewHeight_ - pageLift_;
  TPoint& tl = topLeftDelta_;
  TPoint& br = bottomRightDelta_;
  // Both corners get the same delta. On a page 200 wide an area from 20 to 180 can move by -20 to
  // 19.
  if (dragMode_ == dmArea) {
    // The whole area moves as one, so it keeps its size at the page's edges.
    tl.X = br.X = std::max(-A.Left, std::min(tl.X, pageWidth - 1 - A.Right));
    tl.Y = br.Y = std::max(-A.Top, std::min(tl.Y, pageHeight - 1 - A.Bottom));
    return;
  }
  if (dragMode_ == dmNothing) return;
  // The owner's smallest area, rounded up on the preview and with a pixel more for each edge
  // that is rounded back to printer pixels; never more than the page.
  int leastWidth = MinimumSize, leastHeight = MinimumSize;
  if (MinimumArea) {
    const QSize least = MinimumArea();
    const double scale = MapScale();
    // 150 printer pixels at a scale of 0.25 are 37.5, rounded up to 38 and with the spare pixels
    // 40.
    leastWidth = std::max(leastWidth, static_cast<int>(std::ceil(least.width() * scale)) + 2);
    leastHeight = std::max(leastHeight, static_cast<int>(std::ceil(least.height() * scale)) + 2);
  }
  // One direction: the edges stay on the page, and the dragged one gives way before the other.
  auto clamp = [](int Low, int High, int& LowDelta, int& HighDelta, int Page, int Least, bool LowMoves) {
    // Edges can be at most Page - 1 apart, so a larger Least could not be met.
    Least = std::min(Least, Page - 1);
    HighDelta = std::min(HighDelta, Page - 1 - High);
    LowDelta = std::max(LowDelta, -Low);
    if (Low + LowDelta > High + HighDelta - Least) {
      if (LowMoves) {
        // With edges at 20 and 180, Page 200 and Least 40, dragging the low edge by 170 would put
        // it at 190. The limit is 180 - 40 = 140, so the delta becomes 120. The page's edge
        // outranks Least through the max.
        LowDelta = std::max(-Low, High + HighDelta - Least - Low);
      } else {
        HighDelta = std::min(Page - 1 - High, Low + LowDelta + Least - High);
      }
    }
  };
  clamp(A.Left, A.Right, tl.X, br.X, pageWidth, leastWidth, dragMode_ == dmTopLeft || dragMode_ == dmBottomLeft);
  clamp(A.Top, A.Bottom, tl.Y, br.Y, pageHeight, leastHeight, dragMode_ == dmTopLeft || dragMode_ == dmTopRight);
}

void TPrinterSpooler::MouseMove(int X, int Y) {
  // The owner's layout pass may run the message loop, so moves can arrive in the middle of it;
  // they must not change the drag or the guides then.
  if (inParse_) return;
  const TRect A = PreviewArea();
  // With no button down a move picks the drag mode from what lies under the pointer. MouseDown
  // makes no hit test of its own, so the mode of the last move is the one a drag uses.
  if (!dragging_) {
    if (Inside(X, Y, A.Left - GuideReach, A.Top - GuideReach, A.Right + GuideReach, A.Bottom + GuideReach)) {
      ShowGuides();
    } else {
      HideGuides();
    }
    const int c = CornerSize;
    // The corners are tried before the area, which contains most of their pixels, and reach a
    // little outside it, so that they can still be grabbed at the edge. In an area so small that
    // the corners overlap, the first match wins.
    if (Inside(X, Y, A.Left - 2, A.Top - 2, A.Left + c, A.Top + c)) {
      setCursor(Qt::SizeFDiagCursor), dragMode_ = dmTopLeft;
    } else if (Inside(X, Y, A.Right - c, A.Bottom - c, A.Right + 2, A.Bottom + 2)) {
      setCursor(Qt::SizeFDiagCursor), dragMode_ = dmBottomRight;
    } else if (Inside(X, Y, A.Right - c, A.Top - 1, A.Right + 1, A.Top + c)) {
      setCursor(Qt::SizeBDiagCursor), dragMode_ = dmTopRight;
    } else if (Inside(X, Y, A.Left - 2, A.Bottom - c, A.Left + c, A.Bottom + 2)) {
      setCursor(Qt::SizeBDiagCursor), dragMode_ = dmBottomLeft;
    } else if (Inside(X, Y, A.Left, A.Top, A.Right, A.Bottom)) {
      setCursor(Qt::DragMoveCursor), dragMode_ = dmArea;
    } else {
      setCursor(Qt::ArrowCursor), dragMode_ = dmNothing;
    }
    return;
  }
  // Clearing the flag first makes the ShowGuides below ask for a repaint; with the guides already
  // up it would return at once and the drag would not be seen.
  HideGuides();
  // Counted from the press, not from the previous move, so what ClampDrag cuts off does not add
  // up: the edge follows again as soon as the pointer is back within the limits.
  const TPoint d{X - dragStart_.X, Y - dragStart_.Y};
  switch (dragMode_) {
    case dmArea: topLeftDelta_ = bottomRightDelta_ = d; break;
    case dmTopLeft: topLeftDelta_ = d; break;
    case dmBottomRight: bottomRightDelta_ = d; break;
    case dmTopRight: topLeftDelta_.Y = d.Y, bottomRightDelta_.X = d.X; break;
    case dmBottomLeft: topLeftDelta_.X = d.X, bottomRightDelta_.Y = d.Y; break;
    case dmNothing: break;
  }
  // Clamped here, so that PaintGuides draws the very deltas MouseUp applies.
  ClampDrag(A);
  ShowGuides();
}

void TPrinterSpooler::MouseDown(Qt::MouseButton Button, int X, int Y) {
  if (Button != Qt::LeftButton) return;
  dragging_ = true;
  dragStart_ = {X, Y};
  topLeftDelta_ = bottomRightDelta_ = {};
}

void TPrinterSpooler::MouseUp(Qt::MouseButton Button, int X, int Y) {
  if (Button != Qt::LeftButton) return;
  // A release where the press was changes nothing. The scale divides below, so it must not be 0.
  if (TPoint{X, Y} != dragStart_ && MapScale() > 0) {
    const double scale = MapScale();
    // Back from preview to printer pixels: at a scale of 0.25 a delta of 28 becomes 112.
    auto toPrinter = [scale](int Pixels) { return static_cast<int>(std::lround(Pixels / scale)); };
    const int oldWidth = PrintableWidth(), oldHeight = PrintableHeight();
    printable_.Left += toPrinter(topLeftDelta_.X);
    printable_.Top += toPrinter(topLeftDelta_.Y);
    printable_.Right += toPrinter(bottomRightDelta_.X);
    printable_.Bottom += toPrinter(bottomRightDelta_.Y);
    if (topLeftDelta_ != bottomRightDelta_) metricsValid_ = false;
    pageValid_ = false;
    // An area moved as a whole keeps its size, so the texts need no new layout and a fresh
    // rendering will do.
    if ((PrintableWidth() != oldWidth || PrintableHeight() != oldHeight) && OnRequestParse) {
      FireRequestParse();
    }
    update();
  }
  // printable_ holds the deltas by now; left set, they would be added a second time by
  // PaintGuides.
  topLeftDelta_ = bottomRightDelta_ = {};
  dragging_ = false;
}

void TPrinterSpooler::HideGuidesOnLeave() {
  if (guidesShown_) MouseMove(0, 0);
}

void TPrinterSpooler::ShowGuides() {
  // Repaints just on a change, so that hovering over the area does not redraw the control with
  // each move.
  if (guidesShown_) return;
  guidesShown_ = true;
  update();
}

void TPrinterSpooler::HideGuides() {
  if (!guidesShown_) return;
  guidesShown_ = false;
  update();
}

void TPrinterSpooler::PaintGuides(QPainter& Painter) {
  const TRect A = PreviewArea();
  // The area as it would be if the button were released now.
  const int L = A.Left + topLeftDelta_.X, T = A.Top + topLeftDelta_.Y;
  const int R = A.Right + bottomRightDelta_.X, B = A.Bottom + bottomRightDelta_.Y;
  const int pageWidth = previewWidth_ - pageLift_, pageHeight = previewHeight_ - pageLift_;
  Painter.save();
  // Over white this mode gives the pen's own colour, over black its complement, so the guides stay
  // visible on the page's texts too.
  Painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(ToQColor(ColorStructure), 0, Qt::SolidLine));
  // Rectangles as the canvas outlines them: the right and bottom edge one pixel in.
  auto outline = [&Painter](int Left, int Top, int Right, int Bottom) {
    Painter.drawRect(Left, Top, Right - Left - 1, Bottom - Top - 1);
  };
  outline(L, T, R, B);
  const int c = CornerSize;
  // The squares sit one pixel inside the outline. Sharing its pixels, they would invert them a
  // second time and wipe the line out.
  outline(L + 1, T + 1, L + c, T + c);
  outline(R - c, B - c, R - 1, B - 1);
  outline(R - c, T + 1, R - 1, T + c);
  outline(L + 1, B - c, L + c, B - 1);
  Painter.setPen(QPen(ToQColor(ColorStructure), 0, Qt::DotLine));
  // Dotted guides run from the top-left corner to the page's top and left edge, and from the
  // bottom-right corner to its right and bottom edge; each spans the margin its label gives.
  Painter.drawLine(L, T, L, 0);
  Painter.drawLine(L, T, 0, T);
  Painter.drawLine(R, B, pageWidth, B);
  Painter.drawLine(R, B, R, pageHeight);
  Painter.restore();
  const std::string top = Centimetres(PreviewYToMM(T)), left = Centimetres(PreviewXToMM(L));
  // Right and bottom margins count from the far edge of the page, so the distance is converted,
  // not the position.
  const std::string right = Centimetres(PreviewXToMM(pageWidth - R));
  const std::string bottom = Centimetres(PreviewYToMM(pageHeight - B));
  // Each label beside its guide, stepping along it past the corner squares and the labels
  // placed before it: at small margins or a small area they would share the same pixels, and
  // inverted over each other none of them could be read.
  std::vector<QRect> taken = {QRect(QPoint(L, T), QPoint(L + c, T + c)), QRect(QPoint(R - c - 1, B - c - 1), QPoint(R, B)),
                              QRect(QPoint(R - c - 1, T), QPoint(R, T + c)), QRect(QPoint(L, B - c - 1), QPoint(L + c, B))};
  const QRect page(0, 0, pageWidth, pageHeight);
  // The order decides who gives way: the top label is placed first, the right one has to avoid all
  // the others. With L and T at 5 the top label would start at x = 7, on the corner piece that
  // ends at 17, and so moves to 20.
  const struct {
    const std::string& text;
    QRect start;
    QPoint step;
  } labels[] = {{top, LabelRect(top, {L + 2, 2}, TCorner::TopLeft), {2, 0}},
                {left, LabelRect(left, {2, T + 2}, TCorner::TopLeft), {0, 2}},
                {bottom, LabelRect(bottom, {R - 2, pageHeight - 2}, TCorner::BottomRight), {-2, 0}},
                {right, LabelRect(right, {pageWidth - 2, B - 2}, TCorner::BottomRight), {0, -2}}};
  for (const auto& label : labels) {
    const QRect place = FreePlace(label.start, taken, label.step, page);
    PaintLabel(Painter, label.text, place);
    taken.push_back(place);
  }
  if (!ShowDebugInfos) return;
  // Without a printer there are no metrics, and default ones are shown instead.
  const TPrinterMetrics metrics = metrics_.value_or(TPrinterMetrics{});
  const std::string lines[] = {
      "Printer X " + std::to_string(printerWidth_) + " pix",
      "Printer Y " + std::to_string(printerHeight_) + " pix",
      "Printer X " + QString::number(double(metrics.WidthMM), 'f', 1).toStdString() + " mm",
      "Printer Y " + QString::number(double(metrics.HeightMM), 'f', 1).toStdString() + " mm",
      "OddRatio  " + QString::number(aspect_, 'f', 1).toStdString() + " [x/y]",
      "Preview W " + std::to_string(previewWidth_) + " pix",
      "Preview H " + std::to_string(previewHeight_) + " pix",
      "Res Horz  " + std::to_string(resX_) + " dpi",
      "Res Vert  " + std::to_string(resY_) + " dpi"};
  int y = 10;
  for (const std::string& line : lines) {
    PaintLabel(Painter, line, LabelRect(line, {10, y}, TCorner::TopLeft));
    y += 15;
  }
}

void TPrinterSpooler::mousePressEvent(QMouseEvent* Event) {
  MouseDown(Event->button(), Event->position().toPoint().x(), Event->position().toPoint().y());
}

void TPrinterSpooler::mouseMoveEvent(QMouseEvent* Event) {
  MouseMove(Event->position().toPoint().x(), Event->position().toPoint().y());
}

void TPrinterSpooler::mouseReleaseEvent(QMouseEvent* Event) {
  MouseUp(Event->button(), Event->position().toPoint().x(), Event->position().toPoint().y());
}

}  // namespace qv
