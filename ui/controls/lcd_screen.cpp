/*
 * Turns text lines into a padded working copy and paints it cell by cell, from a prepared picture
 * of an unlit cell with the lit dots drawn over it. Setters store a value and rebuild what depends
 * on it: PrepareMatrix the unlit cell, UpdateLitColour the lit colour, PrepareText the working
 * lines. CalcSize links counts and control size in both directions, and painting relies on the
 * geometry it leaves behind. The timer rotates the working lines through ScrollTick, while
 * PrepareText puts them back at the start position.
 */
#include "ui/controls/lcd_screen.h"

#include "foundation/graphics/color_math.h"
#include "platform/core/text.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/message_box.h"

#include <algorithm>
#include <cstdlib>

#include <QEvent>

namespace qv {
namespace {

void PadRight(std::string& line, std::size_t length) {
  if (line.size() < length) line.append(length - line.size(), ' ');
}

// A line of nothing but blanks gives an empty string. For "  ab " the first non-blank is at 2 and
// the last at 3, so two characters are taken from 2.
std::string Trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Starting lastWidth_ and lastHeight_ at the present size keeps the first CalcSize from taking
// Qt's initial size for one given from outside, which would replace the default character and line
// counts.
TLCDScreen::TLCDScreen(QWidget* parent) : QWidget(parent), lastWidth_(width()), lastHeight_(height()) {
  // Every paint covers the whole control in opaque colours, so what lies behind it (the skin
  // frame and the window below the main window's clock) is not painted for a blinking colon.
  setAttribute(Qt::WA_OpaquePaintEvent);
  timer_.setInterval(static_cast<int>(scrollSpeed_));
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { ScrollTick(); });
  PrepareMatrix();
  UpdateLitColour();
  PrepareText();
}

TLCDScreen::~TLCDScreen() = default;

// On refusal the user sees the message and the caller returns before it stores anything, so the
// old value stays in force.
bool TLCDScreen::AcceptAtLeastOne(int value, const char* message) const {
  if (value >= 1) return true;
  MessageBox(message, "", MB_OK | MB_ICONERROR);
  return false;
}

// PaintOn reads the cell and dot sizes without computing them, so they are brought up to date
// before the paint is requested. The unlit cell is not rebuilt here.
void TLCDScreen::Repaint() {
  CalcSize();
  update();
}

void TLCDScreen::SetBorderColor(TColor color) {
  if (color == borderColor_) return;
  borderColor_ = color;
  Repaint();
}

void TLCDScreen::SetBorderSpace(std::uint8_t space) {
  if (space == borderSpace_) return;
  borderSpace_ = space;
  Repaint();
}

void TLCDScreen::SetBorderStyle(TLCDBorder style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  Repaint();
}

void TLCDScreen::SetCharSpacing(std::uint8_t spacing) {
  if (spacing == charSpacing_) return;
  charSpacing_ = spacing;
  Repaint();
}

void TLCDScreen::SetLineSpacing(std::uint8_t spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Repaint();
}

void TLCDScreen::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  // The background colour is part of the unlit cell's picture, so that picture has to be drawn
  // again.
  PrepareMatrix();
  Repaint();
}

void TLCDScreen::SetDotMatrix(TDotMatrix matrix) {
  if (matrix == dotMatrix_) return;
  dotMatrix_ = matrix;
  PrepareMatrix();
  Repaint();
}

void TLCDScreen::SetPixelShape(TPixelShape shape) {
  if (shape == pixelShape_) return;
  pixelShape_ = shape;
  PrepareMatrix();
  Repaint();
}

void TLCDScreen::SetPixelSpacing(std::uint8_t spacing) {
  if (spacing == pixelSpacing_) return;
  pixelSpacing_ = spacing;
  PrepareMatrix();
  Repaint();
}

void TLCDScreen::SetPixelSize(TPixelSize size) {
  if (size == pixelSize_) return;
  pixelSize_ = size;
  PrepareMatrix();
  Repaint();
}

void TLCDScreen::SetPixelWidth(std::uint8_t width) {
  // Under a preset pixel size CalcSize overwrites the width and height, so a value is taken only
  // with pixCustom.
  if (pixelSize_ != TPixelSize::pixCustom || width == pixelWidth_) return;
  if (!AcceptAtLeastOne(width, "Display pixel width must be 1 or greater!")) return;
  pixelWidth_ = width;
  PrepareMatrix();
  Repaint();
}

void TLCDScreen::SetPixelHeight(std::uint8_t height) {
  if (pixelSize_ != TPixelSize::pixCustom || height == pixelHeight_) return;
  if (!AcceptAtLeastOne(height, "Display pixel height must be 1 or greate!")) return;
  pixelHeight_ = height;
  PrepareMatrix();
  Repaint();
}

