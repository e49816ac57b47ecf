// The reminder bar on the planner: rows, placement, the modes, fading and the announcement on
// the session bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/channel.h"
#include "foundation/settings/user.h"
#include "foundation/time/format_date_time.h"
#include "platform/core/text.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/screens.h"
#include "platform/gui/shell_open.h"
#include "platform/gui/testing/user_input.h"
#include "platform/ipc/bus_names.h"
#include "platform/ipc/session_bus.h"
#include "recording/planner/tests/planner_fixture.h"
#include "recording/remindbar/frm_remindbar.h"
#include "recording/planner/tests/test_channels.h"
#include "ui/skin/gradient.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/window/tests/standard_look.h"

namespace qv::test {

// Records each broadcast heard on the session bus as one line of name and two numbers, so that a
// test can compare what other programs would receive.
class BusListener : public QObject {
  Q_OBJECT

public:
  BusListener() {
    // The slot is matched by its signature as text. If the parameter types of Message change, this
    // string has to change with them, or the connection fails at run time and nothing is heard.
    SessionBus().connect(QString(), QLatin1String(BroadcastObjectPath), QLatin1String(BroadcastInterface),
                                          QLatin1String(BroadcastSignal), this,
                                          SLOT(Message(QString,qulonglong,qlonglong)));
    // Once the daemon answers a later call, it holds the match rule.
    SessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
  }
  // Signals arrive through the event loop, so waiting means pumping it. Gives up after five
  // seconds and tells whether enough was heard, which lets a missing broadcast fail the test
  // instead of hanging it.
  bool WaitFor(std::size_t count) {
    const QDeadlineTimer deadline(5000);
    while (heard.size() < count && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    return heard.size() >= count;
  }

public slots:
  void Message(const QString& name, qulonglong wParam, qlonglong lParam) {
    heard.push_back(name.toStdString() + " " + std::to_string(wParam) + " " + std::to_string(lParam));
  }

public:
  std::vector<std::string> heard;
};

namespace {

// Joins the planner fixture to a real bar on a made-up screen. Reminders enter through the store,
// DueCheck lets the planner post its message, and the bar reacts as it would in the program. Time,
// screens, started programs and speech are replaced, so each of them can be checked.
class BarTest : public PlannerTest {
protected:
  BarTest() {
    TestApplication();
    UseStandardSkin(skin_);
    UseShippedLanguage(language_);
    // One monitor of 1280 by 1024 whose lowest 30 pixels are outside the work area. The expected
    // widths and the bottom edge of 994 in the tests follow from these numbers.
    screens_.monitors = {{{0, 0, 1280, 1024}, {0, 0, 1280, 994}, true}};
    settings_.ReminderSound.clear();
    std::vector<std::string> names;
    for (int id = 1; id <= 11; ++id) names.push_back("Kanal " + std::to_string(id));
    // The twelfth name has 16 characters, more than the nine that the wide face allows, so a row
    // of this channel uses the narrow one.
    names.push_back("Sportkanal Extra");
    LoadChannels(channels_, channelFolder_, names);
    scanner.SetChannelSetup(&channels_);
  }
  // The window services are shared by the whole process. Emptying them keeps the next test from
  // finding anything of this fixture there.
  ~BarTest() override { WindowServices() = {}; }

  // Recorders stay null, so a row gets an icon only if a test sets a reminder program. The
  // settings are handed over by pointer, but tests set them before the due check, as the bar reads
  // them while it builds.
  std::unique_ptr<TfrmRemindbar> MakeBar() {
    TRemindbarServices services;
    services.Settings = &settings_;
    services.Channels = &channels_;
    services.Remarks = &remarks;
    services.Planner = &scanner;
    services.MainWindowExists = [] { return false; };
    services.Speak = [this](const std::string& Text) { spoken.push_back(Text); };
    services.ProductTitle = "Quorvane";
    auto bar = std::make_unique<TfrmRemindbar>(services);
    // Without this the planner would have no window to post to. A test that makes a second bar has
    // to come through here again, so that the message reaches the new one.
    scanner.SetNotifyWindow(bar->Handle());
    return bar;
  }

