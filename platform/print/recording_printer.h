#pragma once
// The printer of tests: reports the metrics it is given and records every document as pages of
// text items. Its modes stand for a machine without a printer and a printer that cannot be
// asked for its metrics; it may also refuse any copy count (reporting 0 copies).
#include <string>
#include <vector>

#include "platform/print/printer.h"

namespace qv {

class TRecordingPrinter : public TPrinter {
public:
  enum class TMode { Ready, NoPrinter, MetricsFail };

  struct TText {
    int X = 0, Y = 0;
    TFont Font;
    std::string Text;
  };
  using TPage = std::vector<TText>;
  struct TDocument {
    std::string Title;
    int Copies = 0;
    std::vector<TPage> Pages;
  };

  // A4 at 100 dpi, without unprintable edges.
  static constexpr TPrinterMetrics A4At100 = {827, 1169, 210, 297, 100, 100};

  TMode Mode = TMode::Ready;
  TPrinterMetrics PageMetrics = A4At100;
  bool RefusesCopies = false;
  // Answers of Setup; each accepted set-up takes the next metrics of the list.
  std::vector<TPrinterMetrics> SetupMetrics;
  int MetricsAsked = 0;
  std::vector<TDocument> Documents;

  std::optional<TPrinterMetrics> Metrics() override;
  void SetTitle(const std::string& Title) override { title_ = Title; }
  void SetCopies(int Copies) override { copies_ = RefusesCopies ? 0 : Copies; }
  int Copies() const override { return copies_; }
  bool BeginDoc() override;
  void NewPage() override;
  void TextOut(int X, int Y, const TFont& Font, const std::string& Text) override;
  bool EndDoc() override;
  bool Setup(QWidget* Owner) override;

private:
  std::string title_;
  int copies_ = 1;
  bool printing_ = false;
};

}  // namespace qv
