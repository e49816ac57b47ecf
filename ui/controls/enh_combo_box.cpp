/*
 * Paints a combo box's field, frame and button on a canvas and leaves the list, the selection and
 * the keyboard to QComboBox. A repaint goes through PaintOn, which fills the field and then lets
 * RedrawFrame pick the frame. In the owner-drawn styles with the special design, the field and the
 * list rows share DrawItem, the rows by way of an item delegate. The mouse and popup handlers keep
 * two bits in buttonState_, one for the pressed button and one for a list opened with the mouse.
 * The delegate is chosen in advance, so a change of style or design has to install it anew.
 */
#include "ui/controls/enh_combo_box.h"

#include "foundation/graphics/color_math.h"
#include "platform/gui/canvas_gradient.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/store_and_repaint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyledItemDelegate>

namespace qv {
namespace {

TRect Shrunk(TRect r, int dx, int dy) { return {r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy}; }

// The list's items in the control's own item look.
class TEnhComboItemDelegate : public QStyledItemDelegate {
public:
  // The box is the delegate's parent and deletes it, so the reference held here doesn't outlive
  // the box.
  TEnhComboItemDelegate(TEnhComboBox& combo) : QStyledItemDelegate(&combo), combo_(combo) {}

  // Draws the row at the origin of an image of its own and then copies it into place, so DrawItem
  // can work in coordinates that start at 0. A selected row is passed on as focused and so gets
  // the rounded frame instead of a selection background.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QImage item(option.rect.size(), QImage::Format_RGB32);
    {
      // The canvas has a block of its own so that it is gone before drawImage reads the image it
      // paints on.
      TCanvas canvas(&item);
      combo_.DrawItem(canvas, index.row(), {0, 0, item.width(), item.height()}, option.state & QStyle::State_Selected);
    }
    painter->drawImage(option.rect.topLeft(), item);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Only the height is the control's own; the width stays the one Qt works out from the item.
    return {QStyledItemDelegate::sizeHint(option, index).width(), combo_.ItemHeight()};
  }

private:
  TEnhComboBox& combo_;
};

// A list that opens with its line count. The platform's style opens a list without an edit
// field as a menu of every entry, as high as the screen, and never asks for the line count.
class TCountedDropDownStyle : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Answering 0 makes Qt open a plain list that keeps to maxVisibleItems. Every other hint goes
    // on to the wrapped style, so the rest of the look is unchanged.
    return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One for every box that counts its lines; it lives with the application, which outlives them.
QStyle* CountedDropDownStyle() {
  // setStyle doesn't take ownership, so the application is made the parent. When it deletes the
  // style the QPointer becomes null, and a later call makes a new one instead of returning a dead
  // pointer.
  static QPointer<QStyle> style;
  if (!style) {
    style = new TCountedDropDownStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

TEnhComboBox::TEnhComboBox(QWidget* parent) : QComboBox(parent) {
  setMouseTracking(true);
  // Called directly, since SetStyle returns early for the style the box already has and would
  // leave the default one without its edit field settings and delegate.
  ApplyStyle();
}

bool TEnhComboBox::OwnerDrawn() const {
  return style_ == TComboBoxStyle::csOwnerDrawFixed || style_ == TComboBoxStyle::csOwnerDrawVariable;
}

// The delegate doesn't ask for the style or design while it paints, so this must run after each
// change of either. The combo box takes ownership of the delegate it is given.
void TEnhComboBox::InstallItemDelegate() {
  if (OwnerDrawn() && drawSpecialDesign_) setItemDelegate(new TEnhComboItemDelegate(*this));
  else setItemDelegate(new QStyledItemDelegate(this));
}

void TEnhComboBox::SetStyle(TComboBoxStyle style) {
  if (style == style_) return;
  style_ = style;
  ApplyStyle();
  update();
}

// The styles with an edit field are editable, the default drop-down among them. The field
// keeps what the user types: it neither completes itself to an item nor adds the text to the
// items on Enter.
void TEnhComboBox::ApplyStyle() {
  setEditable(style_ == TComboBoxStyle::csDropDown || style_ == TComboBoxStyle::csSimple);
  // Must follow setEditable, which creates the edit field together with a completer; without a
  // field there is none to remove.
  if (isEditable()) setCompleter(nullptr);
  setInsertPolicy(QComboBox::NoInsert);
  InstallItemDelegate();
}

void TEnhComboBox::SetItemHeight(int height) {
  itemHeight_ = height;
  update();
}

void TEnhComboBox::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  update();
}

TColor TEnhComboBox::EffectiveColor() const {
  // A box without a parent falls back on its own colour even while ParentColor is on.
  if (parentColor_ && parentWidget()) return FromQRgb(parentWidget()->palette().color(QPalette::Window).rgb());
  return ColorToRGB(color_);
}

void TEnhComboBox::SetParentColor(bool on) {
  parentColor_ = on;
  // The copy is what changeEvent puts back when a disabled box is enabled again.
  savedParentColor_ = on;
  update();
}

void TEnhComboBox::SetFont(const TFont& font) {
  font_ = font;
  update();
}

void TEnhComboBox::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  ctl3D_ = !flat;
  update();
}

void TEnhComboBox::SetAlwaysShowBorder(bool on) {
  StoreAndRepaint(*this, alwaysShowBorder_, on);
}

int TEnhComboBox::ButtonWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1; }

