// The search of the broadcast data base, which folds and splits the expression once and reads
// the folded text each record keeps from loading, finds over a generated week exactly what
// matching each record's own texts one by one finds.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/base/search_expression.h"
#include "foundation/listings/sock_loader_thread.h"
#include "foundation/listings/tvd.h"
#include "foundation/time/time_zone.h"
#include "platform/core/tests/temp_folder.h"
#include "tools/listings/listings_generator.h"

namespace qv::listings {
namespace {

TEST(WeekSearch, FastPathFindsWhatEachRecordMatchedOnItsOwnFinds) {
  ASSERT_TRUE(SetTimeZoneRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  TempFolder folder;
  const TListingsResult week =
      WriteListings(folder.Path(), {.Channels = 100, .Days = 7, .FirstDay = 46368, .Seed = 1});
  TSockLoaderThread loader;
  loader.SetDataFolder(folder.Path() + "/TVData");
  std::vector<std::unique_ptr<TVDSocketEntry>> entries;
  for (const std::string& path : week.DayFiles) {
    auto& entry = *entries.emplace_back(std::make_unique<TVDSocketEntry>());
    entry.FileName = std::filesystem::path(path).filename().string();
    ASSERT_EQ(loader.ReadDayFile(entry), TSockLoaderThread::StatusRead);
  }
  InitTimeZone();

  TVD tvd;
  tvd.ConnectSocket();  // the records stay the entries'
  const char* const expressions[] = {
      "Tatort",                                   // one term
      "tatort UND kommissar",                     // AND, lower case
      "Tatort ODER Schlagerfest",                 // OR
      "Tatort ODER Polizeiruf NICHT M\xC3\xBC" "nchen",
      "\"Der Alte\"",                             // quotes
      "\"die Alpen\" UND G\xC3\xA4sten",          // quotes and an accent
      "BR\xC3\x9C" "CKE",                         // accents in upper case
      "sp\xC3\xA4tfilm",                          // accent in lower case
      "verr\xC3\xBC" "ckt nach meer",             // three terms
      "Politik Kultur Hamburg"};
  std::size_t found = 0;
  for (const char* expression : expressions) {
    for (const bool caseSensitive : {false, true}) {
      SCOPED_TRACE(std::string(expression) + (caseSensitive ? " case" : ""));
      tvd.Records.clear();
      std::vector<TTVDat*> expected;
      for (const auto& entry : entries) {
        for (const auto& dat : entry->Records) {
          tvd.Records.push_back(dat.get());
          const std::string text =
              dat->Title + " " + dat->ShortDescription + " " + dat->Actors + " " + dat->LongDescription;
          if (MatchSearchExpression(text, expression, caseSensitive)) expected.push_back(dat.get());
        }
      }
      TSearchMatrix& matrix = *tvd.GetSearchMatrix();
      matrix.SearchText = expression;
      matrix.CaseSensitive = caseSensitive;
      matrix.InTitles = true;
      matrix.InDescriptions = true;
      tvd.ApplySearchMatrix();
      EXPECT_EQ(tvd.Records, expected);
      found += expected.size();
    }
  }
  EXPECT_GT(found, 0u);
}

}  // namespace
}  // namespace qv::listings
