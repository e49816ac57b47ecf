#pragma once
// A caption over a background rectangle of one colour that is blended, with one alpha for all
// of it, over whatever the parent drew beneath; an inner margin keeps the text off the edges.
// Otherwise it behaves like the platform's label: alignment, layout, word wrap, automatic size,
// an accelerator ("&") that gives the focus to another control.
#include "foundation/graphics/color.h"
#include "platform/gui/font.h"
#include "platform/gui/store_and_repaint.h"
#include "platform/gui/notify_event.h"
#include "platform/gui/rect_size.h"

#include <cstdint>
#include <string>

#include <QPointer>
#include <QWidget>

namespace qv {

class TCanvas;

class TTranspLabel : public QWidget {
public:
  enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
  enum class TTextLayout { tlTop, tlCenter, tlBottom };

  explicit TTranspLabel(QWidget* parent = nullptr);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value) { StoreAndRepaint(*this, alignment_, value); }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  std::uint8_t BackGroundAlphaValue() const { return alpha_; }
  void SetBackGroundAlphaValue(std::uint8_t value) { StoreAndRepaint(*this, alpha_, value); }
  TColor BackGroundColor() const { return backGroundColor_; }
  void SetBackGroundColor(TColor value) { StoreAndRepaint(*this, backGroundColor_, value); }
  int BackGroundBorderSize() const { return borderSize_; }
  void SetBackGroundBorderSize(int value);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout value) { StoreAndRepaint(*this, layout_, value); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);

  // "&" marks the accelerator and is not drawn.
  bool ShowAccelCharOfLabel = true;
  // Gets the focus when the accelerator is pressed.
  QPointer<QWidget> FocusControlOfLabel;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // With AutoSize: text size plus the margins on every side; a right-aligned label keeps its
  // right edge.
  void AdjustBounds();

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void DrawCaption(TCanvas& canvas, TRect& rect, unsigned flags) const;
  void GrabAccelerator();

  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool autoSize_ = true;
  std::uint8_t alpha_ = 100;
  TColor backGroundColor_ = clBlack;
  int borderSize_ = 0;
  std::string caption_;
  TTextLayout layout_ = TTextLayout::tlTop;
  bool wordWrap_ = false;
  TFont font_;
  int shortcutId_ = 0;
};

}  // namespace qv
