/*
 * Exercises the date strip through its public calls and by sampling pixels of its rendered
 * picture. The fixture supplies a Qt application and a German locale, and a helper gives the strip
 * known widths and colours with a Tuesday at pixel 180, so that expected dates, offsets and pixels
 * can be worked out by hand. A click or date change takes effect at once in the date and the
 * events; the offset then shrinks to zero, either by direct steps or by processing messages for
 * the scroll thread.
 */
#include "ui/calendar/scroll_calendar.h"

#include "foundation/graphics/color_math.h"
#include "foundation/time/date_time_utils.h"
#include "platform/core/messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/text_measure.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>

namespace qv {
namespace {

// Tuesday, 15 December 2026; its week runs from Sunday the 13th to Saturday the 19th.
const TDateTime Tuesday = EncodeDate(2026, 12, 15);

// Widgets need a QApplication. Dates and day names depend on the default locale, which is global
// to the process, so TearDown puts the C locale back for later tests.
class ScrollCalendarTest : public ::testing::Test {
protected:
  QApplication& application = TestApplication();

  void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // The main window's calendar, on a 400-pixel strip.
  void MakeMainWindowCalendar(TScrollCalendar& calendar) {
    // The width comes first because CurrentAdjust is kept within 0..Width: 180 fits into 400.
    calendar.resize(400, 36);
    calendar.SetShowDayNames(true);
    calendar.SetShowMonth(true);
    calendar.SetDayCellWidth(72);
    calendar.SetWeekCellWid(126);
    calendar.SetCurrentAdjust(180);
    calendar.SetTriggerSpeed(10);
    calendar.SetDayNameSpace(2);
    calendar.SetDateFormatDayView("dd.MM.yyyy");
    calendar.SetDateFormatWeekView("dd.MM.yyyy");
    calendar.SetColor(clBlack);
    calendar.SetColorBorder(clBlack);
    calendar.SetColorCellFocused1(0x306CE9);
    calendar.SetColorCellFocused2(0x2645BF);
    calendar.GoToDate(true, Tuesday);
  }

  // Runs the glide's steps until it rests (at most two seconds).
  static void PumpUntilRest(TScrollCalendar& calendar) {
    // The glide's steps run on the main thread, which is busy here, so messages must be processed
    // for it to advance. The time limit keeps a glide that doesn't end from hanging the run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (calendar.Gliding() && std::chrono::steady_clock::now() < until) {
      ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // The top colour of the cell k days from the current one, on a resting strip.
  static TColor CellTop(const QImage& image, const TScrollCalendar& calendar, int k) {
    // One pixel inside the cell's left edge: with 72-pixel cells and the current day at 180, k =
    // -2 samples column 180 - 144 + 1 = 37. A glide offset isn't taken into account.
    return SamplePixel(image, calendar.CurrentAdjust() + k * calendar.CellWidth() + 1, 5);
  }
};

TEST_F(ScrollCalendarTest, DayOfWeekRunsFromSundayToSaturday) {
  // Day 0 of the platform's date count is a Saturday, so -1 must give Friday, where a plain
  // remainder would be negative. A time of day doesn't change the weekday.
  EXPECT_EQ(DayOfWeek(0), 7);
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 13)), 1);
  EXPECT_EQ(DayOfWeek(Tuesday + 0.75), 3);
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 19)), 7);
  EXPECT_EQ(DayOfWeek(-1), 6);
}

TEST_F(ScrollCalendarTest, ClickTwoRightSelectsAtOnceThenGlides) {
  ScopedFixedFontMetrics fixed;
  TScrollCalendar calendar;
  MakeMainWindowCalendar(calendar);
  int timeChanged = 0, rangeChanged = 0;
  calendar.OnTimeChanged = [&](QObject* sender) {
    EXPECT_EQ(sender, &calendar);
    ++timeChanged;
  };
  calendar.OnTimeRangeChanged = [&](QObject*) { ++rangeChanged; };

  // Column 329 lies in the cell from 324 to 395, two days on. Date and event are checked before a
  // step has run, since neither waits for the glide.
  calendar.SelectDayAt(180 + 2 * 72 + 5);
  EXPECT_EQ(calendar.CurrentDate(), Tuesday + 2);
  EXPECT_EQ(calendar.CurrentDay(), 17);
  EXPECT_EQ(timeChanged, 1);
  EXPECT_EQ(rangeChanged, 0);
  // The strip first shows the old day in place and glides leftwards to the new one.
  EXPECT_DOUBLE_EQ(calendar.ScrollPos(), -144);
  EXPECT_TRUE(calendar.Gliding());
  PumpUntilRest(calendar);
  EXPECT_FALSE(calendar.Gliding());
  EXPECT_EQ(calendar.ScrollPos(), 0);
  const QImage image = RenderControl(calendar);
  EXPECT_EQ(CellTop(image, calendar, 0), 0x306CE9);

  // Two more to Saturday stays in the week; one more crosses into the next.
  calendar.SelectDayAt(180 + 2 * 72);
  EXPECT_EQ(rangeChanged, 0);
  PumpUntilRest(calendar);
  calendar.SelectDayAt(180 + 72);
  EXPECT_EQ(calendar.CurrentDate(), Tuesday + 5);
  EXPECT_EQ(timeChanged, 3);
  EXPECT_EQ(rangeChanged, 1);
  EXPECT_EQ(calendar.WeekStart(), Tuesday + 5);
  EXPECT_EQ(calendar.WeekEnd(), Tuesday + 11);
}

