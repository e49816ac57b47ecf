#pragma once
// The program's combo box: it draws its own frame and drop-down button and, in its special
// design, its own item look (a soft gradient per item and a rounded focus frame). The plain Qt
// look is kept when Flat is off.
#include "platform/gui/canvas.h"

#include <cstdint>
#include <functional>
#include <string>

#include <QComboBox>

namespace qv {

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Paints the frame instead of the built-in drawing when the special design is off.
using TOnDrawMainEvent = std::function<void(QWidget* control, TCanvas& canvas, TRect& rect)>;

class TEnhComboBox : public QComboBox {
public:
  explicit TEnhComboBox(QWidget* parent = nullptr);

  std::function<void()> OnCloseUp;
  TOnDrawMainEvent OnDrawMain;

  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // The colour the control shows: its parent's background while ParentColor is on.
  TColor EffectiveColor() const;
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool on);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);

  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  bool Ctl3D() const { return ctl3D_; }
  bool AlwaysShowBorder() const { return alwaysShowBorder_; }
  void SetAlwaysShowBorder(bool on);
  // The system's vertical scroll-bar width + 1.
  int ButtonWidth() const;
  TColor ColorBorderOuter() const { return colorBorderOuter_; }
  void SetColorBorderOuter(TColor color);
  TColor ColorBorderInner() const { return colorBorderInner_; }
  void SetColorBorderInner(TColor color);
  TColor ColorButton() const { return colorButton_; }
  void SetColorButton(TColor color);
  bool DrawSpecialDesign() const { return drawSpecialDesign_; }
  void SetDrawSpecialDesign(bool on);
  // The lines the list shows when it opens below (or above) the box, with a scroll bar for
  // the rest; fewer items give a shorter list.
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int count);
  // Never narrower than the control.
  int DropDownWidth() const;
  void SetDropDownWidth(int width);
  bool ExtendedInterface() const { return extendedInterface_; }
  void SetExtendedInterface(bool on) { extendedInterface_ = on; }
  bool HighLightDownButton() const { return highLightDownButton_; }
  void SetHighLightDownButton(bool on);
  int HorizontalExtent() const { return horizontalExtent_; }
  void SetHorizontalExtent(int extent);
  bool ShowBorderWhenInactive() const { return showBorderWhenInactive_; }
  void SetShowBorderWhenInactive(bool on) { showBorderWhenInactive_ = on; }
  bool Tooltip() const { return tooltip_; }
  void SetTooltip(bool on) { tooltip_ = on; }

  bool Hot() const { return hot_; }
  bool ButtonPressed() const { return buttonState_ & PressedBit; }

  virtual void DrawSpecialFrame(TCanvas& canvas, TRect rect);
  // The text extent of an item in the control's font; (0, 0) for a negative index.
  virtual TSize GetItemExtent(int index);
  // One owner-drawn item; focused draws its focus frame.
  void DrawItem(TCanvas& canvas, int index, const TRect& rect, bool focused);

  // The whole control as it paints.
  void PaintOn(TCanvas& canvas);

  // The pointer entering and leaving the control (hot tracking and the hint).
  void MouseEnter();
  void MouseLeave();

  void showPopup() override;
  void hidePopup() override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  static constexpr std::uint8_t PressedBit = 1;
  static constexpr std::uint8_t ListByMouseBit = 2;

  bool OwnerDrawn() const;
  void RedrawFrame(TCanvas& canvas);
  void DrawFlatFrame(TCanvas& canvas, TRect rect);
  void DrawArrow(TCanvas& canvas, TColor color, int x, int y);
  void UpdateButton(int x, int y);
  void UseOwnColor();
  void InstallItemDelegate();
  void ApplyStyle();

  TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
  int itemHeight_ = 16;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  bool savedParentColor_ = false;
  TFont font_;
  bool flat_ = true;
  bool ctl3D_ = false;
  bool alwaysShowBorder_ = false;
  TColor colorBorderOuter_ = clBtnFace;
  TColor colorBorderInner_ = clWindow;
  TColor colorButton_ = clBlack;
  bool drawSpecialDesign_ = true;
  int dropDownWidth_ = 0;
  bool extendedInterface_ = false;
  bool highLightDownButton_ = false;
  int horizontalExtent_ = 0;
  bool showBorderWhenInactive_ = false;
  bool tooltip_ = false;
  bool hot_ = false;
  std::uint8_t buttonState_ = 0;
};

}  // namespace qv