void TLCDScreen::SetNoOfLines(std::uint8_t lines) {
  if (lines == noOfLines_ || !AcceptAtLeastOne(lines, "Display needs at least one line!")) return;
  noOfLines_ = lines;
  // With the timer running the lines are padded for the new count, which also returns them to
  // startHorz_. Otherwise the scrolled text stays, and CellChar supplies blanks where it is too
  // short.
  if (timer_.isActive()) PrepareText();
  else Repaint();
}

void TLCDScreen::SetNoOfChars(std::uint8_t chars) {
  if (chars == noOfChars_ || !AcceptAtLeastOne(chars, "Display needs at least one character!")) return;
  noOfChars_ = chars;
  if (timer_.isActive()) PrepareText();
  else Repaint();
}

void TLCDScreen::SetPixelOn(TColor color) {
  if (color == pixelOn_) return;
  pixelOn_ = color;
  UpdateLitColour();
  if (!scrollActive_) Repaint();
}

void TLCDScreen::SetIntensity(std::uint8_t percent) {
  if (percent == intensity_) return;
  intensity_ = percent;
  UpdateLitColour();
  if (!scrollActive_) Repaint();
}

void TLCDScreen::SetPixelOff(TColor color) {
  if (color == pixelOff_) return;
  pixelOff_ = color;
  // The off colour is used twice: in the unlit cell's picture and as one end of the blend for the
  // lit colour.
  PrepareMatrix();
  UpdateLitColour();
  if (!scrollActive_) Repaint();
}

void TLCDScreen::SetLines(const std::vector<std::string>& lines) {
  lines_ = lines;
  PrepareText();
}

void TLCDScreen::SetScrollMode(TScrollMode mode) {
  if (mode == scrollMode_) return;
  scrollMode_ = mode;
  PrepareText();
}

// There is no test for an equal value: setting the same position again puts a scrolled text back
// there.
void TLCDScreen::SetStartHorz(std::int32_t position) {
  startHorz_ = position;
  PrepareText();
}

void TLCDScreen::SetScrollActive(bool active) {
  if (active == scrollActive_) return;
  scrollActive_ = active;
  if (active) timer_.start();
  else timer_.stop();
  // Starting and stopping both return the text to startHorz_.
  PrepareText();
}

void TLCDScreen::SetScrollSpeed(std::uint32_t milliseconds) {
  if (milliseconds == scrollSpeed_) return;
  scrollSpeed_ = milliseconds;
  // QTimer takes an int, so larger values are capped for the timer while scrollSpeed_ keeps the
  // number as given.
  timer_.setInterval(static_cast<int>(std::min<std::uint32_t>(milliseconds, INT32_MAX)));
}

void TLCDScreen::SetScrollToZero(bool on) {
  if (on == scrollToZero_) return;
  scrollToZero_ = on;
  Repaint();
}

void TLCDScreen::UpdateLitColour() {
  // The initial intensity_ of 255 also comes down to 100 here, when the constructor calls this.
  intensity_ = std::min<std::uint8_t>(intensity_, 100);
  litColour_ = BlendColors(pixelOff_, pixelOn_, intensity_);
}

// Derives the geometry from the settings and resizes the control to fit. Only a size that differs
// from the one stored last time counts as given from outside and changes the character and line
// counts.
void TLCDScreen::CalcSize() {
  const bool resized = width() != lastWidth_ || height() != lastHeight_;
  if (pixelSize_ == TPixelSize::pixCustom) {
    dotW_ = pixelWidth_;
    dotH_ = pixelHeight_;
  } else {
    dotW_ = dotH_ = static_cast<int>(pixelSize_) + 1;
    // The preset is copied back, so a later switch to pixCustom starts from the dot size last
    // shown.
    pixelWidth_ = pixelHeight_ = static_cast<std::uint8_t>(dotW_);
  }
  matrix_ = DotMatrixSize(dotMatrix_);
  // A row of n dots has n - 1 gaps. A 5 x 7 matrix with dots of 2 and a spacing of 1 gives a cell
  // of 14 x 20.
  cellW_ = matrix_.Cols * dotW_ + (matrix_.Cols - 1) * pixelSpacing_;
  cellH_ = matrix_.Rows * dotH_ + (matrix_.Rows - 1) * pixelSpacing_;
  if (resized) {
    // One spacing is added because the last cell has none after it. With cells 14 wide, spacing 1
    // and border space 3, a width of 210 gives (210 - 6 + 1) / 15 = 13 characters, and the control
    // then snaps to 202.
    const int chars = (width() - 2 * borderSpace_ + charSpacing_) / (charSpacing_ + cellW_);
    const int lines = (height() - 2 * borderSpace_ + lineSpacing_) / (lineSpacing_ + cellH_);
    noOfChars_ = static_cast<std::uint8_t>(std::clamp(chars, 1, 255));
    noOfLines_ = static_cast<std::uint8_t>(std::clamp(lines, 1, 255));
  }
  // Stored before resize(), so that the CalcSize run by resizeEvent finds the size unchanged and
  // the nesting ends. The final 2 is one border pixel on each side: 12 + 6 + 13 * 14 + 2 = 202.
  lastWidth_ = charSpacing_ * (noOfChars_ - 1) + 2 * borderSpace_ + noOfChars_ * cellW_ + 2;
  lastHeight_ = lineSpacing_ * (noOfLines_ - 1) + 2 * borderSpace_ + noOfLines_ * cellH_ + 2;
  if (width() != lastWidth_ || height() != lastHeight_) resize(lastWidth_, lastHeight_);
}

