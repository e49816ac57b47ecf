#pragma once
// TPrinter: what the print preview and the print dialog use of a printer. The metrics are those
// of the printable page: its size in device pixels and millimetres and the device's pixels per
// inch. Text goes out at the top-left corner of its cell in device pixels, with the font sized
// at the device's resolution. A document is BeginDoc, pages separated by NewPage, EndDoc.
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/font.h"

class QPainter;
class QWidget;

namespace qv {

struct TPrinterMetrics {
  int PageWidth = 0, PageHeight = 0;      // printable area in device pixels (HORZRES, VERTRES)
  int WidthMM = 0, HeightMM = 0;          // the same in millimetres (HORZSIZE, VERTSIZE)
  int PixelsPerInchX = 0, PixelsPerInchY = 0;
  friend bool operator==(const TPrinterMetrics&, const TPrinterMetrics&) = default;
};

class TPrinter {
public:
  virtual ~TPrinter() = default;

  // Nothing when no printer is there or it cannot be asked.
  virtual std::optional<TPrinterMetrics> Metrics() = 0;
  virtual void SetTitle(const std::string& Title) = 0;
  virtual void SetCopies(int Copies) = 0;
  // The copies the printer will make (a printer may refuse a count and report 0).
  virtual int Copies() const = 0;
  // False when the document cannot be started; nothing is printed then.
  virtual bool BeginDoc() = 0;
  virtual void NewPage() = 0;
  virtual void TextOut(int X, int Y, const TFont& Font, const std::string& Text) = 0;
  // False when the document could not be finished.
  virtual bool EndDoc() = 0;
  // Whether the platform has a set-up dialog for this printer.
  virtual bool HasSetup() const { return true; }
  // The platform's printer set-up dialog; true when the user accepted it.
  virtual bool Setup(QWidget* Owner) = 0;
};

// Text in the font at (X, Y), the top-left corner of its cell, as the canvas puts text out.
void PaintText(QPainter& Painter, int X, int Y, const TFont& Font, const std::string& Text);

// The printer the program prints on: the system's default printer when one is installed,
// else a PDF file in the temporary folder that is opened when the document is finished.
std::unique_ptr<TPrinter> NewSystemPrinter();

}  // namespace qv
