/*
 * Lends one QPrinter to TPaintedPrinter as its device for every document, and uses the same object
 * for metrics and the print dialog, so what the user picks there applies to later documents.
 */
#include "platform/print/qt_printer.h"

#include <cmath>

#include <QPrintDialog>
#include <QPrinter>

namespace qv {

TQtPrinter::TQtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TQtPrinter::~TQtPrinter() = default;

std::optional<TPrinterMetrics> TQtPrinter::Metrics() {
  if (!printer_->isValid()) return std::nullopt;
  const QRectF pixels = printer_->pageRect(QPrinter::DevicePixel);
  const QRectF millimetres = printer_->pageRect(QPrinter::Millimeter);
  const int resolution = printer_->resolution();
  if (pixels.width() < 1 || pixels.height() < 1 || resolution < 1) return std::nullopt;
  // Pixels are cut off and millimetres rounded: 2329.8 pixels become 2329, so the reported area
  // does not exceed the real one, while 196.6 mm become 197.
  return TPrinterMetrics{static_cast<int>(pixels.width()), static_cast<int>(pixels.height()),
                         static_cast<int>(std::lround(millimetres.width())),
                         static_cast<int>(std::lround(millimetres.height())), resolution, resolution};
}

void TQtPrinter::SetCopies(int Copies) {
  // The base needs the count for its own loop when the device makes no copies; the QPrinter needs
  // it when it does.
  TPaintedPrinter::SetCopies(Copies);
  printer_->setCopyCount(Copies);
}

int TQtPrinter::Copies() const { return printer_->copyCount(); }

// A print system's queue makes the copies; printing into a file it does not.
bool TQtPrinter::DeviceMakesCopies() const { return printer_->supportsMultipleCopies(); }

bool TQtPrinter::Setup(QWidget* Owner) {
  QPrintDialog dialog(printer_.get(), Owner);
  return dialog.exec() == QDialog::Accepted;
}

QPagedPaintDevice* TQtPrinter::StartDevice() {
  if (!printer_->isValid()) return nullptr;
  // BeginDoc calls this before the painter begins, so the name is set before the print job starts.
  printer_->setDocName(QString::fromStdString(Title()));
  return printer_.get();
}

}  // namespace qv
