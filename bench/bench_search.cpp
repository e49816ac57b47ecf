// Searching a week of programme data: a three-term expression against the title and then the
// description of 50 000 broadcasts, as the broadcast search and the favourites do.
#include "foundation/base/search_expression.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

struct TRecord {
  std::string title;
  std::string text;
};

constexpr int RecordCount = 50000;

// Builds the same records on every run: the generator has a fixed seed and its draws are taken in
// a fixed order. An added or reordered draw, or a changed word list, alters the texts and with
// them the match count.
std::vector<TRecord> MakeRecords() {
  static constexpr std::array<const char*, 16> Titles = {
      "Tatort", "Polizeiruf 110", "Die Sendung mit der Maus", "Tagesschau", "Wetter vor acht",
      "Der Bergdoktor", "Terra X", "Sportschau", "Um Himmels Willen", "Die Rosenheim-Cops",
      "Kommissar Rex", "Markus Lanz", "Caf\xC3\xA9 M\xC3\xBCnster", "Heute-journal", "Sturm der Liebe",
      "Gr\xC3\xB6\xC3\x9Fte Schlager der Siebziger"};
  static constexpr std::array<const char*, 24> Words = {
      "Krimi", "Kommissar", "ermittelt", "in", "einem", "rätselhaften", "Mordfall", "am", "Bodensee",
      "Dokumentation", "über", "die", "Alpen", "Wiederholung", "vom", "Vortag", "mit", "Gästen",
      "aus", "Politik", "und", "Kultur", "Folge", "Staffel"};
  std::mt19937 random(4711);
  std::vector<TRecord> records(RecordCount);
  for (auto& record : records) {
    record.title = Titles[random() % Titles.size()];
    record.title += ": Folge " + std::to_string(random() % 900 + 1);
    // Gives 30 to 79 words; a full stop follows every eleventh word that has a successor.
    const unsigned words = 30 + random() % 50;
    for (unsigned i = 0; i < words; ++i) {
      if (i > 0) record.text += i % 11 == 0 ? ". " : " ";
      record.text += Words[random() % Words.size()];
    }
  }
  return records;
}

void MatchRecords(benchmark::State& state, bool caseSensitive) {
  // Built on the first call, before the timed loop, and shared by both benchmarks, so they search
  // identical texts.
  static const std::vector<TRecord> records = MakeRecords();
  // Written in lower case, while the word lists have "Kommissar", "Bodensee" and "Wiederholung"
  // capitalised.
  const std::string expression = "kommissar UND bodensee NICHT wiederholung";
  int matches = 0;
  for (auto _ : state) {
    // Reset for each pass, so the reported counter is one pass's matches, not a sum.
    matches = 0;
    // The description is searched only if the title does not match, so a record counts at most
    // once.
    for (const auto& record : records)
      if (qv::MatchSearchExpression(record.title, expression, caseSensitive) ||
          qv::MatchSearchExpression(record.text, expression, caseSensitive))
        ++matches;
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = matches;
  // Inverted rate, so seconds per record: a pass of 100 ms over 50000 records gives 2 µs.
  state.counters["per_record"] =
      benchmark::Counter(RecordCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MatchSearchExpression_IgnoringCase(benchmark::State& state) { MatchRecords(state, false); }
void BM_MatchSearchExpression_CaseSensitive(benchmark::State& state) { MatchRecords(state, true); }

}  // namespace

BENCHMARK(BM_MatchSearchExpression_IgnoringCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchSearchExpression_CaseSensitive)->Unit(benchmark::kMillisecond);
