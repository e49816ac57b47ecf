/*
 * Colours the controls of a window from the skin. SkinTree walks the widgets below the root and
 * hands them to SkinControl, which tests the class in two stages: one chain of alternatives, where
 * the first match wins, then separate tests that can add to or replace what the chain set. Skin
 * frames get callbacks into the skin instead of colours, so the skin must live as long as they may
 * ask it for pictures. The caption label travels along as a pointer, to be recognised and left in
 * its colour.
 */
#include "ui/window/skin_child_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "foundation/graphics/color_math.h"
#include "platform/gui/font.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/skin_frame.h"
#include "ui/skin/skin_new.h"
#include "ui/window/frm_standard_win.h"

namespace qv {
namespace {

void SetPaletteColor(QWidget& control, QPalette::ColorRole role, TColor color) {
  QPalette palette = control.palette();
  palette.setColor(role, ToQColor(color));
  control.setPalette(palette);
}

// The label's font size in points, as the program's sizes are given.
int PointSize(const QFont& font) {
  // pointSize gives -1 for a font set in pixels, so the pixel size is asked first and converted
  // through TFont, where a negative Height means the character height.
  if (font.pixelSize() > 0) return TFont{.Height = -font.pixelSize()}.Size();
  return font.pointSize();
}

void SkinLabel(const TSkinNew& skin, QLabel& label) {
  // Sizes below 6 or above 30 match no range and keep their colour; 12 points, for example, gets
  // ColTitels.
  const int size = PointSize(label.font());
  if (size >= 6 && size <= 9) SetPaletteColor(label, QPalette::WindowText, skin.ColTextSmall);
  else if (size >= 10 && size <= 11) SetPaletteColor(label, QPalette::WindowText, skin.ColTextStd);
  else if (size >= 12 && size <= 14) SetPaletteColor(label, QPalette::WindowText, skin.ColTitels);
  else if (size >= 15 && size <= 30)
    SetPaletteColor(label, QPalette::WindowText, BlendColors(skin.ColTextStd, skin.ColFace, 15));
}

bool IsEditClass(const QWidget& control) {
  return qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QPlainTextEdit*>(&control) ||
         qobject_cast<const QTextEdit*>(&control) || qobject_cast<const QAbstractItemView*>(&control) ||
         qobject_cast<const QComboBox*>(&control);
}

void SkinControl(const TSkinNew& skin, QWidget& control, const QLabel* captionLabel) {
  if (auto* frame = dynamic_cast<TSkinFrame*>(&control)) {
    frame->OnGetPicture = [&skin](std::unique_ptr<TExtPicture>& picture, const std::string& names) {
      skin.GetEntryPicture(picture, names);
    };
    frame->OnTransform = [&skin](std::unique_ptr<TBitmap> bitmap, const std::vector<std::string>& transforms,
                                 bool& noStretchX, bool& noStretchY) {
      return skin.TransformPicture(std::move(bitmap), transforms, noStretchX, noStretchY);
    };
    frame->UpdateAutoSize();
  } else if (auto* link = dynamic_cast<THyperlinkLabel*>(&control)) {
    link->SetHyperlinkColor(skin.ColURLStd);
    link->SetHyperlinkMouseOverColor(skin.ColURLHover);
    link->SetHyperlinkClickedColor(skin.ColURLPressed);
  } else if (auto* label = qobject_cast<QLabel*>(&control)) {
    if (label != captionLabel) SkinLabel(skin, *label);
  } else if (IsEditClass(control)) {
    SetPaletteColor(control, QPalette::Base, skin.ColMemoGround);
    SetPaletteColor(control, QPalette::Text, skin.ColMemoText);
  }
  // Outside the chain, so it also reaches the caption label, which kept its colour above, and a
  // link or frame that is a QLabel.
  if (auto* label = qobject_cast<QLabel*>(&control)) TfrmStandardWin::SetLabelClearType(label, true);
  if (auto* button = dynamic_cast<TSpeedButton97*>(&control)) {
    button->SetColor(skin.ColWindows);
    button->SetColor1(skin.ColXPButtonsCol1);
    button->SetColor2(skin.ColXPButtonsCol2);
    TFont font = button->Font();
    font.Color = skin.ColBtnFont;
    button->SetFont(font);
  }
  // A combo box that also passes IsEditClass has the memo colours by now; the flat colours set
  // here come later.
  if (auto* combo = dynamic_cast<TEnhComboBox*>(&control)) {
    combo->SetColorBorderOuter(BlendColors(skin.ColXPButtonsCol1, skin.ColFace, 60));
    combo->SetColorBorderInner(skin.ColFace);
    combo->SetColorButton(skin.ColFace);
    TFont font = combo->Font();
    font.Color = skin.ColTextStd;
    combo->SetFont(font);
    combo->SetColor(skin.ColFace);
  }
  if (auto* shape = dynamic_cast<TCustomShape*>(&control)) {
    TPen pen = shape->Pen();
    pen.Color = BlendColors(skin.ColGradientDesign1, skin.ColWindows, 50);
    shape->SetPen(pen);
  }
  if (auto* box = dynamic_cast<TChannelBox*>(&control)) {
    // The area below the rows follows the row colours.
    box->ColRowStart = BlendColors(skin.ColFace, skin.ColTextStd, 3);
    box->ColRowEnd = BlendColors(skin.ColFace, skin.ColTextStd, 20);
    box->ColNumber = box->ColNumberSelected = box->ColName = box->ColNameSelected = skin.ColTextStd;
    box->ColInfo = box->ColInfoSelected = skin.ColTextSmall;
    box->ColSelection = skin.ColBtnFrame;
    box->SelectionPercent = 25;
    // A scroll area paints its contents on the viewport, so that is the widget to repaint for the
    // new colours.
    box->viewport()->update();
  }
}

void SkinTree(const TSkinNew& skin, QWidget& parent, const QLabel* captionLabel) {
  // children() hands out the live list, so SkinControl must not add or remove children of this
  // parent during the walk. Objects that are not widgets are passed over, and a child that is a
  // window of its own is left out with everything below it.
  for (QObject* child : parent.children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control->isWindow()) continue;
    SkinControl(skin, *control, captionLabel);
    SkinTree(skin, *control, captionLabel);
  }
}

}  // namespace

void SkinControlTree(const TSkinNew& skin, QWidget& root, const QLabel* captionLabel) {
  SkinTree(skin, root, captionLabel);
}

}  // namespace qv
