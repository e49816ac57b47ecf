/*
 * Shows how many monitors there are and offers a choice of window placement, which is exchanged as
 * the index of the entry in boxWinS. The constructor adds no entries to that box, so they must be
 * in place before SetPlacement can select one.
 */
#include "options/appearance/fra_disp.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "options/parts/page_icon.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// Two monitors side by side.
QImage DisplayIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(40, 40, 60), 1.5));
    for (int left : {2, 17}) {
      Painter.setBrush(QColor(90, 150, 220));
      Painter.drawRect(left, 7, 13, 11);
      Painter.drawLine(left + 6, 18, left + 6, 23);
      Painter.drawLine(left + 3, 24, left + 10, 24);
    }
  });
}

}  // namespace

TfraDisp::TfraDisp(QWidget* Parent) : TOptionPage(Parent, "fraDisp", DisplayIcon()) {
  labDisp = NewDialogLabel(this, "labDisp", 114121700, {20, 10, 420, 20});
  QFont heading = labDisp->font();
  heading.setBold(true);
  labDisp->setFont(heading);
  // Created without a text number, because ShowMonitorCount puts this text together from the count
  // and a translated phrase.
  labMonCount = NewDialogLabel(this, "labMonCount", 0, {20, 36, 420, 20});
  labPosit = NewDialogLabel(this, "labPosit", 114121710, {20, 72, 420, 20});
  boxWinS = new TEnhComboBox(this);
  boxWinS->setObjectName("boxWinS");
  boxWinS->setProperty("tag", 114121711);
  boxWinS->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxWinS->setGeometry(20, 96, 420, 22);
}

void TfraDisp::ShowMonitorCount() {
  const auto count = QGuiApplication::screens().size();
  labMonCount->setText(QString::number(count) + QChar(' ') + QString::fromStdString(WindowText(114121701)));
}

void TfraDisp::SetPlacement(std::uint8_t Value) {
  // With four entries a value of 9 becomes min(9, 3) = 3. An empty box gives -1, which means no
  // selection.
  boxWinS->setCurrentIndex(std::min(static_cast<int>(Value), boxWinS->count() - 1));
}

// No selection is index -1 and is reported as 0, so the cast can't turn it into 255.
std::uint8_t TfraDisp::Placement() const { return static_cast<std::uint8_t>(std::max(boxWinS->currentIndex(), 0)); }

}  // namespace qv
