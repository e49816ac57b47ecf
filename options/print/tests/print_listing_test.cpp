/*
 * Checks the printed programme listing by building it into a spooler and examining the text items
 * that result, with no real printer involved. The shared fixture lays out a page over a recording
 * printer with fixed font metrics, so positions can be worked out as exact pixel sums. A test
 * fills the list, calls BuildPages and then looks items up by their text, comparing coordinates,
 * font sizes and pages. The helpers that wrap, shorten and phrase single lines are also called
 * directly with small inputs.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/base/memory_stream.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"
#include "foundation/listings/tvd.h"
#include "foundation/time/date_time_utils.h"
#include "options/print/print_listing.h"
#include "options/print/printer_spooler.h"
#include "options/print/wrap_line.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/text_measure.h"
#include "platform/print/recording_printer.h"

namespace qv {
namespace {

// A4 at 100 dpi: 4 printer pixels per millimetre. In the fixed metrics every character of 9
// points is 7 pixels wide and 13 high.
constexpr int Ppmm = 4;
constexpr int LineHeight = 13;

class PrintListingTest : public ::testing::Test {
protected:
  // The new-page handler is in place before PageImage makes the first layout. No parse handler is
  // set, so each test calls BuildPages itself once its list is filled.
  PrintListingTest() {
    spooler.resize(320, 434);
    spooler.AutoNewPage = true;
    spooler.OnNewPage = [this] { PrintPageHeader(spooler, "Quorvane"); };
    spooler.PageImage();
  }

  // The list takes ownership, and the returned reference lets a test fill in further fields before
  // BuildPages. It must not be used after list.Clear().
  TTVDat& Add(TDateTime Start, TDateTime Stop, const std::string& Title) {
    auto dat = std::make_unique<TTVDat>();
    dat->Start = Start;
    dat->Stop = Stop;
    dat->Title = Title;
    TTVDat& added = *dat;
    list.Add(std::move(dat));
    return added;
  }

  // Returns the first item whose text matches exactly, or null. The pointer leads into the
  // spooler's items, so look it up again after another BuildPages.
  const TPrintItem* Find(const std::string& Text) const {
    for (const TPrintItem& item : spooler.Items())
      if (item.Text == Text) return &item;
    return nullptr;
  }

  // Members are constructed in this order: the application must exist before the spooler, which is
  // a widget, and the printer before the spooler that refers to it.
  QApplication& application = TestApplication();
  ScopedFixedFontMetrics fixed;
  TRecordingPrinter printer;
  TPrinterSpooler spooler{printer};
  TVD list;
  // A TDateTime counts days, so fractions added to this are times: day + 0.5 is noon, day + 20 /
  // 24.0 is 20:00.
  TDateTime day = EncodeDate(2026, 12, 16);
};

TEST_F(PrintListingTest, WrapLineTakesTheNextLine) {
  // 70 pixels hold 9 characters (a line never fills the width exactly).
  const struct {
    std::string text, line, rest;
  } cases[] = {
      {"abcdefghijklmnop", "abcdefghi", "jklmnop"},   // a word longer than the line
      {"ab cd ef gh ij", "ab cd ef ", "gh ij"},       // broken after the last blank that fits
      {"ab\r\ncd", "ab\r", "\ncd"},                   // a CR ends the line
      {"abcdefghi  jk", "abcdefghi", " jk"},          // one blank after the line goes with it
      {"abc def", "abc def", ""},                     // the rest fits
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string rest = c.text;
    EXPECT_EQ(WrapLine(spooler, 70, rest, 9), c.line) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
  std::string narrow = "abc";
  // Even a line without width takes one character, so a loop that wraps until the text is empty
  // comes to an end.
  EXPECT_EQ(WrapLine(spooler, 0, narrow, 9), "a");
}

TEST_F(PrintListingTest, EndTimeAndDurationStandUnderTheTitle) {
  EXPECT_EQ(EndTimeLine(day + 20 / 24.0, day + 21.75 / 24, true, true), "bis 21:45, ca.105 min");
  EXPECT_EQ(EndTimeLine(day + 20 / 24.0, day + 21.75 / 24, false, true), "105 min");
  EXPECT_EQ(EndTimeLine(day + 20 / 24.0, day + 21.75 / 24, true, false), "bis 21:45");
  // An unknown end gives no line, a span over midnight and a day keeps its days.
  EXPECT_EQ(EndTimeLine(day + 20 / 24.0, 0, true, true), "");
  // From 20:00 to 21:00 on the next day is 25 hours: 25 * 60 = 1500.
  EXPECT_EQ(EndTimeLine(day + 20 / 24.0, day + 1 + 21 / 24.0, false, true), "1500 min");

  Add(day + 20 / 24.0, day + 21.75 / 24, "Tatort");
  BuildPages(spooler, list, {.EndTime = true, .Duration = true}, {}, {});
  const TPrintItem* title = Find("Tatort");
  const TPrintItem* line = Find("bis 21:45, ca.105 min");
  ASSERT_TRUE(title && line);
  EXPECT_EQ(line->X, 35 * Ppmm);
  // One text line and one millimetre below the title: 13 + 4 = 17 pixels.
  EXPECT_EQ(line->Y, title->Y + LineHeight + Ppmm);
  EXPECT_EQ(title->X, 35 * Ppmm);
  EXPECT_EQ(Find("20:00")->X, 0);
}

TEST_F(PrintListingTest, DayHeadersFollowTheirDaysFiveMillimetresBelowTheLastEntry) {
  // The days go in last first, while the checks below expect them by date: the order on paper must
  // not depend on the order of adding.
  for (int d = 2; d >= 0; --d) Add(day + d + 0.5, day + d + 0.6, "Sendung " + std::to_string(d));
  BuildPages(spooler, list, {}, {}, {});
  const char* headers[] = {"Mittwoch, den 16.12.2026", "Donnerstag, den 17.12.2026", "Freitag, den 18.12.2026"};
  for (int d = 0; d < 3; ++d) {
    const TPrintItem* header = Find(headers[d]);
    ASSERT_TRUE(header) << headers[d];
    EXPECT_EQ(header->Size, 14);
    EXPECT_EQ(header->Style, fsBold | fsUnderline);
    const TPrintItem* entry = Find("Sendung " + std::to_string(d));
    ASSERT_TRUE(entry);
    // 14 points are 19 pixels high at 100 dpi.
    EXPECT_EQ(entry->Y, header->Y + 9 * Ppmm + 19);
    if (d > 0) {
      const TPrintItem* before = Find("Sendung " + std::to_string(d - 1));
      // 13 pixels of text, 8 of space after the entry and 20 before the header: 41 in all.
      EXPECT_EQ(header->Y, before->Y + LineHeight + 2 * Ppmm + 5 * Ppmm);
    }
  }
}

TEST_F(PrintListingTest, DescriptionsFollowInTheirOrder) {
  TTVDat& dat = Add(day + 0.5, day + 0.6, "Film");
  dat.ShortDescription = "Kurz";
  dat.Actors = "Leute";
  dat.LongDescription = "Lang";
  BuildPages(spooler, list, {.ShortDescription = true, .LongDescription = true}, {}, {});
  const TPrintItem* s = Find("Kurz");
  const TPrintItem* a = Find("Leute");
  const TPrintItem* l = Find("Lang");
  ASSERT_TRUE(s && a && l);
  EXPECT_EQ(a->Y, s->Y + 2 * LineHeight);  // a blank line between
  EXPECT_EQ(l->Y, a->Y + LineHeight);
  EXPECT_EQ(s->X, 35 * Ppmm);

  list.Clear();
  TTVDat& second = Add(day + 0.5, day + 0.6, "Film");
  second.Actors = "Leute";
  second.ShortDescription = "Kurz";
  // With only the long description asked for, the actors still print and move up to the first line
  // under the title. The missing "Kurz" also shows that a second build drops the items of the
  // first.
  BuildPages(spooler, list, {.LongDescription = true}, {}, {});
  EXPECT_FALSE(Find("Kurz"));
  EXPECT_EQ(Find("Leute")->Y, Find("Film")->Y + LineHeight + Ppmm);
}

TEST_F(PrintListingTest, ALineThatWouldPassTheBottomStartsANewPageWithItsHeader) {
  // The entries start 43 seconds apart, so all 120 stay on one day; a stop of 0 is an unknown end
  // and adds no line.
  for (int i = 0; i < 120; ++i) Add(day + 0.3 + i / 2000.0, 0, "Sendung " + std::to_string(i));
  BuildPages(spooler, list, {}, {}, {});
  ASSERT_GT(spooler.PageCount(), 2);
  for (const TPrintItem& item : spooler.Items()) {
    if (item.Size == 9) {
      EXPECT_LE(item.Y + LineHeight, spooler.PrintableHeight()) << item.Text;
    }
  }
  int headers = 0;
  // Size 5 occurs only in the page header, which puts two texts on each page.
  for (const TPrintItem& item : spooler.Items()) headers += item.Size == 5 ? 1 : 0;
  EXPECT_EQ(headers, 2 * spooler.PageCount());
  EXPECT_EQ(spooler.CurrentPage(), 1);
}

TEST_F(PrintListingTest, AStoppedPassKeepsThePagesBuiltSoFar) {
  for (int i = 0; i < 40; ++i) Add(day + 0.3 + i / 2000.0, 0, "Sendung " + std::to_string(i));
  int seen = 0;
  // Returning false ends the pass, but the entry it was asked about is still printed: indexes 0 to
  // 10 make 11 calls, and "Sendung 10" is the last one found.
  EXPECT_FALSE(BuildPages(spooler, list, {}, {}, [&seen](int Index, int Count) {
    ++seen;
    EXPECT_EQ(Count, 40);
    return Index < 10;
  }));
  EXPECT_EQ(seen, 11);
  EXPECT_TRUE(Find("Sendung 10"));
  EXPECT_FALSE(Find("Sendung 11"));
}

TEST_F(PrintListingTest, AnyPrintableAreaPrintsInsideItOrGetsNoPages) {
  for (int i = 0; i < 30; ++i) {
    // Starts lie 36 minutes apart, and the last, 0.3 + 29 / 40 = 1.025, falls on the next day, so
    // a second day header has to fit as well.
    TTVDat& dat = Add(day + 0.3 + i / 40.0, day + 0.32 + i / 40.0, "Sendung mit einem langen Titel Nummer " + std::to_string(i));
    dat.ChannelId = 1 + i % 3;
    dat.SvCode = "4711";
    dat.ShortDescription = "Eine Geschichte über Menschen, Tiere und Sensationen, erzählt in vielen Worten.";
    dat.Actors = "Mit vielen Leuten";
    dat.LongDescription = "Lang und breit erzählt.";
  }
  const TPrintOptions all{true, true, true, true, true, true, true};
  // Measured at the same 100 dpi as the pages below, so the two can be compared in pixels.
  const QSize least = ListingMinimumArea(spooler);
  // Printable areas in printer pixels (4 to the millimetre): pages, the smallest area the
  // listing takes and one pixel less each way, and areas of a few millimetres.
  const QSize areas[] = {{840, 1188}, {420, 592}, least, least - QSize(1, 0), least - QSize(0, 1),
                         {840, least.height()}, {least.width(), 1188}, {280, 44}, {80, 80}, {20, 20}, {8, 44},
                         {4, 4}, {1, 1}};
  for (const QSize& area : areas) {
    TRecordingPrinter small;
    // Whole-number division: the 1 x 1 area reports a size of 0 millimetres, which the listing
    // must cope with too.
    small.PageMetrics = {area.width(), area.height(), area.width() / Ppmm, area.height() / Ppmm, 100, 100};
    TPrinterSpooler page{small};
    page.resize(320, 434);
    page.AutoNewPage = true;
    page.OnNewPage = [&page] { PrintPageHeader(page, "Quorvane"); };
    page.PageImage();
    ASSERT_EQ(QSize(page.PrintableWidth(), page.PrintableHeight()), area);
    BuildPages(page, list, all, {}, {});
    // Both directions must suffice; one pixel too few in either means no listing at all.
    const bool fits = area.width() >= least.width() && area.height() >= least.height();
    EXPECT_EQ(ListingFits(page), fits) << area.width() << "x" << area.height();
    if (!fits) {
      EXPECT_TRUE(page.Items().empty()) << area.width() << "x" << area.height();
      EXPECT_EQ(page.PageCount(), 1);
      continue;
    }
    // Every text lies inside the area, and every page holds a line of the listing.
    std::set<int> pagesWithLines;
    for (const TPrintItem& item : page.Items()) {
      // MeasureText works with the font set last and leaves its result in LastTextWidth and
      // LastTextHeight, so the item's font is set first.
      page.SetFontName(item.FontName);
      page.MeasureText(item.Text, item.Size, item.Style);
      EXPECT_LE(item.X + page.LastTextWidth(), area.width()) << item.Text;
      EXPECT_LE(item.Y + page.LastTextHeight(), area.height()) << item.Text;
      if (item.Size == 9) pagesWithLines.insert(item.Page);
    }
    // Equal counts mean that no page carries headers alone.
    EXPECT_EQ(static_cast<int>(pagesWithLines.size()), page.PageCount()) << area.width() << "x" << area.height();
  }
}

TEST_F(PrintListingTest, TextsStayInTheirColumns) {
  // 200 characters need 1400 pixels, more than the page is wide, so the title has to be wrapped.
  TTVDat& dat = Add(day + 0.5, day + 0.6, std::string(200, 'T'));
  dat.ChannelId = 1;
  dat.SvCode = "123456";
  TChSetup channels;
  TMemoryStream stream(test::ChannelFile({{1, 101, "Ein Sender mit einem sehr langen Namen", 49, 18, "DE"}}));
  channels.LoadFromStream(&stream);
  BuildPages(spooler, list, {.EndTime = true, .Duration = true, .ShortDescription = true, .SvCode = true},
             {&channels, nullptr, "Quorvane"}, {});
  // 4 pixels to the millimetre, 7 pixels a character: the channel has 20 mm before the title.
  const TPrintItem* name = nullptr;
  for (const TPrintItem& item : spooler.Items())
    if (item.Text.starts_with("Ein Sender")) name = &item;
  ASSERT_TRUE(name);
  EXPECT_EQ(name->X, 14 * Ppmm);
  EXPECT_TRUE(name->Text.ends_with("…")) << name->Text;
  // Counted as a QString because the ellipsis is one character there but three bytes in UTF-8.
  // From 14 to 34 mm are 80 pixels, room for 11 characters.
  EXPECT_LE(name->X + 7 * static_cast<int>(QString::fromStdString(name->Text).size()), 34 * Ppmm) << name->Text;
  for (const TPrintItem& item : spooler.Items()) {
    EXPECT_LE(item.X + 7 * static_cast<int>(QString::fromStdString(item.Text).size()), spooler.PrintableWidth())
        << item.Text;
  }
  EXPECT_EQ(FitText(spooler, "kurz", 70, 9, 0), "kurz");
  // Unlike WrapLine, FitText may fill the width exactly: nine letters and the ellipsis are 10 * 7
  // = 70 pixels.
  EXPECT_EQ(FitText(spooler, "abcdefghijk", 70, 9, 0), "abcdefghi…");
  // Not even the ellipsis, 7 pixels wide, fits into 5, so nothing is left.
  EXPECT_EQ(FitText(spooler, "abc", 5, 9, 0), "");
}

TEST_F(PrintListingTest, AnEmptyListPrintsNoHeader) {
  BuildPages(spooler, list, {}, {}, {});
  EXPECT_TRUE(spooler.Items().empty());
  EXPECT_EQ(spooler.PageCount(), 1);
}

}  // namespace
}  // namespace qv