  // A fresh store with one reminder a minute ahead, handed over by the next due check.
  void ShowOneReminder(const std::string& Title) {
    scanner.ClearDueList();
    remarks.Clear();
    // The release hands the reminder to the store, which owns it from here on.
    remarks.AddReminder(nullptr, MakeReminder(2, UserClockNow() + Minute, Title).release());
    Advance(10500);
    DueCheck();
  }

  // Runs the fade to its end, as the blend timer would.
  static void FadeOut(TfrmRemindbar& Bar) {
    Bar.CloseBar();
    // The limit of 100 steps ends the loop even if the fade never does; Active then stays true and
    // the checks that follow can show it.
    for (int i = 0; i < 100 && Bar.Active(); ++i) Bar.BlendTimerTimer();
  }

  // Each row has exactly one title link and no other control of that type, so this counts the
  // rows.
  int TitleLinks(const TfrmRemindbar& Bar) {
    return static_cast<int>(std::count_if(Bar.CreatedControls().begin(), Bar.CreatedControls().end(),
                                          [](QWidget* w) { return dynamic_cast<THyperlinkLabel*>(w) != nullptr; }));
  }

  TSkinNew skin_;
  TLanguage language_;
  TFakeScreens screens_;
  // Members are destroyed in reverse order, so the installed service goes before the fake it
  // refers to. The same holds for the pair below; keep each fake declared ahead of its scope.
  ScopedService<TScreens> installScreens_{screens_};
  TFakeShellOpen shell_;
  ScopedService<TShellOpen> installShell_{shell_};
  TUser settings_;
  TempFolder channelFolder_;
  TChSetup channels_;
  std::vector<std::string> spoken;
};

// Follows the whole path: favourites become reminders, the planner reports two of the three, the
// bar shows, speaks and announces them, and closing it makes room for the third.
TEST_F(BarTest, AFavouriteBecomesAShownReminderAndIsAnnouncedOnTheBus) {
  BusListener listener;
  settings_.SpeechLevel = 1;
  settings_.ReminderType = 2;
  scanner.SetMaxDueFromScreenHeight(768);
  auto bar = MakeBar();
  Favorite("Tatort");
  Favorite("Tagesschau");
  // The one broadcast with a description, so the first row is taller than the others and shows
  // wrapped text in the picture.
  Broadcast(3, UserClockNow() + 2 * Minute, "Tatort").ShortDescription = "Ein Fall für zwei Kommissare in Köln";
  Broadcast(12, UserClockNow() + 2.5 * Minute, "Tatort");
  Broadcast(5, UserClockNow() + 2.2 * Minute, "Tagesschau");
  PlanDay(Today());
  ASSERT_EQ(remarks.Reminders.GetCount(), 3);

  DueCheck();  // the planner posts to the bar; the pump delivers it
  ASSERT_TRUE(bar->Active());
  EXPECT_EQ(TitleLinks(*bar), 2) << "two at a time on a 768-pixel screen";
  EXPECT_EQ(bar->width(), 1280);
  EXPECT_EQ(bar->y() + bar->height(), 994) << "on the bottom of the work area";
  // The earliest start is 2 minutes ahead: above 0 but not above 3 minutes, and there are two
  // reminders, which gives 114200022.
  EXPECT_EQ(bar->RelationCaption(), language_.GetText(114200022));
  ASSERT_EQ(spoken.size(), 1u);
  // A find from the end limited to position 0 tests for a prefix. The full stop and space after
  // the relation text belong to the form for several reminders.
  EXPECT_EQ(spoken[0].rfind(language_.GetText(114200022) + ". ", 0), 0u);
  ASSERT_TRUE(listener.WaitFor(1));
  // One announcement for two rows, and it is that of channel 3, the first to start.
  EXPECT_EQ(listener.heard[0], "QuorvaneRemindDone 1003 0");
  // Steps the fade in by hand, so that the picture does not depend on the running timer.
  for (int i = 0; i < 30; ++i) bar->BlendTimerTimer();
  const QImage picture = RenderWidget(*bar);
  SaveSnapshot(picture, "remindbar_two_rows");
  // Compares a point near the top edge with the middle, so a bar painted in one flat colour fails.
  EXPECT_NE(SamplePixel(picture, bar->width() / 2, 5), SamplePixel(picture, bar->width() / 2, bar->height() / 2));

  FadeOut(*bar);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(bar->CreatedControls().empty());
  // Closing must empty the planner's list as well, or the third reminder could not follow below.
  EXPECT_TRUE(scanner.GetDueList().empty());
  Advance(10500);
  DueCheck();
  EXPECT_EQ(TitleLinks(*bar), 1) << "the third comes after the pair was closed";
  EXPECT_EQ(spoken.size(), 2u);
}

// Without a window the bar still has to do the rest of its work: start the program, announce the
// reminder and let go of the due list.
TEST_F(BarTest, ModeFourShowsNoWindowButSoundsStartsAndAnnounces) {
  BusListener listener;
  settings_.ReminderType = 4;
  settings_.ReminderSoundLoop = true;
  settings_.SpeechLevel = 1;
  settings_.ReminderProgram = "/usr/bin/true";
  auto bar = MakeBar();
  remarks.AddReminder(nullptr, MakeReminder(7, UserClockNow() + 2 * Minute, "Nachrichten").release());
  DueCheck();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FALSE(bar->Active());
  EXPECT_TRUE(bar->CreatedControls().empty());
  // Looping is switched on in the settings, yet the sound must play without it in this mode, where
  // there is no bar to close.
  EXPECT_EQ(bar->Sound().Options & woLoop, 0);
  EXPECT_EQ(shell_.opened, std::vector<std::string>{"/usr/bin/true"});
  // Speech level 1 would let a visible bar speak, so the silence here comes from the mode.
  EXPECT_TRUE(spoken.empty());
  EXPECT_EQ(bar->CloseTimerInterval(), 20000);
  ASSERT_TRUE(listener.WaitFor(1));
  EXPECT_EQ(listener.heard[0], "QuorvaneRemindDone 1007 0");
  // The close takes the same route through the fade steps as with a window, and two steps are
  // enough to empty the list.
  bar->CloseBar();
  bar->BlendTimerTimer();
  bar->BlendTimerTimer();
  EXPECT_TRUE(scanner.GetDueList().empty());
}

// Modes 0 and 1 take 60 percent of the 1280 pixels, which is 768, and stand in the middle of the
// monitor. Modes 2 and 3 take the full width and end at the work area's lower edge.
TEST_F(BarTest, PlacementFollowsTheMode) {
  struct TCase {
    std::uint8_t mode;
    int width;
    bool bottom;
  };
  const TCase cases[] = {{0, 768, false}, {1, 768, false}, {2, 1280, true}, {3, 1280, true}};
  for (const TCase& c : cases) {
    settings_.ReminderType = c.mode;
    settings_.ManualProgram = true;
    auto bar = MakeBar();
    ShowOneReminder("Wetter");
    ASSERT_TRUE(bar->Active()) << int(c.mode);
    EXPECT_EQ(bar->width(), c.width) << int(c.mode);
    if (c.bottom) {
      EXPECT_EQ(bar->y() + bar->height(), 994) << int(c.mode);
    } else {
      EXPECT_EQ(bar->x(), (1280 - 768) / 2) << int(c.mode);
      // Centred on the full 1024 pixels of the monitor, not on the work area.
      EXPECT_EQ(bar->y(), (1024 - bar->height()) / 2) << int(c.mode);
    }
    EXPECT_TRUE(shell_.opened.empty());
    FadeOut(*bar);
  }
}

TEST_F(BarTest, ATooLongTitleIsCutToFitTheRowBetweenCharacters) {
  std::string umlauts;
  // Alternates a letter of two bytes with one of a single byte: 150 characters in 225 bytes. A cut
  // counted in bytes could then land inside a letter, which the check for valid UTF-8 would catch.
  for (int i = 0; i < 150; ++i) umlauts += i % 2 == 0 ? "\xC3\x84" : "W";
  settings_.ReminderType = 0;
  for (const std::string& title : {std::string(200, 'W'), umlauts}) {
    auto bar = MakeBar();
    ShowOneReminder(title);
    ASSERT_TRUE(bar->Active());
    const auto link = std::find_if(bar->CreatedControls().begin(), bar->CreatedControls().end(),
                                   [](QWidget* w) { return dynamic_cast<THyperlinkLabel*>(w) != nullptr; });
    ASSERT_NE(link, bar->CreatedControls().end());
    const std::string& caption = static_cast<THyperlinkLabel*>(*link)->Caption();
    ASSERT_GT(caption.size(), 3u);
    EXPECT_EQ(caption.substr(caption.size() - 3), "...");
    EXPECT_TRUE(IsValidUtf8(caption)) << caption;
    // What stands before the dots must be an unchanged beginning of the title.
    EXPECT_EQ(title.rfind(caption.substr(0, caption.size() - 3), 0), 0u) << "a start of the title";
    // The text is cut to 40 pixels less than the room up to the right frame, and the link is one
    // pixel wider than its text. The 5 leaves a little tolerance for that.
    EXPECT_LE((*link)->x() + (*link)->width(), bar->width() - bar->grdRight->width() - 40 + 5);
    if (title != umlauts) SaveSnapshot(RenderWidget(*bar), "remindbar_long_title");
  }
}

// The timer runs in every case, even with automatic closing off; it then has the long interval of
// 1209600000 milliseconds, which is 14 days. Mode 4 has a fixed 20 seconds and pays no heed to the
// 60 in the settings.
TEST_F(BarTest, TheCloseTimerFollowsTheSettingsAndTheMode) {
  struct TCase {
    std::uint8_t mode;
    bool autoClose;
    int seconds, interval;
  };
  const TCase cases[] = {{2, false, 60, 1209600000}, {2, true, 45, 45000}, {0, true, 5, 5000}, {4, false, 60, 20000}};
  for (const TCase& c : cases) {
    settings_.ReminderType = c.mode;
    settings_.RemindAutoClose = c.autoClose;
    settings_.RemindAutoCloseSeconds = c.seconds;
    auto bar = MakeBar();
    ShowOneReminder("Uhr");
    EXPECT_TRUE(bar->CloseTimerRunning()) << int(c.mode);
    EXPECT_EQ(bar->CloseTimerInterval(), c.interval) << int(c.mode) << " " << c.autoClose;
    FadeOut(*bar);
    // A timer left running after the close could shut the next bar too early.
    EXPECT_FALSE(bar->CloseTimerRunning());
  }
}

TEST_F(BarTest, ButtonsSwitchAlarmsAndAskForTheMainWindowOnce) {
  auto bar = MakeBar();
  EXPECT_TRUE(bar->btnRemindOnOff->Down());
  bar->btnRemindOnOff->click();
  EXPECT_FALSE(remarks.AlarmEnabled());
  // Changes the store directly, not through the button, so the button can learn of it only by the
  // store's message. That message is posted, hence the pump before the check.
  remarks.SetAlarmEnabled(true);
  ProcessMessages();
  EXPECT_TRUE(bar->btnRemindOnOff->Down()) << "the store's alarm message sets the button";

  remarks.AddReminder(nullptr, MakeReminder(2, UserClockNow() + Minute, "Uhr").release());
  DueCheck();
  // The fixture reports that no main window exists, which is the condition for this button.
  ASSERT_FALSE(bar->btnShowProg->isHidden()) << "shown while there is no main window";
  bar->btnShowProg->click();
  // Disabled by the first click, so that a second one cannot ask for the main window again.
  EXPECT_FALSE(bar->btnShowProg->isEnabled());
}

TEST_F(BarTest, DraggingMovesTheWindowAndEscapePutsItBackAndCloses) {
  struct TCase {
    std::uint8_t mode;
    bool horizontal;
  };
  // Mode 0 may be dragged both ways, mode 2 just up and down, since it spans the monitor's width.
  for (const TCase c : {TCase{0, true}, TCase{2, false}}) {
    settings_.ReminderType = c.mode;
    auto bar = MakeBar();
    ShowOneReminder("Uhr");
    const QPoint start = bar->pos();
    const auto mouse = [&](QEvent::Type type, QPoint at) {
      QMouseEvent event(type, QPointF(at), QPointF(at), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      // Sent to the top frame strip and not to the bar, because that is where the user takes hold
      // of it.
      QApplication::sendEvent(bar->grdTop, &event);
    };
    mouse(QEvent::MouseButtonPress, {100, 100});
    mouse(QEvent::MouseMove, {130, 80});
    // The pointer goes 30 to the right and 20 up. The bar follows in full in mode 0, and with the
    // 20 alone in mode 2.
    EXPECT_EQ(bar->pos(), start + QPoint(c.horizontal ? 30 : 0, -20)) << int(c.mode);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar.get(), &escape);
    // Escape comes while the button is still held, so the bar has to return to where the drag
    // began before it fades. The release that follows must not disturb the fade.
    EXPECT_EQ(bar->pos(), start) << int(c.mode);
    EXPECT_EQ(bar->BlendState(), 3) << "fading out";
    mouse(QEvent::MouseButtonRelease, {130, 80});
    FadeOut(*bar);
  }
}

// The bar's menu opens on a right-click on its panel; its one entry switches the fading.
TEST_F(BarTest, ARightClickOnThePanelOpensTheFadingMenu) {
  // Starts with fading off, so that choosing the entry has a change to show.
  settings_.RemindBarBlending = false;
  auto bar = MakeBar();
  ShowOneReminder("Uhr");
  ASSERT_TRUE(ShowActive(*bar));
  // Four pixels from the left lies ahead of the first button, which stands at 12 on a bar of 768
  // and at 19 on one of 1280, so the click meets the panel itself.
  UserRightClick(*bar, bar->grdPnl->mapTo(bar.get(), QPoint(4, bar->grdPnl->height() / 2)));
  QMenu* menu = OpenPopupMenu();
  ASSERT_EQ(menu, bar->PopupMenu);
  EXPECT_EQ(MenuEntries(*menu), std::vector<QString>{"Sanft ein- und ausblenden"});
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Sanft ein- und ausblenden"));
  EXPECT_TRUE(settings_.RemindBarBlending);
  FadeOut(*bar);
}

// Under each start time the day: the word for yesterday, today and tomorrow, else the date.
TEST_F(BarTest, EachRowNamesTheDayOfItsBroadcast) {
  settings_.ReminderType = 2;
  // Four rows are needed at once, more than the two that a 768-pixel screen allows.
  scanner.SetMaxDueFromScreenHeight(1024);
  // Just after midnight, when yesterday's late broadcast is still on.
  now_ += std::llround((Today() + 1 - UserClockNow()) * 86400000.0) + 10 * 60000;
  const TDateTime now = UserClockNow();
  // Guards the premise: the cases below count on a clock at ten past midnight.
  ASSERT_NEAR(now - Today(), 10 * Minute, 1e-6);
  struct TCase {
    const char* title;
    TDateTime start;
    std::string day;
  };
  // From 00:10, 20 minutes back is 23:50 of the day before, while one minute ahead is still today.
  // One and two days ahead give tomorrow and the first day that is written as a date.
  const std::vector<TCase> cases{{"Gestern", now - 20 * Minute, language_.GetText(114010040)},
                                 {"Heute", now + Minute, language_.GetText(114010041)},
                                 {"Morgen", now + 1, language_.GetText(114010042)},
                                 {"Bald", now + 2, FormatDateTime("ddddd", now + 2)}};
  auto bar = MakeBar();
  for (const TCase& c : cases) {
    auto rem = MakeReminder(2, c.start, c.title);
    // Due a minute before now, or before the start if that is earlier, so that all four come up in
    // one check although two of them start days ahead.
    rem->DueTime = std::min(c.start, now) - Minute;
    remarks.AddReminder(nullptr, rem.release());
  }
  DueCheck();
  ASSERT_TRUE(bar->Active());
  for (int i = 0; i < 30; ++i) bar->BlendTimerTimer();
  SaveSnapshot(RenderWidget(*bar), "remindbar_days");
  ASSERT_EQ(TitleLinks(*bar), static_cast<int>(cases.size()));
  for (const TCase& c : cases) {
    const auto link = std::find_if(bar->CreatedControls().begin(), bar->CreatedControls().end(), [&](QWidget* w) {
      const auto* title = dynamic_cast<THyperlinkLabel*>(w);
      return title && title->Caption() == c.title;
    });
    ASSERT_NE(link, bar->CreatedControls().end()) << c.title;
    // The row's day stands under its time: the first label below the row's top left of the title.
    const TTranspLabel* day = nullptr;
    for (QWidget* control : bar->CreatedControls()) {
      const auto* label = dynamic_cast<TTranspLabel*>(control);
      // Leaves out the rows above, the row's own top line and whatever stands at or right of the
      // title, such as a description. Of the rest the highest is the day. A channel number would
      // stand a little higher still, so this relies on the channel having none.
      if (!label || label->y() <= (*link)->y() || label->x() >= (*link)->x()) continue;
      if (!day || label->y() < day->y()) day = label;
    }
    ASSERT_NE(day, nullptr) << c.title;
    EXPECT_EQ(day->Caption(), c.day) << c.title;
  }
  FadeOut(*bar);
}

// The alarm switch shows its bell, pressed or not.
TEST_F(BarTest, TheAlarmSwitchShowsItsPictureInEitherState) {
  settings_.ReminderType = 2;
  auto bar = MakeBar();
  ShowOneReminder("Uhr");
  ASSERT_TRUE(ShowActive(*bar));
  for (int i = 0; i < 30; ++i) bar->BlendTimerTimer();
  TSpeedButton97& button = *bar->btnRemindOnOff;
  // Each round ends with a click, so the second one finds the button up and the last click
  // switches the alarms on again.
  for (const bool down : {true, false}) {
    ASSERT_EQ(button.Down(), down);
    const QImage picture = RenderWidget(*bar);
    SaveSnapshot(picture, down ? "remindbar_alarm_on" : "remindbar_alarm_off");
    const QRect area(button.mapTo(bar.get(), QPoint(0, 0)), button.size());
    // Counts pixels that match the text colour exactly; softened edges do not count, so the limit
    // of 20 is well below a full outline.
    int bell = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (SamplePixel(picture, x, y) == skin_.ColTextStd) ++bell;
    EXPECT_GT(bell, 20) << "the bell's outline in the text colour, down " << down;
    UserClick(button, button.rect().center());
  }
  EXPECT_TRUE(remarks.AlarmEnabled()) << "switched off and on again";
  FadeOut(*bar);
}

// The bar itself must still appear, which shows that the silence comes from the speech level and
// not from a reminder that never arrived.
TEST_F(BarTest, NothingIsSpokenBelowSpeechLevelOne) {
  settings_.SpeechLevel = 0;
  auto bar = MakeBar();
  remarks.AddReminder(nullptr, MakeReminder(2, UserClockNow() + Minute, "Uhr").release());
  DueCheck();
  ASSERT_TRUE(bar->Active());
  EXPECT_TRUE(spoken.empty());
}

}  // namespace
}  // namespace qv::test

#include "frm_remindbar_test.moc"
