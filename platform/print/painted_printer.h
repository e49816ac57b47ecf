#pragma once
// The half of a printer that paints on a Qt paged device: a painter opened by BeginDoc, a new
// device page per NewPage, text through PaintText. Backends give the device and its metrics.
#include <memory>

#include "platform/print/printer.h"

class QPagedPaintDevice;

namespace qv {

class TPaintedPrinter : public TPrinter {
public:
  TPaintedPrinter();
  ~TPaintedPrinter() override;

  void SetTitle(const std::string& Title) override { title_ = Title; }
  void SetCopies(int Copies) override { copies_ = Copies; }
  int Copies() const override { return copies_; }
  bool BeginDoc() override;
  void NewPage() override;
  void TextOut(int X, int Y, const TFont& Font, const std::string& Text) override;
  bool EndDoc() override;

protected:
  const std::string& Title() const { return title_; }
  // The device the document goes to, ready for painting; nothing when it cannot be made.
  virtual QPagedPaintDevice* StartDevice() = 0;
  // Runs once the painter has finished the device; false when the document is lost.
  virtual bool FinishDevice() { return true; }

private:
  std::string title_;
  int copies_ = 1;
  QPagedPaintDevice* device_ = nullptr;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace qv
