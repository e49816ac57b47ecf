#include "platform/print/pdf_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>

#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/paths.h"
#include "platform/gui/shell_open.h"

namespace qv {
namespace {

const QPageSize& PdfPage() {
  static const QPageSize page(QPageSize::A4);
  return page;
}

}  // namespace

TPdfPrinter::TPdfPrinter() = default;

TPdfPrinter::~TPdfPrinter() = default;

std::optional<TPrinterMetrics> TPdfPrinter::Metrics() {
  const QSize pixels = PdfPage().sizePixels(Resolution);
  const QSizeF millimetres = PdfPage().size(QPageSize::Millimeter);
  return TPrinterMetrics{pixels.width(), pixels.height(), static_cast<int>(millimetres.width()),
                         static_cast<int>(millimetres.height()), Resolution, Resolution};
}

QPagedPaintDevice* TPdfPrinter::StartDevice() {
  // A new file of its own for every document, so an open viewer never holds the one written.
  QTemporaryFile file(QString::fromStdString(GetTempFolder()) + QStringLiteral("/Quorvane-XXXXXX.pdf"));
  file.setAutoRemove(false);
  if (!file.open()) {
    WriteLog(LogError, "no PDF file could be made in " + GetTempFolder());
    return nullptr;
  }
  file_ = file.fileName().toStdString();
  file.close();
  writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(file_));
  writer_->setResolution(Resolution);
  writer_->setPageLayout(QPageLayout(PdfPage(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  writer_->setTitle(QString::fromStdString(Title()));
  writer_->setCreator(QStringLiteral("Quorvane"));
  return writer_.get();
}

bool TPdfPrinter::FinishDevice() {
  writer_.reset();
  lastFile_ = file_;
  return ShellOpen(lastFile_) > 32;
}

}  // namespace qv
