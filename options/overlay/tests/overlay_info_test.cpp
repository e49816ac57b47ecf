/*
 * Checks the info window and its options page through the same calls the program uses, mostly
 * ShowCastInfo. No cache is given, so no data arrive by themselves: ShowRunning puts a broadcast
 * into the window's data and calls DataChanged by hand. The window is a global that outlives a
 * single call, so repeated calls within a test reuse it, and each fixture frees it at the end. The
 * expected positions assume a screen of 1920 by 1080.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPointer>

#include "foundation/listings/tvd.h"
#include "foundation/time/format_date_time.h"
#include "foundation/time/time_zone.h"
#include "options/overlay/fra_epg.h"
#include "options/overlay/overlay_settings.h"
#include "options/overlay/show_cast_info.h"
#include "options/parts/tests/option_page_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/registry.h"
#include "platform/gui/font.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/gradient.h"

namespace qv {
namespace {

// The pixel size the labels get for a size in points.
int Pixels(int Points) {
  // Expected sizes are given in points and converted here, so the tests need no pixel numbers of
  // their own.
  TFont font{.Name = "Arial"};
  font.SetSize(Points);
  return ToQFont(font).pixelSize();
}

// The reverse of the unpacking in ShowCastInfo: At(300, 0) is 300 * 65536 = 19660800. Both values
// have to lie between 0 and 65535.
constexpr std::uint32_t At(int X, int Y) { return static_cast<std::uint32_t>(X) << 16 | static_cast<std::uint32_t>(Y); }

// Gives each test the window with channels and a recorder for clicks: details_ collects the title
// of every broadcast passed to ShowDetail.
class OverlayInfoTest : public OptionPageTest {
protected:
  // Runs before the members and the base fixture are destroyed, while the channels and the
  // recorder that the window refers to still exist.
  ~OverlayInfoTest() override { FreeOverlayInfoWindow(); }

  TOverlayInfoServices Services() {
    TOverlayInfoServices services;
    services.Channels = &channels_;
    services.ShowDetail = [this](const TTVDat& Cast) { details_.push_back(Cast.Title); };
    return services;
  }

  // Channel 2 (KANUM 102) shown, with a broadcast running now handed to the window's data.
  TfrmOverlayInfo& ShowRunning(const std::string& ShortText, std::uint32_t Position = 0, int FontSize = 12) {
    ShowCastInfo(Services(), 102, Position, FontSize, 10);
    EXPECT_NE(OverlayInfoWindow, nullptr);
    TfrmOverlayInfo& window = *OverlayInfoWindow;
    // What the cache hands over for the new request replaces the old.
    window.Data().Clear();
    // Start and stop are fractions of a day with 1440 minutes: the broadcast began 10 minutes ago
    // and ends in 35, so it is running whenever the test is started.
    const TDateTime now = ConvertUtcToLocal(NowUtc());
    auto cast = std::make_unique<TTVDat>();
    cast->ChannelId = 2;
    cast->Start = now - 10 / 1440.0;
    cast->Stop = now + 35 / 1440.0;
    cast->Title = "Tatort";
    cast->ShortDescription = ShortText;
    window.Data().Add(std::move(cast));
    window.DataChanged();
    return window;
  }

  static void WriteSetting(const char* Name, std::int32_t Value) {
    TRegistry registry;
    // ASSERT_TRUE leaves only this helper, which is why it returns void; the test is marked as
    // failed but goes on after the call.
    ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
    registry.WriteInteger(Name, Value);
  }

  // The window as it shows on screen: only what its shape lets through.
  static QImage Shaped(TfrmOverlayInfo& Window) {
    QImage picture(Window.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The clip has to be set before the drawing; what lies outside the shape then keeps the
    // transparent fill.
    painter.setClipRegion(Window.Shape());
    painter.drawImage(0, 0, RenderWidget(Window));
    return picture;
  }

  std::vector<std::string> details_;
};

TEST_F(OverlayInfoTest, ShowsTheRunningBroadcastInThreeBands) {
  // The text has 53 characters, below the limit of 60, so it is shown uncut.
  TfrmOverlayInfo& window = ShowRunning("Ein Kommissar ermittelt in einem verschwundenen Dorf.");
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle().toStdString(), "Quorvane Info");
  EXPECT_EQ(window.labTitel->text().toStdString(), "Tatort");
  const std::string times = FormatDateTime("hh:nn", window.Shown()->Start) + " - " +
                            FormatDateTime("hh:nn", window.Shown()->Stop);
  EXPECT_EQ(window.labTime->text().toStdString(), "Sender 2  " + times);
  // The numbers are written out here, not taken from the window's constants, so a changed band
  // measure makes the test fail.
  EXPECT_EQ(window.Gradient1->width(), window.labTitel->width() + 18);
  EXPECT_EQ(window.Gradient2->y(), window.Gradient1->geometry().bottom() + 1);
  EXPECT_EQ(window.labTime->y(), window.Gradient2->y() + 2);
  EXPECT_EQ(window.Gradient3->height(), window.labShort->height() + 4);
  EXPECT_EQ(window.height(), window.Gradient3->geometry().bottom() + 1 + 10);
  EXPECT_EQ(window.width(), std::max({window.Gradient1->width(), window.Gradient2->width(), window.Gradient3->width()}));
  SaveSnapshot(Shaped(window), "overlay_info");

  // A click on it opens the broadcast's details.
  SendMouse(window.labTitel, QEvent::MouseButtonPress, {2, 2});
  // The press went to the title label, so this also shows that it reaches the window and that the
  // window passes on its copy of the broadcast.
  EXPECT_EQ(details_, (std::vector<std::string>{"Tatort"}));
}

// lParam 0 centres; a position beyond the right edge ends at it; a value of 0 on one axis
// centres on that axis only.
TEST_F(OverlayInfoTest, PlacesItselfOnTheScreen) {
  const struct {
    std::uint32_t position;
    int left;  // -1: centred
    int top;
  } cases[] = {{0, -1, -1}, {At(5000, 100), 1920, 100}, {At(300, 0), 300, -1}, {At(10, 5000), 10, 1080}};
  for (const auto& c : cases) {
    TfrmOverlayInfo& window = ShowRunning("Kurz", c.position);
    // The limit depends on the window's width, which follows from its texts, so the expected place
    // is worked out from the actual size: 5000 becomes 1920 less the width.
    const int left = c.left == -1 ? (1920 - window.width()) / 2 : std::min(c.left, 1920 - window.width());
    const int top = c.top == -1 ? (1080 - window.height()) / 2 : std::min(c.top, 1080 - window.height());
    EXPECT_EQ(window.pos(), QPoint(left, top)) << c.position;
  }
}

TEST_F(OverlayInfoTest, FontsAndTimesKeepToTheirRangesAndComeFromTheSettingsWhenZero) {
  WriteSetting(OverlayFontSizeValue, 20);
  WriteSetting(OverlayShowTimeValue, 500);
  const struct {
    int fontSize, showTime;
    int title, shortText, interval;
  } cases[] = {{200, 7, 120, 100, 7000}, {12, 1000, 14, 9, 300000}, {0, 0, 23, 15, 300000}, {2, -3, 4, 4, 1000}};
  for (const auto& c : cases) {
    ShowCastInfo(Services(), 102, 0, c.fontSize, c.showTime);
    ASSERT_NE(OverlayInfoWindow, nullptr);
    EXPECT_EQ(OverlayInfoWindow->labTitel->font().pixelSize(), Pixels(c.title)) << c.fontSize;
    EXPECT_EQ(OverlayInfoWindow->labTime->font().pixelSize(), Pixels(c.title)) << c.fontSize;
    EXPECT_EQ(OverlayInfoWindow->labShort->font().pixelSize(), Pixels(c.shortText)) << c.fontSize;
    EXPECT_EQ(OverlayInfoWindow->CloseTimer->interval(), c.interval) << c.showTime;
  }
}

TEST_F(OverlayInfoTest, MissingSettingsGetTheirDefaultsWritten) {
  ShowCastInfo(Services(), 102, 0, 0, 0);
  ASSERT_NE(OverlayInfoWindow, nullptr);
  EXPECT_EQ(OverlayInfoWindow->CloseTimer->interval(), 5000);
  // The default of 12 points gives 12 - 3 = 9 for the short text.
  EXPECT_EQ(OverlayInfoWindow->labShort->font().pixelSize(), Pixels(9));
  EXPECT_DOUBLE_EQ(OverlayInfoWindow->windowOpacity(), 1.0);
  // Read from the registry directly, because ReadOverlaySetting would itself write a value that is
  // missing.
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(GlobalRegistryKey));
  EXPECT_EQ(registry.ReadInteger(OverlayFontSizeValue), 12);
  EXPECT_EQ(registry.ReadInteger(OverlayShowTimeValue), 5);
  EXPECT_EQ(registry.ReadInteger(OverlayAlphaValue), 255);
}

TEST_F(OverlayInfoTest, TheShortTextIsCutAfterSixtyCharacters) {
  // The umlaut takes two bytes in UTF-8, so these 60 characters are 61 bytes; a cut that counted
  // bytes would already shorten the first case.
  const std::string sixty = "Ä" + std::string(59, 'x');
  const struct {
    std::string text, shown;
  } cases[] = {{sixty, sixty}, {sixty + "y", sixty + "..."}};
  // Tags in a short text have to appear as typed, which the plain text format ensures.
  EXPECT_EQ(ShowRunning("<b>fett</b>").labShort->textFormat(), Qt::PlainText);
  for (const auto& c : cases) EXPECT_EQ(ShowRunning(c.text).labShort->text().toStdString(), c.shown);
}

TEST_F(OverlayInfoTest, AnEmptyShortTextDropsTheThirdBandFromTheShape) {
  TfrmOverlayInfo& withText = ShowRunning("Kurz");
  // Taken as a copy now, since the next ShowRunning changes this same window: withText and without
  // refer to one object.
  const QPoint inThirdBand(withText.Gradient3->x() + withText.Gradient3->width() / 2,
                           withText.Gradient3->y() + withText.Gradient3->height() / 2);
  EXPECT_TRUE(withText.Shape().contains(inThirdBand));

  TfrmOverlayInfo& without = ShowRunning("");
  EXPECT_EQ(without.Gradient3->height(), 0);
  EXPECT_TRUE(without.Gradient3->isHidden());
  EXPECT_FALSE(without.Shape().contains(inThirdBand));
  // The shape ends with the second band, while the window's height still includes the margin of 10
  // below it.
  EXPECT_EQ(without.Shape().boundingRect().bottom() + 1, without.Gradient2->geometry().bottom() + 1);
  EXPECT_EQ(without.height(), without.Gradient2->geometry().bottom() + 1 + 10);
  SaveSnapshot(Shaped(without), "overlay_info_no_short_text");
}

// A second message shows its channel in the same window at its place and starts the time anew;
// the time's end closes and frees the window.
TEST_F(OverlayInfoTest, ASecondMessageRestartsTheTimerAndTheEndFreesTheWindow) {
  // Four seconds shown; the second message comes once the first has run for more than a second
  // and a half, which the close timer tells, so a loaded machine changes nothing but the wait.
  ShowCastInfo(Services(), 102, At(100, 100), 12, 4);
  // A QPointer turns null when its object is deleted, so the test can watch the window go without
  // touching freed memory.
  QPointer<TfrmOverlayInfo> first(OverlayInfoWindow);
  ASSERT_FALSE(first.isNull());
  // Less than 2500 of the 4000 milliseconds left means that over 1500 have passed.
  ASSERT_TRUE(ProcessEventsUntil([&first] { return first.isNull() || first->CloseTimer->remainingTime() < 2500; }));
  ASSERT_FALSE(first.isNull()) << "closed before its time";
  ShowCastInfo(Services(), 999, At(400, 200), 12, 4);
  EXPECT_EQ(OverlayInfoWindow, first.data());
  EXPECT_EQ(first->pos(), QPoint(400, 200));
  // Without a restart less than 2500 would be left, so more than 3000 can only come from a new
  // start.
  EXPECT_GT(first->CloseTimer->remainingTime(), 3000) << "the time did not start anew";
  // KANUM 999 names no channel.
  EXPECT_EQ(first->ChannelId(), 0);
  EXPECT_EQ(first->labTitel->text().toStdString(), language_.GetText(114121350));
  EXPECT_TRUE(first->isVisible());
  // The wait has to run the event loop, since the timer's end and the deletion after the close
  // both happen there.
  EXPECT_TRUE(ProcessEventsUntil([&first] { return first.isNull(); }));
  EXPECT_EQ(OverlayInfoWindow, nullptr);
}

// Builds the page with channels only: the window that its test button opens gets no data and keeps
// its placeholder.
class OverlayPageTest : public PageTest<TfraEPG> {
protected:
  OverlayPageTest()
      : PageTest([this](QWidget* Host, TLanguage&, TUser&) {
          return std::make_unique<TfraEPG>(Host, TOverlayInfoServices{.Channels = &channels_, .Cache = nullptr, .ShowDetail = {}});
        }) {}
  // The test button may have left a window open that still points to the fixture's channels.
  ~OverlayPageTest() override { FreeOverlayInfoWindow(); }
};

TEST_F(OverlayPageTest, LoadsWithDefaultsSavesAndTestsWithItsOwnValues) {
  page_->LoadSettings();
  EXPECT_EQ(page_->ediSize->value(), 12);
  EXPECT_EQ(page_->ediTime->value(), 5);
  // The default passed here is 0, so a 5 can only be the value that LoadSettings stored.
  EXPECT_EQ(ReadOverlaySetting(OverlayShowTimeValue, 0), 5);
  SaveSnapshot(RenderWidget(*page_), "options_overlay_page");

  page_->ediSize->setValue(30);
  page_->ediTime->setValue(8);
  // The first grouped channel: KANUM 101, channel 1.
  page_->btnTest->click();
  ASSERT_NE(OverlayInfoWindow, nullptr);
  EXPECT_EQ(OverlayInfoWindow->ChannelId(), 1);
  EXPECT_EQ(OverlayInfoWindow->CloseTimer->interval(), 8000);
  // The page's 30 points give 30 + 30 / 6 = 35 for the title.
  EXPECT_EQ(OverlayInfoWindow->labTitel->font().pixelSize(), Pixels(35));
  // A third of the screen on each axis: 1920 / 3 and 1080 / 3.
  EXPECT_EQ(OverlayInfoWindow->pos(), QPoint(640, 360));
  // The test button has shown 30 but stored nothing; only SaveSettings below changes the setting.
  EXPECT_EQ(ReadOverlaySetting(OverlayFontSizeValue, 0), 12);
  page_->SaveSettings();
  EXPECT_EQ(ReadOverlaySetting(OverlayFontSizeValue, 0), 30);
  EXPECT_EQ(ReadOverlaySetting(OverlayShowTimeValue, 0), 8);
}

}  // namespace
}  // namespace qv
