#pragma once
// A character LCD imitation: lines of character cells, each a matrix of lit and unlit dots from
// the built-in dot fonts. The control sizes itself from the number of characters and lines and
// the dot geometry; a size given from outside first decides how many characters and lines fit.
// Text may scroll by whole characters on a timer.
#include "foundation/base/geometry.h"
#include "foundation/graphics/color.h"
#include "ui/controls/lcd_dot_fonts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTimer>
#include <QWidget>

namespace qv {

class TBitmap;
class TCanvas;

enum class TPixelSize {
  pix1x1, pix2x2, pix3x3, pix4x4, pix5x5, pix6x6, pix7x7, pix8x8,
  pix9x9, pix10x10, pix11x11, pix12x12, pix13x13, pix14x14, pix15x15, pix16x16, pixCustom
};
enum class TPixelShape { psSquare, psShaped, psRound };
enum class TLCDBorder { bsRaised, bsLowered, bsSingle, bsNone };
enum class TScrollMode { smIndependant, smDependant };

class TLCDScreen : public QWidget {
public:
  explicit TLCDScreen(QWidget* parent = nullptr);
  ~TLCDScreen() override;

  std::function<void()> OnZeroReached;

  std::string About() const { return "About LCDScreen"; }

  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor color);
  std::uint8_t BorderSpace() const { return borderSpace_; }
  void SetBorderSpace(std::uint8_t space);
  TLCDBorder BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TLCDBorder style);
  std::uint8_t CharSpacing() const { return charSpacing_; }
  void SetCharSpacing(std::uint8_t spacing);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TDotMatrix DotMatrix() const { return dotMatrix_; }
  void SetDotMatrix(TDotMatrix matrix);
  std::uint8_t Intensity() const { return intensity_; }
  void SetIntensity(std::uint8_t percent);
  // One entry per display line, UTF-8; shown in the Windows code page of the dot fonts.
  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(const std::vector<std::string>& lines);
  std::uint8_t LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(std::uint8_t spacing);
  std::uint8_t NoOfLines() const { return noOfLines_; }
  void SetNoOfLines(std::uint8_t lines);
  std::uint8_t NoOfChars() const { return noOfChars_; }
  void SetNoOfChars(std::uint8_t chars);
  std::uint8_t PixelHeight() const { return pixelHeight_; }
  void SetPixelHeight(std::uint8_t height);
  std::uint8_t PixelWidth() const { return pixelWidth_; }
  void SetPixelWidth(std::uint8_t width);
  TColor PixelOff() const { return pixelOff_; }
  void SetPixelOff(TColor color);
  TColor PixelOn() const { return pixelOn_; }
  void SetPixelOn(TColor color);
  TPixelShape PixelShape() const { return pixelShape_; }
  void SetPixelShape(TPixelShape shape);
  TPixelSize PixelSize() const { return pixelSize_; }
  void SetPixelSize(TPixelSize size);
  std::uint8_t PixelSpacing() const { return pixelSpacing_; }
  void SetPixelSpacing(std::uint8_t spacing);
  bool ScrollActive() const { return scrollActive_; }
  void SetScrollActive(bool active);
  TScrollMode ScrollMode() const { return scrollMode_; }
  void SetScrollMode(TScrollMode mode);
  std::uint32_t ScrollSpeed() const { return scrollSpeed_; }
  void SetScrollSpeed(std::uint32_t milliseconds);
  std::int8_t ScrollVert() const { return scrollVert_; }
  void SetScrollVert(std::int8_t lines) { scrollVert_ = lines; }
  std::int8_t ScrollHorz() const { return scrollHorz_; }
  void SetScrollHorz(std::int8_t chars) { scrollHorz_ = chars; }
  bool ScrollToZero() const { return scrollToZero_; }
  void SetScrollToZero(bool on);
  std::int32_t StartHorz() const { return startHorz_; }
  void SetStartHorz(std::int32_t position);

  TColor LitColour() const { return litColour_; }
  // The prepared (padded, scrolled) lines, in the Windows code page.
  const std::vector<std::string>& WorkLines() const { return workLines_; }
  int HorzPos() const { return horzPos_; }

  // One scroll step, as the timer runs it.
  void ScrollTick();
  // The display as it paints, Width x Height.
  void PaintOn(TCanvas& canvas);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void CalcSize();
  void PrepareMatrix();
  void PrepareText();
  // After the text changed: the cells whose character changed, or all of the screen when its
  // size changed. A clock that blinks its colon repaints one cell, not what lies behind it all.
  void RepaintChangedCells(const std::vector<std::string>& shown);
  // The character a cell shows, a blank past the end of the lines.
  static char CellChar(const std::vector<std::string>& lines, int line, int column);
  TPoint CellOrigin(int line, int column) const;
  void UpdateLitColour();
  void Scroll(int dx, int dy);
  void Repaint();
  void DrawDot(TCanvas& canvas, int x, int y, bool lit) const;
  // A value below 1 is refused with the given message.
  bool AcceptAtLeastOne(int value, const char* message) const;

  TColor borderColor_ = clBlack;
  std::uint8_t borderSpace_ = 3;
  TLCDBorder borderStyle_ = TLCDBorder::bsLowered;
  std::uint8_t charSpacing_ = 1;
  TColor color_ = clSilver;
  TDotMatrix dotMatrix_ = TDotMatrix::mat5x7;
  std::uint8_t intensity_ = 255;
  std::vector<std::string> lines_;
  std::uint8_t lineSpacing_ = 1;
  std::uint8_t noOfLines_ = 1;
  std::uint8_t noOfChars_ = 10;
  std::uint8_t pixelHeight_ = 2;
  std::uint8_t pixelWidth_ = 2;
  TColor pixelOff_ = 0xAAAAAA;
  TColor pixelOn_ = clBlack;
  TPixelShape pixelShape_ = TPixelShape::psSquare;
  TPixelSize pixelSize_ = TPixelSize::pix2x2;
  std::uint8_t pixelSpacing_ = 1;
  bool scrollActive_ = false;
  TScrollMode scrollMode_ = TScrollMode::smIndependant;
  std::uint32_t scrollSpeed_ = 250;
  std::int8_t scrollVert_ = 0;
  std::int8_t scrollHorz_ = 0;
  bool scrollToZero_ = false;
  std::int32_t startHorz_ = 0;

  int dotW_ = 2, dotH_ = 2;
  TDotMatrixSize matrix_;
  int cellW_ = 0, cellH_ = 0;
  TColor litColour_ = clBlack;
  std::vector<std::string> workLines_;
  int horzPos_ = 0;
  int lastWidth_ = 0, lastHeight_ = 0;
  // One cell with every dot unlit, copied for each character.
  std::unique_ptr<TBitmap> unlitCell_;
  QTimer timer_;
};

}  // namespace qv
