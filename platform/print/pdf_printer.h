#pragma once
// The printer of a machine without one: each document becomes a PDF file of A4 pages in the
// temporary folder, opened with the user's viewer when it is finished.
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
  // A PDF file needs no set-up.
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
