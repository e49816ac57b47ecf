#pragma once
// The system's printer through Qt's print support (CUPS on this platform), with its print
// dialog as the printer set-up.
#include <memory>

#include "platform/print/painted_printer.h"

class QPrinter;

namespace qv {

class TQtPrinter : public TPaintedPrinter {
public:
  TQtPrinter();
  ~TQtPrinter() override;

  std::optional<TPrinterMetrics> Metrics() override;
  void SetCopies(int Copies) override;
  int Copies() const override;
  bool Setup(QWidget* Owner) override;

protected:
  QPagedPaintDevice* StartDevice() override;
  bool DeviceMakesCopies() const override;

private:
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace qv
