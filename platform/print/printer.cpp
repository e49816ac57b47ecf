/*
 * Puts text on a painter for the printers and picks the printer anew at each call from the default
 * the system reports.
 */
#include "platform/print/printer.h"

#include <QPainter>
#include <QPrinterInfo>

#include "platform/gui/qt_color.h"
#include "platform/gui/text_measure.h"
#include "platform/print/pdf_printer.h"
#include "platform/print/qt_printer.h"

namespace qv {

void PaintText(QPainter& Painter, int X, int Y, const TFont& Font, const std::string& Text) {
  const TTextMeasure measure(Font);
  Painter.setFont(measure.Font());
  Painter.setPen(ToQColor(Font.Color));
  // Qt draws from the baseline: with Y 100 and an ascent of 30 it gets 130.
  Painter.drawText(QPoint(X, Y + measure.Ascent()), QString::fromStdString(Text));
}

std::unique_ptr<TPrinter> NewSystemPrinter() {
  if (!QPrinterInfo::defaultPrinter().isNull()) return std::make_unique<TQtPrinter>();
  return std::make_unique<TPdfPrinter>();
}

}  // namespace qv
