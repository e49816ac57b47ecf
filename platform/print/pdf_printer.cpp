#include "platform/print/pdf_printer.h"

#include <cmath>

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

// The imageable area of a generic PostScript printer's A4 page, in points.
constexpr double SideMargin = 18, TopBottomMargin = 36;

const QPageLayout& PdfPage() {
  static const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(SideMargin, TopBottomMargin, SideMargin, TopBottomMargin), QPageLayout::Point);
  return page;
}

}  // namespace

TPdfPrinter::TPdfPrinter() = default;

TPdfPrinter::~TPdfPrinter() = default;

std::optional<TPrinterMetrics> TPdfPrinter::Metrics() {
  const QRect pixels = PdfPage().paintRectPixels(Resolution);
  const QRectF millimetres = PdfPage().paintRect(QPageLayout::Millimeter);
  return TPrinterMetrics{pixels.width(),
                         pixels.height(),
                         static_cast<int>(std::lround(millimetres.width())),
                         static_cast<int>(std::lround(millimetres.height())),
                         Resolution,
                         Resolution};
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
  // Painting starts at the printable area's corner, as on a printer.
  writer_->setPageLayout(PdfPage());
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
