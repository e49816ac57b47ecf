// The print dialog's layout pass over long broadcasts with every option on, on a 600-dpi A4
// printer: what a user waits for after opening the dialog or switching an option. From 250 to
// 4000 broadcasts, so that the fitted complexity shows the pass stays linear in the broadcasts.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/listings/tv_dat.h"
#include "foundation/listings/tvd.h"
#include "options/print/print_listing.h"
#include "options/print/printer_spooler.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/print/recording_printer.h"

namespace qv {
namespace {

std::string Words(int Count, int Seed) {
  static const char* words[] = {"Kommissar", "ermittelt", "in", "München", "zwischen", "Alpen", "und", "Bodensee",
                                "während", "die", "Familie", "rätselhaften", "Gästen", "begegnet", "Geschichte"};
  std::string text;
  for (int i = 0; i < Count; ++i) {
    if (i) text += ' ';
    text += words[(i * 7 + Seed) % 15];
  }
  return text;
}

void FillList(TVD& List, int Broadcasts) {
  const double day = 46370;
  for (int i = 0; i < Broadcasts; ++i) {
    auto dat = std::make_unique<TTVDat>();
    dat->ChannelId = 1 + i % 30;
    dat->Start = day + i / 48.0;
    dat->Stop = dat->Start + 1 / 24.0;
    dat->Title = "Spielfilm " + std::to_string(i) + ": " + Words(6, i);
    dat->SvCode = std::to_string(100000 + i);
    dat->ShortDescription = Words(40, i);
    dat->Actors = "Mit " + Words(12, i + 3);
    dat->LongDescription = Words(160, i + 5) + "\r\n" + Words(60, i + 9);
    List.Add(std::move(dat));
  }
}

void BM_PrintLayoutPass(benchmark::State& state) {
  TestApplication();
  TRecordingPrinter printer;
  printer.PageMetrics = {4960, 7016, 210, 297, 600, 600};
  TPrinterSpooler spooler(printer);
  spooler.resize(400, 560);
  spooler.SetPageLift(4);
  spooler.AutoNewPage = true;
  spooler.OnNewPage = [&spooler] { PrintPageHeader(spooler, "Quorvane"); };
  spooler.PageImage();
  TVD list;
  FillList(list, static_cast<int>(state.range(0)));
  const TPrintOptions options{true, true, true, true, true, true, true};
  // The first pass loads the fonts, which no size should pay alone.
  BuildPages(spooler, list, options, {}, {});
  for (auto _ : state) {
    BuildPages(spooler, list, options, {}, {});
    benchmark::DoNotOptimize(spooler.Items().size());
  }
  state.counters["pages"] = spooler.PageCount();
  state.counters["items"] = static_cast<double>(spooler.Items().size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrintLayoutPass)->Arg(250)->Arg(1000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
