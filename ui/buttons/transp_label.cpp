/*
 * Paints a caption over a blended rectangle and fits the widget to its text. The setters here
 * store a changed value and then call AdjustBounds, which measures the caption on a scratch
 * canvas. DrawCaption serves both measuring and painting, told apart by DT_CALCRECT, so both use
 * the same font and the same treatment of "&". A new caption also registers its accelerator again,
 * which event() later turns into a change of focus.
 */
#include "ui/buttons/transp_label.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"

#include <QEvent>
#include <QImage>
#include <QKeySequence>

namespace qv {

TTranspLabel::TTranspLabel(QWidget* parent) : QWidget(parent) {}

void TTranspLabel::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  // Switching off keeps the present size, as AdjustBounds then returns at once.
  AdjustBounds();
}

void TTranspLabel::SetBackGroundBorderSize(int value) {
  if (borderSize_ == value) return;
  borderSize_ = value;
  AdjustBounds();
  update();
}

void TTranspLabel::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  AdjustBounds();
  update();
}

void TTranspLabel::SetCaption(const std::string& value) {
  if (caption_ == value) return;
  caption_ = value;
  GrabAccelerator();
  AdjustBounds();
  update();
}

void TTranspLabel::SetFont(const TFont& font) {
  if (font_ == font) return;
  font_ = font;
  AdjustBounds();
  update();
}

void TTranspLabel::GrabAccelerator() {
  // The old key has to go first, or the former caption's letter would still fire; 0 means that
  // none is held.
  if (shortcutId_ != 0) releaseShortcut(shortcutId_);
  shortcutId_ = grabShortcut(QKeySequence::mnemonic(QString::fromStdString(caption_)));
}

void TTranspLabel::DrawCaption(TCanvas& canvas, TRect& rect, unsigned flags) const {
  std::string text = caption_;
  // For measuring only: an empty caption, or a lone "&" that is not drawn, gets a blank so that it
  // still has the height of a line.
  if ((flags & DT_CALCRECT) && (text.empty() || (ShowAccelCharOfLabel && text == "&"))) text += ' ';
  if (!ShowAccelCharOfLabel) flags |= DT_NOPREFIX;
  canvas.Font = font_;
  canvas.Brush.Style = TBrushStyle::bsClear;
  if (isEnabled()) {
    canvas.DrawText(text, rect, flags);
    return;
  }
  // Embossed: a light copy one pixel down and right, the shadow on top.
  rect = {rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1};
  canvas.Font.Color = clBtnHighlight;
  canvas.DrawText(text, rect, flags);
  // Back by one, so the caller's rectangle ends at its original corner, also after measuring.
  rect = {rect.Left - 1, rect.Top - 1, rect.Right - 1, rect.Bottom - 1};
  canvas.Font.Color = clBtnShadow;
  canvas.DrawText(text, rect, flags);
}

void TTranspLabel::AdjustBounds() {
  if (!autoSize_) return;
  QImage measuring(1, 1, QImage::Format_ARGB32);
  TCanvas canvas(&measuring);
  TRect r{0, 0, width(), height()};
  DrawCaption(canvas, r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
  const int newWidth = RectWidth(r) + 2 * borderSize_, newHeight = RectHeight(r) + 2 * borderSize_;
  int left = x();
  // Growing from 80 to 100 moves the left edge 20 to the left, and the right edge stays.
  if (alignment_ == TAlignment::taRightJustify) left += width() - newWidth;
  setGeometry(left, y(), newWidth, newHeight);
}

void TTranspLabel::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  const int w = width(), h = height();
  TBitmap background(w, h);
  background.Canvas().Brush.Color = backGroundColor_;
  background.Canvas().FillRect({0, 0, w, h});
  canvas.AlphaBlend({0, 0, w, h}, background, {0, 0, w, h}, alpha_);

  TRect r{borderSize_, borderSize_, w - borderSize_, h - borderSize_};
  const unsigned align = alignment_ == TAlignment::taRightJustify ? DT_RIGHT
                         : alignment_ == TAlignment::taCenter     ? DT_CENTER
                                                                  : DT_LEFT;
  const unsigned flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | align;
  if (layout_ != TTextLayout::tlTop) {
    // Measures a copy, since DT_CALCRECT overwrites the rectangle and the alignment needs the full
    // width of r.
    TRect measured = r;
    DrawCaption(canvas, measured, flags | DT_CALCRECT);
    // Against the full height, not the inner one.
    const int shift = layout_ == TTextLayout::tlBottom ? h - measured.Bottom : (h - measured.Bottom) / 2;
    r.Top += shift;
    r.Bottom += shift;
  }
  DrawCaption(canvas, r, flags);
}

bool TTranspLabel::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    // The QPointer turns null when the control is deleted; if a condition fails, the event goes on
    // to QWidget.
    if (FocusControlOfLabel && isEnabled() && ShowAccelCharOfLabel && FocusControlOfLabel->isEnabled() &&
        FocusControlOfLabel->focusPolicy() != Qt::NoFocus) {
      FocusControlOfLabel->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
  }
  return QWidget::event(event);
}

void TTranspLabel::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TTranspLabel::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TTranspLabel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

}  // namespace qv
