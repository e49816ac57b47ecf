#pragma once
// The half of a printer that paints on a Qt paged device: a painter opened by BeginDoc, the
// document's pages collected as their texts and painted by EndDoc, once for each copy where
// the device does not make the copies itself. Backends give the device and its metrics.
#include <memory>
#include <string>
#include <vector>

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
  // True when the device takes the copy count and makes the copies (a print system's queue).
  virtual bool DeviceMakesCopies() const { return false; }

private:
  struct TText {
    int X = 0, Y = 0;
    TFont Font;
    std::string Text;
  };
  using TPage = std::vector<TText>;

  std::string title_;
  int copies_ = 1;
  QPagedPaintDevice* device_ = nullptr;
  std::unique_ptr<QPainter> painter_;
  std::vector<TPage> pages_;
};

}  // namespace qv
