/*
 * Builds the whole wait window in its constructor: first the translucent frameless window, then
 * the outline and two labels, then the text, the size and the positions. The order matters,
 * because the outline and the labels are placed by the final width and the window is centred by
 * its final size. No layout follows later changes, so a new text or size would need the same steps
 * again.
 */
#include "shell/smallwin/frm_wait_load.h"

#include "foundation/support/language.h"
#include "platform/gui/font.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/screens.h"
#include "shell/smallwin/rounded_region.h"
#include "ui/controls/custom_shape.h"

#include <algorithm>

#include <QLabel>

namespace qv {
namespace {

constexpr int WaitWidth = 415;
constexpr int WaitHeight = 81;
constexpr TColor WaitColor = 13553358;
constexpr int CornerRadius = 22;
constexpr int TextMargin = 90;  // left and right of the text together
constexpr std::int32_t TextPleaseWait = 114250010;

QLabel* NewLabel(QWidget* parent, TColor color) {
  TFont font;
  font.Name = "Trebuchet MS";
  font.SetSize(14);
  font.Style = fsBold;
  auto* label = new QLabel(parent);
  label->setFont(ToQFont(font));
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, ToQColor(color));
  label->setPalette(colours);
  return label;
}

}  // namespace

TfrmWaitLoad::TfrmWaitLoad(QWidget* owner, const TLanguage* language, bool skinLoaded)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToQColor(WaitColor));
  setPalette(colours);
  setWindowOpacity(100 / 255.0);
  resize(WaitWidth, WaitHeight);

  CustomShape1 = new TCustomShape(this);
  CustomShape1->SetShape(TShapeType::stRoundRect);
  CustomShape1->SetRoundSize(CornerRadius);
  CustomShape1->SetBrush({clWhite, TBrushStyle::bsClear});
  // The shadow is made before labLoad1, since Qt stacks later children above earlier ones and the
  // black text must cover it.
  labLoad2 = NewLabel(this, clWhite);
  labLoad1 = NewLabel(this, clBlack);

  // FormCreate.
  if (language && language->LoadedId != 0 && skinLoaded) {
    const QString text = QString::fromStdString(language->GetText(TextPleaseWait));
    labLoad1->setText(text);
    labLoad2->setText(text);
    labLoad1->adjustSize();
    // A text 300 wide gives 390 and so 400; one 350 wide gives 440. The labels are measured first,
    // and the mask below needs the new size.
    resize(std::max(MinimumWidth, labLoad1->width() + TextMargin), height());
    SetRoundedRegion(*this, CornerRadius);
  }
  CustomShape1->setGeometry(0, 0, width(), height());
  labLoad1->adjustSize();
  labLoad2->adjustSize();
  // In a window 415 wide, a label 300 wide starts at (415 - 300) / 2 = 57.
  const int left = (width() - labLoad1->width()) / 2;
  const int top = (height() - labLoad1->height()) / 2;
  labLoad1->move(left, top);
  labLoad2->move(left + 1, top + 1);

  // Centred on the screen.
  const std::vector<TMonitor> monitors = Screens().Monitors();
  // Bounds is used, not the work area; without a monitor the window stays unplaced.
  if (!monitors.empty()) {
    const TRect& screen = monitors.front().Bounds;
    move(screen.Left + (screen.Right - screen.Left - width()) / 2,
         screen.Top + (screen.Bottom - screen.Top - height()) / 2);
  }
}

}  // namespace qv
