#pragma once
// The printer of a machine without one: each document becomes a PDF file in the temporary
// folder, opened with the user's viewer when it is finished. Its page is A4 with the printable
// area of a generic PostScript printer (a quarter inch at the sides, half an inch at the top and
// bottom), so text keeps off the sheet's edges as it does on paper. The platform's page set-up
// takes native printers only, so there is none for it.
#include <memory>
#include <string>

#include "platform/print/painted_printer.h"

class QPdfWriter;

namespace qv {

class TPdfPrinter : public TPaintedPrinter {
public:
  static constexpr int Resolution = 300;

  TPdfPrinter();
  ~TPdfPrinter() override;

  std::optional<TPrinterMetrics> Metrics() override;
  bool HasSetup() const override { return false; }
  bool Setup(QWidget*) override { return false; }
  // The file of the last finished document; empty before.
  const std::string& LastFile() const { return lastFile_; }

protected:
  QPagedPaintDevice* StartDevice() override;
  bool FinishDevice() override;

private:
  std::unique_ptr<QPdfWriter> writer_;
  std::string file_;
  std::string lastFile_;
};

}  // namespace qv