// The caller sets pen and brush to the dot's colour beforehand. With psShaped the lit dots are
// round and the unlit ones square.
void TLCDScreen::DrawDot(TCanvas& canvas, int x, int y, bool lit) const {
  if (dotW_ == 1 && dotH_ == 1) {
    canvas.SetPixel(x, y, canvas.Brush.Color);
    return;
  }
  const TRect box{x, y, x + dotW_, y + dotH_};
  const bool round = pixelShape_ == TPixelShape::psRound || (lit && pixelShape_ == TPixelShape::psShaped);
  if (round) canvas.Ellipse(box);
  else canvas.FillRect(box);
}

// CalcSize comes first because the bitmap takes its size from cellW_ and cellH_. The picture
// depends on the background, off colour, font, and dot shape, size and spacing, so a change to one
// of these must lead here.
void TLCDScreen::PrepareMatrix() {
  CalcSize();
  unlitCell_ = std::make_unique<TBitmap>(cellW_, cellH_, 24);
  TCanvas& canvas = unlitCell_->Canvas();
  canvas.Brush = {color_, TBrushStyle::bsSolid};
  canvas.FillRect({0, 0, cellW_, cellH_});
  canvas.Pen = {pixelOff_, 1, TPenStyle::psSolid};
  canvas.Brush.Color = pixelOff_;
  for (int r = 0; r < matrix_.Rows; ++r)
    for (int c = 0; c < matrix_.Cols; ++c) DrawDot(canvas, c * (dotW_ + pixelSpacing_), r * (dotH_ + pixelSpacing_), false);
  unlitCell_->Dormant();
}

void TLCDScreen::PrepareText() {
  // The old lines are kept for the comparison at the end, which decides which cells to repaint.
  const std::vector<std::string> shown = std::move(workLines_);
  workLines_.clear();
  for (const std::string& line : lines_) workLines_.push_back(Utf8ToWin1252(line));
  horzPos_ = 0;
  while (workLines_.size() < noOfLines_) workLines_.push_back(" ");
  // Each line gets its own loop length: with 10 cells, "HELLO" is padded to 10 and a line of 12
  // characters becomes 13, the extra blank parting its end from its start.
  if (scrollMode_ == TScrollMode::smIndependant) {
    for (std::string& line : workLines_) {
      if (line.empty()) continue;
      line += ' ';
      PadRight(line, noOfChars_);
    }
  } else {
    // All non-empty lines get one common length, so they stay in step while rotating. With 10
    // cells and a longest line of 12 that is 12 + 1 + 10 = 23, a full display width of blanks
    // after the longest text.
    std::size_t longest = noOfChars_;
    for (const std::string& line : workLines_) longest = std::max(longest, Trimmed(line).size());
    for (std::string& line : workLines_) {
      if (line.empty()) continue;
      line = Trimmed(line) + ' ';
      PadRight(line, longest + 1 + noOfChars_);
    }
  }
  if (horzPos_ != startHorz_) Scroll(startHorz_ - horzPos_, 0);
  RepaintChangedCells(shown);
}

char TLCDScreen::CellChar(const std::vector<std::string>& lines, int line, int column) {
  if (line >= static_cast<int>(lines.size())) return ' ';
  const std::string& text = lines[static_cast<std::size_t>(line)];
  return column < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(column)] : ' ';
}

// The 1 skips the border line. With border space 3, cells 14 wide and spacing 1, column 2 starts
// at 3 + 1 + 2 * 15 = 34.
TPoint TLCDScreen::CellOrigin(int line, int column) const {
  return {borderSpace_ + 1 + column * (cellW_ + charSpacing_), borderSpace_ + 1 + line * (cellH_ + lineSpacing_)};
}

void TLCDScreen::RepaintChangedCells(const std::vector<std::string>& shown) {
  const QSize before = size();
  CalcSize();
  // A new size moves or adds cells, so comparing characters is no longer enough.
  if (size() != before) {
    update();
    return;
  }
  for (int l = 0; l < noOfLines_; ++l)
    for (int c = 0; c < noOfChars_; ++c)
      if (CellChar(shown, l, c) != CellChar(workLines_, l, c)) {
        const TPoint at = CellOrigin(l, c);
        update(at.X, at.Y, cellW_, cellH_);
      }
}

