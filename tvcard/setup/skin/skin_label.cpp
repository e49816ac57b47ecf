/*
 * Draws a word-wrapped text and measures it with the same font and flags, so that a label given
 * the measured size breaks its lines where the measurement did.
 */
#include "tvcard/setup/skin/skin_label.h"

#include "platform/gui/canvas.h"
#include "platform/gui/text_layout.h"

#include <QImage>

namespace qv {
namespace {

// Message texts are shown as they are: an "&" is no accelerator here.
constexpr unsigned TextFlags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

}  // namespace

CSkinLabel::CSkinLabel(QWidget* parent) : QWidget(parent) {}

void CSkinLabel::SetFont(const std::string& face, int points, bool bold, bool italic) {
  font_.Name = face;
  font_.SetSize(points);
  font_.Style = (bold ? fsBold : 0) | (italic ? fsItalic : 0);
  update();
}

void CSkinLabel::SetText(const std::string& text) {
  text_ = text;
  update();
}

TSize CSkinLabel::MeasureText(int width) const {
  // DT_CALCRECT only works out the rectangle and draws nothing, so a one-pixel image is canvas
  // enough.
  QImage scratch(1, 1, QImage::Format_RGB32);
  TCanvas canvas(&scratch);
  canvas.Font = font_;
  TRect rect{0, 0, width, 0};
  canvas.DrawText(text_, rect, TextFlags | DT_CALCRECT);
  return {RectWidth(rect), RectHeight(rect)};
}

void CSkinLabel::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  canvas.Font = font_;
  canvas.Font.Color = clWindowText;
  // The clear brush keeps the dialog's background visible between the letters.
  canvas.Brush.Style = TBrushStyle::bsClear;
  TRect rect{0, 0, width(), height()};
  canvas.DrawText(text_, rect, TextFlags);
}

}  // namespace qv