// Choosing a border or button colour also ends the use of the parent's colour. The saved flag is
// cleared too; otherwise disabling and enabling the box would bring the parent's colour back.
void TEnhComboBox::UseOwnColor() {
  parentColor_ = false;
  savedParentColor_ = false;
  update();
}

void TEnhComboBox::SetColorBorderOuter(TColor color) {
  if (color == colorBorderOuter_) return;
  colorBorderOuter_ = color;
  UseOwnColor();
}

void TEnhComboBox::SetColorBorderInner(TColor color) {
  if (color == colorBorderInner_) return;
  colorBorderInner_ = color;
  UseOwnColor();
}

void TEnhComboBox::SetColorButton(TColor color) {
  if (color == colorButton_) return;
  colorButton_ = color;
  UseOwnColor();
}

void TEnhComboBox::SetDrawSpecialDesign(bool on) {
  if (on == drawSpecialDesign_) return;
  drawSpecialDesign_ = on;
  InstallItemDelegate();
  update();
}

void TEnhComboBox::SetDropDownCount(int count) {
  // At least one line is kept, so a count of 0 or less becomes 1.
  setMaxVisibleItems(std::max(1, count));
  // The shared style is set once per box, at the first count. A box whose count is never set keeps
  // the platform's own way of opening the list.
  if (style() != CountedDropDownStyle()) setStyle(CountedDropDownStyle());
}

int TEnhComboBox::DropDownWidth() const { return std::max(dropDownWidth_, width()); }

void TEnhComboBox::SetDropDownWidth(int width) {
  // An open list is closed first, so the new width counts from its next opening. This also calls
  // OnCloseUp.
  if (view()->isVisible()) hidePopup();
  // The width is stored as given and only raised on reading: 120 on a box 200 wide is reported as
  // 200 by DropDownWidth.
  dropDownWidth_ = width;
  view()->setMinimumWidth(width);
}

void TEnhComboBox::SetHighLightDownButton(bool on) {
  StoreAndRepaint(*this, highLightDownButton_, on);
}

