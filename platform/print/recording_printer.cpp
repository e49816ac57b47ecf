/*
 * Stands in for a printer by keeping what it is sent: BeginDoc opens a record, NewPage and TextOut
 * add to the last one, and EndDoc closes it.
 */
#include "platform/print/recording_printer.h"

namespace qv {

std::optional<TPrinterMetrics> TRecordingPrinter::Metrics() {
  ++MetricsAsked;
  if (Mode != TMode::Ready) return std::nullopt;
  return PageMetrics;
}

bool TRecordingPrinter::BeginDoc() {
  if (Mode == TMode::NoPrinter || printing_) return false;
  printing_ = true;
  // Title and copies are taken now, so later changes miss this document. It starts with one page,
  // which TextOut relies on.
  Documents.push_back({title_, copies_, {TPage{}}});
  return true;
}

void TRecordingPrinter::NewPage() {
  if (printing_) Documents.back().Pages.emplace_back();
}

void TRecordingPrinter::TextOut(int X, int Y, const TFont& Font, const std::string& Text) {
  if (printing_) Documents.back().Pages.back().push_back({X, Y, Font, Text});
}

bool TRecordingPrinter::EndDoc() {
  const bool was = printing_;
  printing_ = false;
  return was;
}

bool TRecordingPrinter::Setup(QWidget*) {
  if (SetupMetrics.empty()) return false;
  PageMetrics = SetupMetrics.front();
  SetupMetrics.erase(SetupMetrics.begin());
  return true;
}

}  // namespace qv