// Negative steps move the text left or up, positive ones right or down, and what leaves one end
// comes back at the other. A dx of -2 turns "ABCD " into "CD AB".
void TLCDScreen::Scroll(int dx, int dy) {
  horzPos_ += dx;
  const std::size_t shown = std::min<std::size_t>(workLines_.size(), noOfLines_);
  if (dx != 0) {
    for (std::size_t i = 0; i < shown; ++i) {
      std::string& line = workLines_[i];
      // Empty lines stay unpadded, and the remainder below would divide by zero for them.
      if (line.empty()) continue;
      const auto shift = static_cast<std::size_t>(std::abs(dx)) % line.size();
      if (dx < 0) std::rotate(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(shift), line.end());
      else std::rotate(line.rbegin(), line.rbegin() + static_cast<std::ptrdiff_t>(shift), line.rend());
    }
  }
  if (workLines_.empty()) return;
  // All working lines take part, so lines beyond the display's height come into view.
  for (int i = 0; i < std::abs(dy); ++i) {
    if (dy < 0) std::rotate(workLines_.begin(), workLines_.begin() + 1, workLines_.end());
    else std::rotate(workLines_.rbegin(), workLines_.rbegin() + 1, workLines_.rend());
  }
}

void TLCDScreen::ScrollTick() {
  if (!scrollToZero_) {
    Scroll(scrollHorz_, scrollVert_);
    Repaint();
    return;
  }
  // Once the position is at or below zero the text stands still, though the timer goes on, until
  // PrepareText sets a positive start again.
  if (horzPos_ <= 0) return;
  Scroll(scrollHorz_, scrollVert_);
  Repaint();
  // The callback needs a step that lands exactly on 0: from 4 with a step of -2 it comes on the
  // second tick, after the repaint request.
  if (horzPos_ == 0 && OnZeroReached) OnZeroReached();
}

// Composes the picture in a bitmap and copies it over in one go. The background fill covers the
// full area, as the opaque paint attribute set in the constructor demands.
void TLCDScreen::PaintOn(TCanvas& canvas) {
  const int w = width(), h = height();
  TBitmap work(w, h, 24);
  TCanvas& out = work.Canvas();
  out.Brush = {color_, TBrushStyle::bsSolid};
  out.FillRect({0, 0, w, h});
  if (borderStyle_ != TLCDBorder::bsNone) {
    const TColor light = borderStyle_ == TLCDBorder::bsSingle ? borderColor_ : clBtnHighlight;
    const TColor dark = borderStyle_ == TLCDBorder::bsSingle ? borderColor_ : clBtnShadow;
    out.Pen = {borderStyle_ == TLCDBorder::bsRaised ? light : dark, 1, TPenStyle::psSolid};
    out.MoveTo(w - 1, 0);
    out.LineTo(w - 1, h - 1);
    out.LineTo(-1, h - 1);
    out.Pen.Color = borderStyle_ == TLCDBorder::bsRaised ? dark : light;
    out.MoveTo(w - 1, 0);
    out.LineTo(0, 0);
    out.LineTo(0, h - 1);
  }
  // A disabled display shows only its background and border, without even the unlit dots.
  if (isEnabled()) {
    out.Pen = {litColour_, 1, TPenStyle::psSolid};
    out.Brush = {litColour_, TBrushStyle::bsSolid};
    for (int l = 0; l < noOfLines_; ++l) {
      for (int c = 0; c < noOfChars_; ++c) {
        const char ch = CellChar(workLines_, l, c);
        const auto [x, y] = CellOrigin(l, c);
        out.Draw(x, y, *unlitCell_);
        if (ch == ' ') continue;
        // char may be signed, so codes above 127 are made positive before the font lookup.
        const auto code = static_cast<std::uint8_t>(ch);
        for (int r = 0; r < matrix_.Rows; ++r)
          for (int k = 0; k < matrix_.Cols; ++k)
            if (DotLit(dotMatrix_, code, r, k)) DrawDot(out, x + k * (dotW_ + pixelSpacing_), y + r * (dotH_ + pixelSpacing_), true);
      }
    }
  }
  work.Dormant();
  canvas.Draw(0, 0, work);
}

void TLCDScreen::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  PaintOn(canvas);
}

void TLCDScreen::resizeEvent(QResizeEvent*) { CalcSize(); }

void TLCDScreen::changeEvent(QEvent* event) {
  // PaintOn leaves the cells out when disabled, so a change of state needs a new paint.
  if (event->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(event);
}

}  // namespace qv
