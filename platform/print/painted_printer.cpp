/*
 * Collects a document's texts page by page and paints them in EndDoc, since each copy needs the
 * whole document again. An open painter marks a document in progress; without one, the calls do
 * nothing or return false.
 */
#include "platform/print/painted_printer.h"

#include <algorithm>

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
  pages_.assign(1, {});
  if (painter_->begin(device_)) return true;
  painter_.reset();
  device_ = nullptr;
  return false;
}

void TPaintedPrinter::NewPage() {
  if (painter_) pages_.emplace_back();
}

void TPaintedPrinter::TextOut(int X, int Y, const TFont& Font, const std::string& Text) {
  if (painter_) pages_.back().push_back({X, Y, Font, Text});
}

bool TPaintedPrinter::EndDoc() {
  if (!painter_) return false;
  // Copies are collated: the whole document, then the next copy of it.
  const int copies = DeviceMakesCopies() ? 1 : std::max(1, copies_);
  bool first = true;
  for (int copy = 0; copy < copies; ++copy) {
    for (const TPage& page : pages_) {
      // Called between pages only: two pages in two copies take three calls.
      if (!first) device_->newPage();
      first = false;
      for (const TText& text : page) PaintText(*painter_, text.X, text.Y, text.Font, text.Text);
    }
  }
  pages_.clear();
  const bool ended = painter_->end();
  painter_.reset();
  device_ = nullptr;
  // FinishDevice stands first so that it runs even when the painter failed to end.
  return FinishDevice() && ended;
}

}  // namespace qv
