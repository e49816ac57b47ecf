/*
 * Pins down how a run picks its server and which file names and date formats it accepts.
 * ServerChoiceTotal gives the upper end of the draw, the weights of the untried servers at that
 * hour plus one, and PickServer turns a draw from 1 to that total into an index. The extra one is
 * a draw that no weight covers, which goes to the first untried server.
 */
#include "download/run/server_choice.h"

#include <gtest/gtest.h>

#include <limits>

#include "download/run/date_text.h"
#include "download/run/plain_file_name.h"

namespace qv {
namespace {

// Each server gets its weight for all hours, so a test can name any hour.
TServerList Servers(std::initializer_list<int> weights) {
  TServerList servers;
  for (const int weight : weights) {
    servers.push_back(std::make_unique<TConnection>());
    servers.back()->HourWeights.fill(weight);
  }
  return servers;
}

TEST(ServerChoiceTest, WeightedWalkWithFallbackToTheFirstUntried) {
  TServerList servers = Servers({3, 1});
  EXPECT_EQ(ServerChoiceTotal(servers, 5), 5);
  // Weight 3 takes draws 1 to 3 and weight 1 takes draw 4; the total is 3 + 1 + 1 = 5.
  const int expected[] = {0, 0, 0, 1, 0};  // R = 1..5; 5 falls on none
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(PickServer(servers, 5, r), expected[r - 1]) << r;

  servers[0]->Tried = true;
  // Only weight 1 is left, so the total is 2, and draw 2 falls back to server 1.
  EXPECT_EQ(ServerChoiceTotal(servers, 5), 2);
  EXPECT_EQ(PickServer(servers, 5, 2), 1);
  servers[1]->Tried = true;
  EXPECT_EQ(PickServer(servers, 5, 1), -1);

  TServerList idle = Servers({0, 0});
  EXPECT_EQ(ServerChoiceTotal(idle, 0), 1);
  EXPECT_EQ(PickServer(idle, 0, 1), 0);
  idle[1]->HourWeights[7] = 2;
  EXPECT_EQ(PickServer(idle, 7, 1), 1) << "a weight-0 server is never chosen by the walk";
}

// Whatever a stored pack holds, the draw's range is 1..the largest int and every pick is a
// server of the list.
TEST(ServerChoiceTest, WeightsOutOfRangeKeepTheDrawInRange) {
  constexpr int Max = std::numeric_limits<int>::max();
  struct Case {
    std::initializer_list<int> weights;
    int total;
  } cases[] = {{{-5, -7}, 1}, {{Max, Max}, Max}, {{-1, 3}, 4}, {{Max, -Max}, Max}};
  // Negative weights count as 0 and the sum stops at Max: {-1, 3} gives 0 + 3 + 1 = 4, while {Max,
  // -Max} would pass Max by one and stays there.
  for (const Case& c : cases) {
    TServerList servers = Servers(c.weights);
    const int total = ServerChoiceTotal(servers, 12);
    EXPECT_EQ(total, c.total);
    for (const int r : {1, total / 2 + 1, total}) {
      const int pick = PickServer(servers, 12, r);
      EXPECT_GE(pick, 0);
      EXPECT_LT(pick, 2);
    }
  }
  TServerList servers = Servers({-1, 3});
  EXPECT_EQ(PickServer(servers, 12, 1), 1) << "a negative weight counts as 0";
  EXPECT_EQ(PickServer(servers, 99, 1), 1) << "an hour out of range is taken as the nearest";
}

TEST(ServerChoiceTest, MaskLines) {
  struct Case {
    const char* line;
    const char* name;
    bool admitted;
    const char* baseUrl;
  } cases[] = {
      {"  http://a.example/data/  ", "dir_410.dat", true, "http://a.example/data/"},
      {"{DIR_*.DAT} http://b/", "dir_410.dat", true, "http://b/"},
      {"{dir_5*.dat} http://b/", "dir_410.dat", false, "http://b/"},
      {"{x.dat}{dir_4[0-2]0.dat} http://c/", "dir_410.dat", true, "http://c/"},
      {"{}{dir_410.dat}http://d/", "other.dat", true, "http://d/"},  // empty first field: every name
  };
  // One matching field is enough, and letter case does not count. The address is cut out even when
  // the name is not admitted.
  for (const Case& c : cases) {
    const TMaskLine line = CutMaskLine(c.line);
    EXPECT_EQ(MaskLineAdmits(line, c.name), c.admitted) << c.line;
    EXPECT_EQ(line.BaseURL, c.baseUrl) << c.line;
  }
}

TEST(PlainFileNameTest, OnlyPlainNamesPass) {
  for (const char* name : {"vd00146371a.dat", "bps0002_46371.dat", "a.b.c"}) EXPECT_TRUE(IsPlainFileName(name)) << name;
  // Both kinds of slash are refused, whatever the platform's own separator is.
  for (const char* name : {"", "..", "../vd00146371a.dat", "a/b.dat", "..\\b.dat", "a\\b", "/etc/x", "a\nb"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST(DateTextTest, FormatsOfTheLanguageFiles) {
  const TDateTime day = 46371;  // 15.12.2026
  EXPECT_EQ(FormatDateText(day, "dd.mm.yyyy"), "15.12.2026");
  EXPECT_EQ(FormatDateText(day, "d.m.yy"), "15.12.26");
  EXPECT_EQ(FormatDateText(46025, "dd.mm."), "03.01.");
  // Quoted text is copied as it stands, so its "m" is not read as a month.
  EXPECT_EQ(FormatDateText(day, "\"am\" dd"), "am 15");
}

}  // namespace
}  // namespace qv
