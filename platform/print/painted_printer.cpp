#include "platform/print/painted_printer.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace qv {

TPaintedPrinter::TPaintedPrinter() = default;

TPaintedPrinter::~TPaintedPrinter() = default;

bool TPaintedPrinter::BeginDoc() {
  if (painter_) return false;
  device_ = StartDevice();
  if (!device_) return false;
  painter_ = std::make_unique<QPainter>();
  if (painter_->begin(device_)) return true;
  painter_.reset();
  device_ = nullptr;
  return false;
}

void TPaintedPrinter::NewPage() {
  if (device_) device_->newPage();
}

void TPaintedPrinter::TextOut(int X, int Y, const TFont& Font, const std::string& Text) {
  if (painter_) PaintText(*painter_, X, Y, Font, Text);
}

bool TPaintedPrinter::EndDoc() {
  if (!painter_) return false;
  const bool ended = painter_->end();
  painter_.reset();
  device_ = nullptr;
  return FinishDevice() && ended;
}

}  // namespace qv
