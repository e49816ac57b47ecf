/*
 * Feeds lists of text lines to TBannerSources and checks the fields they leave behind. Parse hands
 * the time in, noon of a fixed day by default, so no result depends on the day the tests run. A
 * date line of that day with modifier=0 makes a section active for kind 0. An entry in an inactive
 * section leaves its field empty, which is how the tests tell the two apart.
 */
#include "shell/banners/banner_sources.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/time/format_date_time.h"

namespace qv {
namespace {

constexpr TDateTime Day = 46000;  // a day in 2025
const TDateTime Noon = Day + 0.5;

std::string DateLine(TDateTime date) { return "date=" + FormatDateTime("d.m.yyyy", date); }

TBannerSources Parse(const std::vector<std::string>& lines, int kind = 0, TDateTime now = Noon) {
  TBannerSources sources;
  sources.ParseLines(lines, kind, now);
  return sources;
}

struct LineCase {
  std::string line;
  std::string banner1File, banner1Url;
};

// Keys match in any case and as a prefix, so fileXYZ still sets the file. Each line is parsed in
// an active section of its own, so an empty field means that the line itself gave nothing.
TEST(BannerSourcesTest, LineRulesGiveTheBareValue) {
  const LineCase cases[] = {
      {"  BannerPlace.Banner1.File =  top.png  # the summer one", "top.png", ""},
      // Only a first "//" that follows no ":" starts a comment; the later ones stay.
      {"bannerplace.banner1.url=http://www.example.org/a//b // a note", "", "http://www.example.org/a//b // a note"},
      {"// bannerplace.banner1.file=commented.png", "", ""},
      {"bannerplace.banner1.file=cut.png//rest", "cut.png", ""},
      {"bannerplace.banner1.file=#all a comment", "", ""},
      {"bannerplace.banner1.fileXYZ=prefix.png", "prefix.png", ""},
      {"BANNERPLACE.BANNER1.URL = https://example.org/x?y=1", "", "https://example.org/x?y=1"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const TBannerSources sources = Parse({DateLine(Day), "modifier=0", c.line});
    EXPECT_EQ(sources.Banner1File, c.banner1File);
    EXPECT_EQ(sources.Banner1Url, c.banner1Url);
  }
}

// An unreadable colour keeps the last good one, the root list loses its blanks and its empty end,
// and .SWF counts as Flash in capitals too. The news file sets HasNews but not HasFullsize.
TEST(BannerSourcesTest, ColourRootsAndTheDerivedFlags) {
  const TBannerSources sources = Parse({DateLine(Day), "modifier=0", "bannerplace.color=clRed", "bannerplace.color=nonsense",
                                        "rooturl=http://a.example/; http://b.example/ ;", "bannerplace.banner1.file=film.SWF",
                                        "fullsize.news.file=news.htm"});
  EXPECT_EQ(sources.PlaceColor, clRed);
  EXPECT_EQ(sources.RootUrls, (std::vector<std::string>{"http://a.example/", "http://b.example/"}));
  EXPECT_TRUE(sources.Banner1IsFlash);
  EXPECT_TRUE(sources.HasBannerPlace);
  EXPECT_TRUE(sources.HasNews);
  EXPECT_FALSE(sources.HasFullsize);
}

struct SectionCase {
  std::string modifier;  // empty: no modifier line
  int kind;
  TDateTime startOffset;
  std::string valid;  // empty: no valid line
  bool active;
};

TEST(BannerSourcesTest, ModifierDateAndValidity) {
  // Modifiers are compared whole, so 10;20 does not match kind 0. With valid=7 a start six days
  // back is 6.5 days old at noon and still counts, while one seven days back is 7.5 days old and
  // does not. A missing or unreadable number lets offset 0 pass but not -1.
  const SectionCase cases[] = {
      {"0;2", 0, 0, "", true},    {"0;2", 2, 0, "", true},    {"2", 0, 0, "", false},   {"2", 2, 0, "", true},
      {"", 0, 0, "", false},      {"0", 0, -1, "", false},    {"0", 0, -6, "7", true},  {"0", 0, -7, "7", false},
      {"0", 0, 1, "7", false},    {"0", 0, 0, "many", true},  {"0", 0, -1, "many", false}, {"10;20", 0, 0, "", false},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.modifier + " kind " + std::to_string(c.kind) + " offset " + std::to_string(c.startOffset) + " valid " + c.valid);
    std::vector<std::string> lines = {DateLine(Day + c.startOffset)};
    if (!c.valid.empty()) lines.push_back("valid=" + c.valid);
    if (!c.modifier.empty()) lines.push_back("modifier=" + c.modifier);
    lines.push_back("bannerplace.banner1.file=a.png");
    EXPECT_EQ(Parse(lines, c.kind).Banner1File.empty(), !c.active);
  }
}

// The failed date leaves ValidFrom and ValidTo as the first date and valid=3 set them, yet the
// entry after it is not taken.
TEST(BannerSourcesTest, ABadDateLeavesTheValidityAndAnInactiveSection) {
  const TBannerSources sources = Parse({DateLine(Day), "valid=3", "modifier=0", "date=31.2.2025", "bannerplace.banner1.file=a.png"});
  EXPECT_EQ(sources.ValidFrom, Day);
  EXPECT_EQ(sources.ValidTo, Day + 3);
  EXPECT_TRUE(sources.Banner1File.empty());
}

// Banner 1 is replaced because the second section names it, banner 2 stays from the first, and the
// roots are appended in order.
TEST(BannerSourcesTest, ALaterSectionWinsAndRootAddressesAddUp) {
  const TBannerSources sources =
      Parse({DateLine(Day), "modifier=0", "rooturl=http://one.example/", "bannerplace.banner1.file=first.png",
             "bannerplace.banner2.file=kept.png", DateLine(Day), "modifier=0;2", "rooturl=http://two.example/",
             "bannerplace.banner1.file=second.png"});
  EXPECT_EQ(sources.Banner1File, "second.png");
  EXPECT_EQ(sources.Banner2File, "kept.png");
  EXPECT_EQ(sources.RootUrls, (std::vector<std::string>{"http://one.example/", "http://two.example/"}));
}

// Blanks around the date pass and the year 25 means 2025, but a letter after the year fails the
// whole date.
TEST(BannerSourcesTest, GermanDates) {
  TDateTime date = 0;
  EXPECT_TRUE(ParseGermanDate(" 1.3.2025 ", date));
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", date), "2025-03-01");
  EXPECT_TRUE(ParseGermanDate("01.03.25", date));
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", date), "2025-03-01");
  for (const char* bad : {"", "1.3", "x.3.2025", "32.1.2025", "1.13.2025", "1.3.2025x"}) EXPECT_FALSE(ParseGermanDate(bad, date)) << bad;
}

}  // namespace
}  // namespace qv
