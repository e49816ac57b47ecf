// The broadcast search side by side with SQLite's full-text search (FTS5 with its trigram
// tokenizer, in memory) over the same week of broadcasts at 100, 300 and 999 channels (999 is
// as many as day-file names can number): a three-term and a one-term expression in titles and
// descriptions, ignoring the case. Each side returns the same matches; setting up checks that.
// The data base's search signatures are made while the week is read, as the loader's threads
// make them.
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/loaded_week.h"

namespace {

using namespace qv;

struct TQuery {
  const char* expression;  // the broadcast search's
  const char* fts;         // the same for FTS5
};
constexpr TQuery ThreeTerms = {"Tatort UND Kommissar ODER Schlagerfest",
                               "(\"tatort\" AND \"kommissar\") OR \"schlagerfest\""};
constexpr TQuery OneTerm = {"Bodensee", "\"bodensee\""};

class TDatabase {
public:
  TDatabase() {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
    Run("CREATE VIRTUAL TABLE broadcasts USING fts5(text, tokenize='trigram')");
  }
  ~TDatabase() { sqlite3_close(db_); }
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  void Run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    return statement;
  }

private:
  sqlite3* db_ = nullptr;
};

// One week loaded both ways; the row id of a broadcast is its place in the data base's list.
struct TBothWays {
  explicit TBothWays(int channels) : week(channels) {
    bench::LoadWeek(week, loaded);
    all = loaded.tvd.Records;
    db.Run("BEGIN");
    sqlite3_stmt* insert = db.Prepare("INSERT INTO broadcasts(rowid, text) VALUES(?, ?)");
    std::string text;
    for (std::size_t k = 0; k < all.size(); ++k) {
      text.clear();
      all[k]->AppendSearchText(text);
      sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(k));
      sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error("insert");
      sqlite3_reset(insert);
      rowOf[all[k]] = static_cast<sqlite3_int64>(k);
    }
    sqlite3_finalize(insert);
    db.Run("COMMIT");
    select = db.Prepare("SELECT rowid FROM broadcasts WHERE broadcasts MATCH ?");
  }
  ~TBothWays() { sqlite3_finalize(select); }

  std::vector<sqlite3_int64> Ours(const char* expression) {
    loaded.tvd.Records = all;
    TSearchMatrix& matrix = *loaded.tvd.GetSearchMatrix();
    matrix.SearchText = expression;
    matrix.InDescriptions = true;
    loaded.tvd.ApplySearchMatrix();
    std::vector<sqlite3_int64> rows;
    for (const TTVDat* dat : loaded.tvd.Records) rows.push_back(rowOf.at(dat));
    return rows;
  }
  void Theirs(const char* fts, std::vector<sqlite3_int64>& rows) {
    rows.clear();
    sqlite3_bind_text(select, 1, fts, -1, SQLITE_STATIC);
    while (sqlite3_step(select) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(select, 0));
    sqlite3_reset(select);
  }

  bench::TWeek week;
  bench::TLoadedWeek loaded;
  std::vector<TTVDat*> all;
  std::unordered_map<const TTVDat*, sqlite3_int64> rowOf;
  TDatabase db;
  sqlite3_stmt* select = nullptr;
};

// The week of the channel count asked for; the one before is freed first.
TBothWays& Week(int channels) {
  static std::unique_ptr<TBothWays> week;
  static int made = 0;
  if (made != channels) {
    week.reset();
    week = std::make_unique<TBothWays>(channels);
    made = channels;
  }
  return *week;
}

// False with an error on the state unless both sides find the same broadcasts.
bool SameMatches(benchmark::State& state, TBothWays& week, const TQuery& query) {
  std::vector<sqlite3_int64> ours = week.Ours(query.expression), theirs;
  week.Theirs(query.fts, theirs);
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  if (ours == theirs) return true;
  state.SkipWithError("the two searches differ");
  return false;
}

void Count(benchmark::State& state, const TBothWays& week, std::size_t matches) {
  state.counters["broadcasts"] = static_cast<double>(week.all.size());
  state.counters["matches"] = static_cast<double>(matches);
}

void BM_OurSearch(benchmark::State& state, const TQuery& query) {
  TBothWays& week = Week(static_cast<int>(state.range(0)));
  if (!SameMatches(state, week, query)) return;
  std::size_t matches = 0;
  for (auto _ : state) {
    week.loaded.tvd.Records = week.all;
    TSearchMatrix& matrix = *week.loaded.tvd.GetSearchMatrix();
    matrix.SearchText = query.expression;
    matrix.InDescriptions = true;
    week.loaded.tvd.ApplySearchMatrix();
    matches = week.loaded.tvd.Records.size();
  }
  Count(state, week, matches);
}

void BM_SqliteSearch(benchmark::State& state, const TQuery& query) {
  TBothWays& week = Week(static_cast<int>(state.range(0)));
  if (!SameMatches(state, week, query)) return;
  std::vector<sqlite3_int64> rows;
  for (auto _ : state) week.Theirs(query.fts, rows);
  Count(state, week, rows.size());
}

// Side by side for each channel count, so that one week is made at a time.
void Register() {
  for (const int channels : {100, 300, 999}) {
    for (const auto& [name, query] : {std::pair{"ThreeTerms", &ThreeTerms}, std::pair{"OneTerm", &OneTerm}}) {
      benchmark::RegisterBenchmark((std::string("BM_OurSearch/") + name).c_str(), BM_OurSearch, *query)
          ->Arg(channels)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((std::string("BM_SqliteSearch/") + name).c_str(), BM_SqliteSearch, *query)
          ->Arg(channels)
          ->Unit(benchmark::kMillisecond);
    }
  }
}
const int registered = (Register(), 0);

}  // namespace