void TEnhComboBox::SetHorizontalExtent(int extent) {
  if (view()->isVisible()) hidePopup();
  horizontalExtent_ = std::max(0, extent);
  // An extent of 400 with a list 300 wide allows the scroll bar, one of 300 doesn't. The choice is
  // made here, with the widths of the moment.
  view()->setHorizontalScrollBarPolicy(horizontalExtent_ > DropDownWidth() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

TSize TEnhComboBox::GetItemExtent(int index) {
  if (index < 0) return {};
  // The image is never shown; it only gives the canvas something to measure text on.
  QImage scratch(1, 1, QImage::Format_RGB32);
  TCanvas canvas(&scratch);
  canvas.Font = font_;
  return canvas.TextExtent(itemText(index).toStdString());
}

void TEnhComboBox::DrawArrow(TCanvas& canvas, TColor color, int x, int y) {
  canvas.Pen.Color = isEnabled() ? color : BlendColors(color, colorButton_, 25);
  // An open arrow of two strokes: for x = 10 and y = 5 it goes from (11, 6) down to (14, 9) and up
  // to (18, 5).
  canvas.MoveTo(x + 1, y + 1);
  canvas.LineTo(x + 4, y + 4);
  canvas.LineTo(x + 8, y);
}

void TEnhComboBox::DrawSpecialFrame(TCanvas& canvas, TRect r) {
  // The brush is clear because PaintOn has already filled the field, which a filled rectangle
  // would cover.
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen = {colorBorderOuter_, 1, TPenStyle::psSolid};
  canvas.Rectangle(r);
  r = Shrunk(r, 1, 1);
  canvas.Pen.Color = colorBorderInner_;
  canvas.Rectangle(r);

  const TColor light = BlendColors(colorButton_, clWhite, 20);
  const TColor dark = BlendColors(colorButton_, clBlack, 15);
  const TColor arrow = BlendColors(colorButton_, font_.Color, 40);

  // For a box of 200 by 24 and a button width of 17, r is (1, 1, 199, 23) here. Left becomes 181,
  // and the next line shrinks the button to (182, 2, 198, 22), starting just where the field in
  // PaintOn ends.
  r.Left = r.Right - ButtonWidth() - 1;
  r = Shrunk(r, 1, 1);
  canvas.Pen.Color = light;
  canvas.Brush = {light, TBrushStyle::bsSolid};
  canvas.Rectangle(r);
  canvas.Pen.Color = dark;
  canvas.Brush.Color = dark;
  canvas.Rectangle({r.Left, r.Top + (r.Bottom - r.Top) / 2, r.Right, r.Bottom});
  // Blends the two halves over the middle and leaves six pixels plain at the top and the bottom:
  // on a button from 2 to 22 it runs from 8 to 16.
  DrawGradient(canvas, r.Left, r.Top + 6, r.Right, r.Bottom - 6, light, dark, false);

  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen.Color = highLightDownButton_ ? BlendColors(colorBorderOuter_, font_.Color, 80) : colorBorderOuter_;
  canvas.RoundRect(r, 2, 2);
  // Grows back by the pixel taken off above, which puts a ring in the inner border colour around
  // the button.
  r = Shrunk(r, -1, -1);
  canvas.Pen.Color = colorBorderInner_;
  canvas.RoundRect(r, 2, 2);

  const int y0 = (r.Bottom - r.Top) / 2 - 3;
  // The light arrow lies one pixel up and left of the others as a highlight. The two after it
  // differ by one pixel in height and make the strokes thicker.
  DrawArrow(canvas, light, r.Left + 4, y0 + 1);
  DrawArrow(canvas, arrow, r.Left + 5, y0 + 2);
  DrawArrow(canvas, arrow, r.Left + 5, y0 + 3);
  canvas.Pen.Color = font_.Color;
}

void TEnhComboBox::DrawFlatFrame(TCanvas& canvas, TRect r) {
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen = {colorBorderOuter_, 1, TPenStyle::psSolid};
  if (ctl3D_) {
    // A sunken outer edge.
    canvas.Pen.Color = clBtnShadow;
    canvas.MoveTo(r.Left, r.Bottom - 1);
    canvas.LineTo(r.Left, r.Top);
    canvas.LineTo(r.Right, r.Top);
    canvas.Pen.Color = clBtnHighlight;
    canvas.MoveTo(r.Left, r.Bottom - 1);
    canvas.LineTo(r.Right - 1, r.Bottom - 1);
    canvas.LineTo(r.Right - 1, r.Top - 1);
    r = Shrunk(r, 1, 1);
    canvas.Pen.Color = colorBorderOuter_;
    canvas.Rectangle(r);
  } else {
    canvas.Rectangle(r);
    r = Shrunk(r, 1, 1);
    canvas.Rectangle(r);
  }
  r = Shrunk(r, 1, 1);
  canvas.Pen.Color = colorBorderInner_;
  canvas.Rectangle(r);

  // The flat scroll button: a face with a down arrow, shifted by a pixel while pressed.
  const int oldLeft = r.Left;
  r = Shrunk(r, 0, 2);
  // The left edge is counted from the control's width, not from the shrunken frame. With a width
  // of 200, a button width of 17 and a frame shrunk by 2, it is 200 - 17 + 2 - 2 = 183.
  r.Left = width() - ButtonWidth() + oldLeft - 2;
  canvas.Pen.Color = clBtnShadow;
  canvas.Brush = {clBtnFace, TBrushStyle::bsSolid};
  canvas.Rectangle(r);
  const int shift = ButtonPressed() ? 1 : 0;
  const int cx = (r.Left + r.Right) / 2 + shift, cy = (r.Top + r.Bottom) / 2 - 1 + shift;
  canvas.Pen.Color = clBtnText;
  // Three rows, 7, 5 and 3 pixels from start to end, form a triangle that points down.
  for (int i = 0; i < 3; ++i) {
    canvas.MoveTo(cx - 3 + i, cy + i);
    canvas.LineTo(cx + 4 - i, cy + i);
  }
}

// The special design comes before the handler, so OnDrawMain is called only while that design is
// off. A handler replaces the flat frame completely, and without one csSimple gets no frame.
void TEnhComboBox::RedrawFrame(TCanvas& canvas) {
  TRect r{0, 0, width(), height()};
  if (drawSpecialDesign_) DrawSpecialFrame(canvas, r);
  else if (OnDrawMain) OnDrawMain(this, canvas, r);
  else if (flat_ && style_ != TComboBoxStyle::csSimple) DrawFlatFrame(canvas, r);
}

void TEnhComboBox::DrawItem(TCanvas& canvas, int index, const TRect& rect, bool focused) {
  const TColor color = EffectiveColor();
  DrawGradientRect(canvas, rect, BlendColors(color, clWhite, 12), BlendColors(color, clBlack, 8), false);
  if (focused) {
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen = {BlendColors(font_.Color, colorBorderInner_, 35), 1, TPenStyle::psSolid};
    canvas.RoundRect(Shrunk(rect, 1, 0), 3, 3);
  }
  canvas.Font = font_;
  if (!isEnabled()) canvas.Font.Color = BlendColors(font_.Color, color, 65);
  // The check comes after the background and the focus frame, so a box with nothing selected,
  // index -1, still gets its look and only lacks the text.
  if (index < 0 || index >= count()) return;
  const std::string text = itemText(index).toStdString();
  canvas.Brush.Style = TBrushStyle::bsClear;
  const int height = rect.Bottom - rect.Top;
  // Centres the text in height: 12 pixels of text in a row of 16 start 2 below its top.
  canvas.TextRect(rect, 8, rect.Top + (height - canvas.TextHeight(text)) / 2, text);
}

void TEnhComboBox::PaintOn(TCanvas& canvas) {
  // The selection field inside the frame and left of the button.
  const TRect field{2, 2, width() - 2 - (ButtonWidth() - 1), height() - 2};
  if (OwnerDrawn() && drawSpecialDesign_) {
    DrawItem(canvas, currentIndex(), field, hasFocus());
  } else {
    canvas.Brush = {EffectiveColor(), TBrushStyle::bsSolid};
    canvas.FillRect(field);
    canvas.Font = font_;
    canvas.Brush.Style = TBrushStyle::bsClear;
    const std::string text = currentText().toStdString();
    canvas.TextRect(field, field.Left + 1, field.Top + (field.Bottom - field.Top - canvas.TextHeight(text)) / 2, text);
  }
  // The frame comes last because its inner lines may lie on the edge of the field, which would
  // otherwise paint over them.
  RedrawFrame(canvas);
}

void TEnhComboBox::paintEvent(QPaintEvent* event) {
  if (!flat_) {
    QComboBox::paintEvent(event);
    return;
  }
  TCanvas canvas(this);
  PaintOn(canvas);
}

void TEnhComboBox::UpdateButton(int x, int y) {
  const bool inside = x >= width() - ButtonWidth() && x < width() && y >= 0 && y < height();
  // Repaints only when the pointer crosses the button's edge, not for each move within or outside
  // it.
  if (inside == ButtonPressed()) return;
  buttonState_ = inside ? buttonState_ | PressedBit : buttonState_ & ~PressedBit;
  update();
}

void TEnhComboBox::mousePressEvent(QMouseEvent* event) {
  if (flat_ && event->button() == Qt::LeftButton) {
    // In every style but csDropDown a click anywhere presses the button. With csDropDown only one
    // over the button does, since the rest is the edit field. The bit is set before the base
    // handler runs, as that may open the list.
    if (style_ != TComboBoxStyle::csDropDown) {
      buttonState_ |= PressedBit;
      update();
    } else {
      UpdateButton(event->position().toPoint().x(), event->position().toPoint().y());
    }
  }
  QComboBox::mousePressEvent(event);
}

void TEnhComboBox::mouseMoveEvent(QMouseEvent* event) {
  // The button follows the pointer only after the list was opened with the left button held down.
  if (buttonState_ & ListByMouseBit) UpdateButton(event->position().toPoint().x(), event->position().toPoint().y());
  QComboBox::mouseMoveEvent(event);
}

void TEnhComboBox::mouseReleaseEvent(QMouseEvent* event) {
  buttonState_ &= ~ListByMouseBit;
  // A point outside the control releases the button and repaints only if it was pressed.
  UpdateButton(-1, -1);
  QComboBox::mouseReleaseEvent(event);
}

void TEnhComboBox::showPopup() {
  if (QApplication::mouseButtons() & Qt::LeftButton) buttonState_ |= ListByMouseBit;
  // The stored width goes in as it is; 0 sets no minimum.
  view()->setMinimumWidth(dropDownWidth_);
  QComboBox::showPopup();
}

void TEnhComboBox::hidePopup() {
  QComboBox::hidePopup();
  // Both bits are cleared whichever way the list was closed. OnCloseUp runs last, so its handler
  // finds the button released; it is called for each hidePopup, even if no list was open.
  buttonState_ &= ~(PressedBit | ListByMouseBit);
  update();
  if (OnCloseUp) OnCloseUp();
}

void TEnhComboBox::MouseEnter() {
  if (!isEnabled()) return;
  if (tooltip_) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.Font = font_;
    const std::string text = currentText().toStdString();
    // The hint appears only for text wider than the room beside the button, 183 pixels for a width
    // of 200 and a button of 17. Otherwise it is emptied, so that the hint of an earlier, longer
    // item doesn't stay.
    setToolTip(canvas.TextWidth(text) > width() - ButtonWidth() ? QString::fromStdString(text) : QString());
  }
  hot_ = true;
  buttonState_ &= ~(PressedBit | ListByMouseBit);
  update();
}

void TEnhComboBox::MouseLeave() {
  hot_ = false;
  update();
}

void TEnhComboBox::enterEvent(QEnterEvent* event) {
  MouseEnter();
  QComboBox::enterEvent(event);
}

void TEnhComboBox::leaveEvent(QEvent* event) {
  MouseLeave();
  QComboBox::leaveEvent(event);
}

void TEnhComboBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (!showBorderWhenInactive_) update();
}

void TEnhComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  hot_ = false;
  if (!showBorderWhenInactive_) update();
}

void TEnhComboBox::changeEvent(QEvent* event) {
  // Qt sends this event after the change, so isEnabled() already tells the new state. parentColor_
  // is written directly because SetParentColor would also overwrite the saved value.
  if (event->type() == QEvent::EnabledChange && flat_) {
    // A disabled box takes its parent's colour; enabled again, it shows what it had.
    parentColor_ = isEnabled() ? savedParentColor_ : true;
    update();
  }
  QComboBox::changeEvent(event);
}

}  // namespace qv