TEST_F(ScrollCalendarTest, ClickPositionsPickTheCellUnderTheMouse) {
  ScopedFixedFontMetrics fixed;
  struct Case {
    int x;
    int days;
  };
  // Columns count from the current day's left edge, 180, and are rounded down to whole cells: 179
  // gives day -1, and column 0 gives -180 / 72 = -2.5 and so day -3. Rounding towards zero would
  // pick 0 and -2 instead.
  for (const Case c : {Case{180 - 72, -1}, Case{179, -1}, Case{180 - 73, -2}, Case{180, 0}, Case{180 + 71, 0}, Case{0, -3}}) {
    TScrollCalendar calendar;
    MakeMainWindowCalendar(calendar);
    int timeChanged = 0;
    calendar.OnTimeChanged = [&](QObject*) { ++timeChanged; };
    calendar.SelectDayAt(c.x);
    EXPECT_EQ(calendar.CurrentDate(), Tuesday + c.days) << c.x;
    EXPECT_EQ(timeChanged, c.days != 0 ? 1 : 0) << c.x;
  }
}

TEST_F(ScrollCalendarTest, LeftPressSelectsWhenClickingIsAllowedAndReleaseClicks) {
  TScrollCalendar calendar;
  MakeMainWindowCalendar(calendar);
  int clicks = 0;
  calendar.OnClick = [&](QObject*) { ++clicks; };
  // Sent straight to the widget, the events are handled before sendEvent returns, so no window has
  // to be shown. The release carries NoButton because Qt gives the button state after the event.
  const auto click = [&](int x) {
    const QPointF at(x, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, calendar.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, calendar.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&calendar, &press);
    QApplication::sendEvent(&calendar, &release);
  };
  click(180 + 72 + 1);
  EXPECT_EQ(calendar.CurrentDate(), Tuesday + 1);
  EXPECT_EQ(clicks, 1);
  // This stops the selection by mouse; OnClick still comes.
  calendar.SetAllowKlicking(false);
  PumpUntilRest(calendar);
  click(180 + 72 + 1);
  EXPECT_EQ(calendar.CurrentDate(), Tuesday + 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollCalendarTest, GlideStepsShrinkTheOffsetByTheTriggerSpeed) {
  ScopedFixedFontMetrics fixed;
  TScrollCalendar calendar;
  MakeMainWindowCalendar(calendar);
  // Cells of 70 pixels give round numbers: two days back start at +140, positive because the strip
  // glides to the right.
  calendar.SetDayCellWidth(70);
  calendar.GoToDate(false, Tuesday - 2);
  ASSERT_DOUBLE_EQ(calendar.ScrollPos(), 140);
  // At trigger speed 10 a step takes off a tenth: 140 - 14 = 126, then 126 - 12.6 = 113.4. The
  // scroll thread adds no steps of its own, as the main thread processes no messages here.
  calendar.ScrollStep();
  EXPECT_DOUBLE_EQ(calendar.ScrollPos(), 126);
  calendar.ScrollStep();
  EXPECT_DOUBLE_EQ(calendar.ScrollPos(), 113.4);
  int steps = 2;
  double last = calendar.ScrollPos();
  while (calendar.ScrollPos() >= 10) {
    calendar.ScrollStep();
    ++steps;
  }
  // Below ten pixels a step is one pixel; within a pixel of rest the glide stops.
  last = calendar.ScrollPos();
  calendar.ScrollStep();
  EXPECT_DOUBLE_EQ(calendar.ScrollPos(), last - 1);
  while (calendar.ScrollPos() != 0 && steps < 200) {
    calendar.ScrollStep();
    ++steps;
  }
  EXPECT_EQ(calendar.ScrollPos(), 0);
  EXPECT_FALSE(calendar.Gliding());

  calendar.GoToDate(false, Tuesday - 7);
  ASSERT_DOUBLE_EQ(calendar.ScrollPos(), 350);
  // A tenth of 350 would be 35, yet the expected step is 30: long glides move more slowly than in
  // proportion.
  calendar.ScrollStep();
  EXPECT_DOUBLE_EQ(calendar.ScrollPos(), 320);
  // Far glides are limited to two widths either way.
  calendar.GoToDate(false, Tuesday - 30);
  // Going from 7 to 30 days back adds 23 * 70 = 1610 to the remaining 320; the 1930 are cut to 2 *
  // 400.
  EXPECT_DOUBLE_EQ(calendar.ScrollPos(), 800);
  // An immediate move changes the date but leaves the offset of a running glide as it is.
  calendar.GoToDate(true, Tuesday);
  EXPECT_DOUBLE_EQ(calendar.ScrollPos(), 800);
}

TEST_F(ScrollCalendarTest, GoToDateIgnoresTheCurrentAndInvalidDates) {
  TScrollCalendar calendar;
  MakeMainWindowCalendar(calendar);
  int timeChanged = 0;
  calendar.OnTimeChanged = [&](QObject*) { ++timeChanged; };
  // Noon of the current day counts as the same date, so not even the time is taken over. The next
  // two lie outside the years 1 to 9999 of the platform's calendar.
  calendar.GoToDate(false, Tuesday + 0.5);
  calendar.GoToDate(false, EncodeDate(9999, 12, 31) + 1);
  calendar.GoToDate(false, -700000);
  EXPECT_EQ(timeChanged, 0);
  EXPECT_EQ(calendar.CurrentDate(), Tuesday);
  calendar.GoForward(true);
  calendar.SetCalendarViewstyle(TCalendarViewstyle::cvWeek);
  // The step forward and the switch of view style together send two events, though the switch
  // keeps the date.
  EXPECT_EQ(timeChanged, 2);
  calendar.GoBack(true);
  EXPECT_EQ(calendar.CurrentDate(), Tuesday + 1 - 7);
}

TEST_F(ScrollCalendarTest, DayViewColoursAndMarks) {
  TScrollCalendar calendar;
  MakeMainWindowCalendar(calendar);
  // At 400 pixels Saturday's cell, which starts at 180 + 4 * 72 = 468, would lie outside the
  // picture.
  calendar.resize(600, 36);
  QImage image = RenderControl(calendar);
  SaveSnapshot(image, "calendar_days");
  EXPECT_EQ(CellTop(image, calendar, 0), 0x306CE9);
  EXPECT_EQ(CellTop(image, calendar, -2), calendar.ColorCellSunday());
  EXPECT_EQ(CellTop(image, calendar, 1), calendar.ColorCellOtherDays());
  EXPECT_EQ(CellTop(image, calendar, 4), calendar.ColorCellSaturday());
  // The 2-pixel gap between cells shows the border colour.
  EXPECT_EQ(SamplePixel(image, 180 + 72 - 1, 12), clBlack);

  // Days not in the list are now drawn inactive. The list is still empty, so tomorrow loses its
  // colour while the current day keeps its focus colour.
  calendar.SetActiveCellDateType(TActiveCellDateType::acPositive);
  image = RenderControl(calendar);
  SaveSnapshot(image, "calendar_days_unmarked");
  EXPECT_EQ(CellTop(image, calendar, 1), calendar.ColorCellInactive1());
  EXPECT_EQ(CellTop(image, calendar, 0), 0x306CE9);
  // A mark counts for the whole day: Wednesday noon marks Wednesday and leaves Thursday inactive.
  calendar.AddActiveDate(Tuesday + 1.5);
  image = RenderControl(calendar);
  EXPECT_EQ(CellTop(image, calendar, 1), calendar.ColorCellOtherDays());
  EXPECT_EQ(CellTop(image, calendar, 2), calendar.ColorCellInactive1());

  // Disabling outranks the focus: even the current day takes the first inactive colour, and the
  // gaps take the second.
  calendar.setEnabled(false);
  image = RenderControl(calendar);
  SaveSnapshot(image, "calendar_disabled");
  EXPECT_EQ(CellTop(image, calendar, 0), calendar.ColorCellInactive1());
  EXPECT_EQ(SamplePixel(image, 180 + 72 - 1, 12), calendar.ColorCellInactive2());
}

TEST_F(ScrollCalendarTest, WeekViewLabelsEachWeek) {
  ScopedFixedFontMetrics fixed;
  TScrollCalendar calendar;
  MakeMainWindowCalendar(calendar);
  calendar.SetCalendarViewstyle(TCalendarViewstyle::cvWeek);
  ASSERT_EQ(calendar.CellWidth(), 18);
  const QImage image = RenderControl(calendar);
  const int cell = calendar.CellWidth();
  // Sunday the 13th begins two cells left of the current Tuesday; Saturday the 19th ends the week.
  const int sunday = 180 - 2 * cell, saturday = 180 + 4 * cell;
  EXPECT_EQ(CellTop(image, calendar, -2), 0x306CE9);
  EXPECT_EQ(CellTop(image, calendar, 4), 0x306CE9);
  EXPECT_EQ(CellTop(image, calendar, 5), calendar.ColorCellOtherDays());
  EXPECT_EQ(CellTop(image, calendar, -3), calendar.ColorCellOtherDays());
  // The Saturday cell is 2 pixels narrower; other cells touch.
  EXPECT_EQ(SamplePixel(image, saturday + cell - 1, 12), clBlack);
  EXPECT_EQ(SamplePixel(image, saturday - 1, 20), SamplePixel(image, saturday, 20));
  // Fixed metrics draw each character as a box in the text colour: the start label begins 4
  // pixels into the Sunday, the end label ends 5 pixels before the next Sunday.
  EXPECT_EQ(SamplePixel(image, sunday + 4, 3 + 2), clWhite);
  // The next Sunday begins at 180 + 5 * 18 = 270, so column 264 is the label's last and 265 the
  // first free one; the row is 36 - 6 - 11 + 2 = 21.
  EXPECT_EQ(SamplePixel(image, saturday + cell - 6, calendar.height() - 6 - 11 + 2), clWhite);
  EXPECT_NE(SamplePixel(image, saturday + cell - 5, calendar.height() - 6 - 11 + 2), clWhite);
}

TEST_F(ScrollCalendarTest, WeekOfADateWithATimeOfDayStartsOnItsSunday) {
  TScrollCalendar calendar;
  MakeMainWindowCalendar(calendar);
  calendar.SetCalendarViewstyle(TCalendarViewstyle::cvWeek);
  // Wednesday noon less three days is Sunday noon: the week start keeps the time of day of the
  // chosen date.
  calendar.GoToDate(true, Tuesday + 1.5);
  EXPECT_EQ(calendar.WeekStart(), Tuesday - 2 + 0.5);
  calendar.GoToDate(true, Tuesday + 0.5);
  const QImage image = RenderControl(calendar);
  EXPECT_EQ(CellTop(image, calendar, -2), 0x306CE9);
  EXPECT_EQ(CellTop(image, calendar, 4), 0x306CE9);
  EXPECT_EQ(CellTop(image, calendar, -3), calendar.ColorCellOtherDays());
}

TEST_F(ScrollCalendarTest, WeekViewSnapshot) {
  TScrollCalendar calendar;
  MakeMainWindowCalendar(calendar);
  calendar.resize(600, 36);
  calendar.SetCalendarViewstyle(TCalendarViewstyle::cvWeek);
  SaveSnapshot(RenderControl(calendar), "calendar_weeks");
}

// Dates and day names come in the platform's German form; the language file writes its
// formats with "mm" for the month, as the platform's specifiers do.
TEST_F(ScrollCalendarTest, DatesTakeThePlatformFormatsWhateverTheirCase) {
  TScrollCalendar calendar;
  EXPECT_EQ(calendar.DateFormatDayView(), "ddddd");
  EXPECT_EQ(calendar.DateFormatWeekView(), "ddddd");
  MakeMainWindowCalendar(calendar);
  calendar.SetDateFormatDayView("dd.mm.");
  // Only the format changes between the renderings, so equal pictures stand for equal text.
  const QImage lower = RenderControl(calendar);
  calendar.SetDateFormatDayView("DD.MM.");
  EXPECT_EQ(RenderControl(calendar), lower);
  calendar.SetDateFormatDayView("dd.nn.");  // minutes: 00 in place of the month
  EXPECT_NE(RenderControl(calendar), lower);
}

TEST_F(ScrollCalendarTest, StyleTextSetsColoursAndWidths) {
  TScrollCalendar calendar;
  struct Case {
    const char* text;
    bool read;
    TColor sunday;
    int dayWidth;
  };
  // A bad number skips its own item while the rest of the text still applies; $20 is refused as it
  // is not decimal. Unknown keys and items without a value are no failure, nor is an unreadable
  // colour, which becomes black. Widths pass through the setter's limits, so 500 becomes 100.
  for (const Case c : {Case{"Backgrnd=10,20,30; Border=clWhite;DayWid=50;Sunday=1,2,3;", true, JoinRGB(1, 2, 3), 50},
                       Case{"Sunday=1,2,3;DayWid=60", true, JoinRGB(1, 2, 3), 60},
                       Case{"DayWid=abc;Sunday=4,5,6", false, JoinRGB(4, 5, 6), 40},
                       Case{"DayWid=$20;", false, 0x96E0C7, 40}, Case{"Unknown=1;Sunday", true, 0x96E0C7, 40},
                       Case{"Sunday=nonsense;DayWid=500;", true, clBlack, 100}}) {
    // One calendar serves all cases, so both values are put back; a skipped item then shows as the
    // start value.
    calendar.SetColorCellSunday(0x96E0C7);
    calendar.SetDayCellWidth(40);
    EXPECT_EQ(calendar.ApplyStyleText(c.text), c.read) << c.text;
    EXPECT_EQ(calendar.ColorCellSunday(), c.sunday) << c.text;
    EXPECT_EQ(calendar.DayCellWidth(), c.dayWidth) << c.text;
  }
  // Colour names are read whatever their case, and WeekWid=20 is raised to 21, the next multiple
  // of 7.
  calendar.ApplyStyleText("Backgrnd=10,20,30; Border=clWhite;WeekWid=20;Inact2=clwhite;InactFont=0,0,255;Focused1=1,1,1");
  EXPECT_EQ(calendar.Color(), JoinRGB(10, 20, 30));
  EXPECT_EQ(calendar.ColorBorder(), clWhite);
  EXPECT_EQ(calendar.WeekCellWid(), 21);
  EXPECT_EQ(calendar.ColorCellInactive2(), clWhite);
  EXPECT_EQ(calendar.ColorInactiveFont(), JoinRGB(0, 0, 255));
  EXPECT_EQ(calendar.ColorCellFocused1(), JoinRGB(1, 1, 1));
}

TEST_F(ScrollCalendarTest, SettersKeepTheirLimits) {
  TScrollCalendar calendar;
  calendar.SetAllowScale(false);
  calendar.resize(300, 30);
  struct Case {
    int value, dayWidth, weekWidth, triggerSpeed, adjust;
  };
  // The week width is limited first and then raised to a multiple of 7, so it can pass 200: 5000
  // becomes 200 and then 29 * 7 = 203. The adjust value ends at the control's width, 300.
  for (const Case c : {Case{-5, 10, 7, 1, 0}, Case{15, 15, 21, 15, 15}, Case{150, 100, 154, 150, 150}, Case{5000, 100, 203, 1000, 300}}) {
    calendar.SetDayCellWidth(c.value);
    calendar.SetWeekCellWid(c.value);
    calendar.SetTriggerSpeed(c.value);
    calendar.SetCurrentAdjust(c.value);
    EXPECT_EQ(calendar.DayCellWidth(), c.dayWidth) << c.value;
    EXPECT_EQ(calendar.WeekCellWid(), c.weekWidth) << c.value;
    EXPECT_EQ(calendar.TriggerSpeed(), c.triggerSpeed) << c.value;
    EXPECT_EQ(calendar.CurrentAdjust(), c.adjust) << c.value;
  }
}

TEST_F(ScrollCalendarTest, ScaleFollowsTheFont) {
  ScopedFixedFontMetrics fixed;
  TScrollCalendar calendar;
  calendar.resize(300, 20);
  TFont big;
  big.Height = -20;
  int sizing = 0;
  calendar.OnSizingChanged = [&](QObject*) { ++sizing; };
  calendar.SetFont(big);
  EXPECT_EQ(sizing, 1);
  EXPECT_EQ(calendar.height(), 2 * 20 + 4);
  // "22.22" is five 10-pixel characters wide.
  EXPECT_EQ(calendar.DayCellWidth(), 60);
  // 150 is no multiple of 7, so the scaled width doesn't go through the setter's rounding.
  EXPECT_EQ(calendar.WeekCellWid(), 150);
}

}  // namespace
}  // namespace qv
