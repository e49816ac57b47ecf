/*
 * Shows a caption as a link that changes its font under the pointer and opens its target on a
 * click. Two fonts carry the state: font_ is what gets painted, and savedFont_ is what MouseLeave
 * puts back. The event handlers only pass on to MouseEnter, MouseLeave and Click, and a click
 * reaches the opener only through the check of the target's beginning.
 */
#include "ui/controls/hyperlink_label.h"

#include "platform/gui/canvas.h"
#include "platform/gui/store_and_repaint.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include <QMouseEvent>

namespace qv {

bool IsOpenableLinkTarget(const std::string& target) {
  std::string lower = target.substr(0, 8);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
}

THyperlinkLabel::THyperlinkLabel(QWidget* parent) : QLabel(parent) {
  font_.Color = clBlue;
  font_.Style = fsUnderline;
  setCursor(Qt::PointingHandCursor);
}

void THyperlinkLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  // QLabel gets the text too, for its size hint, although PaintOn draws from caption_.
  setText(QString::fromStdString(caption));
  update();
}

void THyperlinkLabel::SetFont(const TFont& font) {
  font_ = font;
  update();
}

void THyperlinkLabel::SetMouseOverChange(TMouseOverChange change) {
  StoreAndRepaint(*this, mouseOverChange_, change);
}

void THyperlinkLabel::SetHyperlinkColor(TColor color) {
  savedFont_.Color = color;
  hyperlinkColor_ = color;
  font_ = savedFont_;
  update();
}

void THyperlinkLabel::SetHyperlinkClickedColor(TColor color) {
  clickedColor_ = color;
  update();
}

void THyperlinkLabel::SetHyperlinkMouseOverColor(TColor color) {
  mouseOverColor_ = color;
  update();
}

void THyperlinkLabel::SetHyperlinkMouseOverFStyles(TFontStyles styles) {
  StoreAndRepaint(*this, mouseOverStyles_, styles);
}

void THyperlinkLabel::SetHyperlink(const std::string& target) {
  StoreAndRepaint(*this, hyperlink_, target);
}

void THyperlinkLabel::SetHyperlinkPrefix(const std::string& prefix) {
  StoreAndRepaint(*this, prefix_, prefix);
}

void THyperlinkLabel::SetTextRotation(int tenthsOfDegree) {
  StoreAndRepaint(*this, textRotation_, tenthsOfDegree);
}

void THyperlinkLabel::SetUseAsHyperlink(bool use) {
  if (use == useAsHyperlink_) return;
  useAsHyperlink_ = use;
  setCursor(use ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

// Without a hyperlink the caption is the target: the prefix mailto: lets a label that shows a bare
// mail address open it.
std::string THyperlinkLabel::Target() const { return prefix_ + (hyperlink_.empty() ? caption_ : hyperlink_); }

void THyperlinkLabel::OpenHyperlink() {
  if (!parentWidget()) return;
  const std::string target = Target();
  // A label's target may come from a skin or a server; anything but a web or mail address
  // could start a program, so it is not handed to the opener.
  if (!IsOpenableLinkTarget(target)) return;
  // By the convention of the Windows shell, results up to 32 are errors; the link then keeps its
  // colour.
  if (ShellOpen(target) <= 32) return;
  // The pointer is usually still over the label, and leaving it restores savedFont_, so the
  // clicked colour must go into both fonts to last.
  savedFont_.Color = clickedColor_;
  font_.Color = clickedColor_;
  update();
}

void THyperlinkLabel::MouseEnter() {
  if (!useAsHyperlink_) return;
  // Saved before any change, since MouseLeave puts back exactly this font.
  savedFont_ = font_;
  if (mouseOverChange_ == TMouseOverChange::moColor || mouseOverChange_ == TMouseOverChange::moColorStyle)
    font_.Color = mouseOverColor_;
  if (mouseOverChange_ == TMouseOverChange::moStyle || mouseOverChange_ == TMouseOverChange::moColorStyle)
    font_.Style = mouseOverStyles_;
  update();
}

void THyperlinkLabel::MouseLeave() {
  if (!useAsHyperlink_) return;
  font_ = savedFont_;
  update();
}

void THyperlinkLabel::Click() {
  // The handler runs first, and the target is put together only afterwards, so a handler can still
  // change where the link leads.
  if (OnClick) OnClick();
  if (useAsHyperlink_) OpenHyperlink();
}

void THyperlinkLabel::PaintOn(TCanvas& canvas) {
  // Turned text goes its own way and is drawn as a single line, without the word wrap used below.
  if (textRotation_ != 0) {
    PaintRotated(canvas);
    return;
  }
  canvas.Font = font_;
  if (!isEnabled()) canvas.Font.Color = clGrayText;
  canvas.Brush.Style = TBrushStyle::bsClear;
  TRect rect{0, 0, width(), height()};
  canvas.DrawText(caption_, rect, DT_LEFT | (wordWrap() ? DT_WORDBREAK : 0));
}

void THyperlinkLabel::PaintRotated(TCanvas& canvas) {
  canvas.Font = font_;
  // The angle is in tenths of a degree, so 900 is a quarter turn.
  canvas.Font.Escapement = static_cast<std::int16_t>(textRotation_ & 0xFFFF);
  canvas.Brush.Style = TBrushStyle::bsClear;
  // The text starts at the label's centre and turns around it.
  const int x = width() / 2, y = height() / 2;
  if (isEnabled()) {
    canvas.TextOut(x, y, caption_);
    return;
  }
  // Disabled text is drawn twice, a light copy one pixel down and right and then the shadow colour
  // over it, which makes it look engraved.
  canvas.Font.Color = clBtnHighlight;
  canvas.TextOut(x + 1, y + 1, caption_);
  canvas.Font.Color = clBtnShadow;
  canvas.TextOut(x, y, caption_);
}

void THyperlinkLabel::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  PaintOn(canvas);
}

void THyperlinkLabel::enterEvent(QEnterEvent*) { MouseEnter(); }

void THyperlinkLabel::leaveEvent(QEvent*) { MouseLeave(); }

void THyperlinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Only a release inside the label counts, so dragging off it before letting go cancels the
  // click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}

}  // namespace qv
