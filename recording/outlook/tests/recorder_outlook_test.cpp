// The calendar recorder on its own against the fake calendar program and setup library.
#include "recording/outlook/recorder_outlook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "foundation/support/xml_parser.h"
#include "foundation/time/date_time_utils.h"
#include "recording/outlook/tests/outlook_world.h"

namespace qv::test {
namespace {

// Dates count in days, so 1.0 / 86400 allows a difference of less than one second.
bool SameTime(TDateTime a, TDateTime b) { return std::fabs(a - b) < 1.0 / 86400; }

// The time of day is the fraction of the day: 20:15 is 20.25 / 24 = 0.84375.
const TDateTime EveningStart = EncodeDate(2030, 3, 5) + EncodeTime(20, 15, 0, 0);

// Only prepares the recorder; a test calls Start itself, which leaves room for tests in which the
// calendar program isn't registered.
class OutlookRecorderTest : public ::testing::Test {
protected:
  OutlookRecorderTest() { world.Prepare(recorder); }

  void Start() {
    world.StartOutlook();
    ASSERT_EQ(recorder.Initialize(), 0);
    ASSERT_TRUE(recorder.Initialized);
  }

  void KnowChannels() {
    recorder.OnGetChannelInfo = [](std::int32_t ChannelId, std::int32_t& Kanum, std::string& FirstName,
                                   std::string& SecondName, double& Position) {
      Kanum = ChannelId == 1 ? 512 : 4711;
      FirstName = ChannelId == 1 ? "Das Erste" : "ZDF";
      SecondName = "";
      Position = 0;
    };
  }

  // 20:15 to 21:45 on channel 1.
  static TSIFI Evening(const std::string& Title = "Tatort", TDateTime Start = EveningStart) {
    TSIFI item;
    item.ChID = 1;
    // The appointment's tag doesn't come from here but from the channel information asked by ChID.
    // Without KnowChannels the tag is therefore 0 despite this 512.
    item.Kanum = 512;
    item.Title = Title;
    item.ShortDesc = "Kurz";
    item.LongDesc = "Lang";
    item.Actors = "Anna, Ben";
    item.TimeStart = Start;
    // Ninety minutes as a part of a day: 90 / 1440 = 0.0625.
    item.TimeEnd = Start + 90.0 / 1440;
    return item;
  }

  // Code and text must both agree in the same entry, so a right code with another operation's
  // message doesn't count.
  bool Pending(std::int32_t Code, const std::string& Text) const {
    for (const TRecorderLine& line : recorder.PendingErrors) {
      if (line.Value == Code && line.Text == Text) return true;
    }
    return false;
  }

  // Creates the file as well, because the recorder looks whether it exists. The content doesn't
  // matter to that check.
  std::string SoundFile() const {
    const std::string path = world.folder.Path() + "/ding.wav";
    std::ofstream(path) << "RIFF";
    return path;
  }

  // The world comes first, so the recorder and the appointments kept in its items are destroyed
  // before the world leaves its apartment.
  TOutlookWorld world;
  TRecorderOutlook recorder;
};

// Covers the edges of the tag: the first of two counts, the letter case matters, a character that
// is no digit spoils the number, and a short number is accepted only where the body ends with it.
TEST(OutlookKanumTag, ReadsTheSevenCharactersAfterTheFirstTag) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"Kurz\n\rLang\n\r\n\r{KANUM:0000512}", 512},
      {"{KANUM:0000001}{KANUM:0000002}", 1},
      {"kein Kennzeichen", 0},
      {"{KANUM:12a4567}", 0},
      {"{kanum:0000512}", 0},
      {"{KANUM:12}", 0},
      {"Ende{KANUM:12", 12},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(ReadKanumTag(body), expected) << body;
}

TEST_F(OutlookRecorderTest, WithoutTheCalendarProgramNothingIsInitialised) {
  // StartOutlook wasn't called, so the test's own registry doesn't know the program and creating
  // it fails.
  EXPECT_EQ(recorder.Initialize(), 281005019);
  EXPECT_FALSE(recorder.Initialized);
  TSIFI item = Evening();
  EXPECT_EQ(recorder.AddRecord(item), 281003002);
  EXPECT_EQ(recorder.DeleteRecord(item), 281003002);
  EXPECT_EQ(recorder.EnumerateItems(), 0);
  // An Items without a value means the calendar was not read, in contrast to an empty list, which
  // means nothing was there.
  EXPECT_FALSE(recorder.Items.has_value());
}

TEST_F(OutlookRecorderTest, ARecordingBecomesATaggedAppointment) {
  Start();
  KnowChannels();
  // Changes a copy of the defaults and sets it back as a whole; Remind keeps its default and is
  // expected to be on below.
  TReminderSettings settings = recorder.Reminder();
  settings.MinutesBefore = 10;
  settings.BusyStatus = 2;
  settings.PlaySound = true;
  settings.SoundFile = SoundFile();
  recorder.SetReminder(settings);
  TSIFI item = Evening();
  ASSERT_EQ(recorder.AddRecord(item), 0);
  ASSERT_EQ(world.Count(), 1);
  const TAutoObject appointment = world.Appointment(1);
  EXPECT_EQ(appointment.Read("Subject").ToString(), "Das Erste: Tatort");
  EXPECT_EQ(appointment.Read("Location").ToString(), "TV");
  EXPECT_TRUE(SameTime(appointment.Read("Start").ToDate(), EveningStart));
  EXPECT_EQ(appointment.Read("Duration").ToInt(), 90);
  EXPECT_EQ(appointment.Read("ReminderMinutesBeforeStart").ToInt(), 10);
  EXPECT_TRUE(appointment.Read("ReminderSet").ToBool());
  // Pins the exact layout, since appointments already in a calendar are recognised by the tag in
  // this body.
  EXPECT_EQ(appointment.Read("Body").ToString(), "Kurz\n\rLang\n\rAnna, Ben\n\r{KANUM:0000512}");
  EXPECT_EQ(appointment.Read("Categories").ToString(), "Quorvane");
  EXPECT_EQ(appointment.Read("BusyStatus").ToInt(), 2);
  EXPECT_EQ(appointment.Read("Importance").ToInt(), 1);
  EXPECT_TRUE(appointment.Read("ReminderOverrideDefault").ToBool());
  EXPECT_TRUE(appointment.Read("ReminderPlaySound").ToBool());
  EXPECT_EQ(appointment.Read("ReminderSoundFile").ToString(), settings.SoundFile);
}

TEST_F(OutlookRecorderTest, WithoutChannelInformationOrSoundFile) {
  Start();
  TReminderSettings settings = recorder.Reminder();
  settings.PlaySound = true;
  // SetReminder accepts the missing file, unlike ReadPrivateSettings. So this shows AddRecord's
  // own check, which must drop both the sound and its path.
  settings.SoundFile = world.folder.Path() + "/gone.wav";
  recorder.SetReminder(settings);
  TSIFI item = Evening();
  ASSERT_EQ(recorder.AddRecord(item), 0);
  const TAutoObject appointment = world.Appointment(1);
  EXPECT_EQ(appointment.Read("Subject").ToString(), "?: Tatort");
  EXPECT_EQ(ReadKanumTag(appointment.Read("Body").ToString()), 0);
  EXPECT_FALSE(appointment.Read("ReminderPlaySound").ToBool());
  EXPECT_EQ(appointment.Read("ReminderSoundFile").ToString(), "");
}

TEST_F(OutlookRecorderTest, ReadsBackOnlyItsOwnCategoryExactly) {
  Start();
  KnowChannels();
  TSIFI item = Evening();
  ASSERT_EQ(recorder.AddRecord(item), 0);
  // Same channel and start as the recording, but a second category beside its own. The exact
  // comparison leaves it out of the enumeration and out of the search.
  world.Plant("Zahnarzt", EveningStart, "{KANUM:0000512}", "Quorvane, Privat");
  world.Plant("ZDF: Ohne Kennzeichen", EveningStart + 1, "nur Text", "Quorvane");
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  ASSERT_TRUE(recorder.Items.has_value());
  // Two of the three appointments: the recording and the one without a tag.
  ASSERT_EQ(recorder.Items->size(), 2u);
  const TSIFI& own = *(*recorder.Items)[0];
  EXPECT_EQ(own.RecorderId, OutlookRecorderId);
  EXPECT_EQ(own.Kanum, 512);
  // The subject is taken over whole, so the title reads back with the channel name that AddRecord
  // put in front.
  EXPECT_EQ(own.Title, "Das Erste: Tatort");
  EXPECT_TRUE(SameTime(own.TimeStart, item.TimeStart));
  EXPECT_TRUE(SameTime(own.TimeEnd, item.TimeEnd));
  // A body without the tag reads back with channel identifier 0.
  EXPECT_EQ((*recorder.Items)[1]->Kanum, 0);

  // Deleting by search passes the appointment of the other category by.
  TSIFI planted = Evening("Zahnarzt");
  // This item has no kept appointment, so the calendar is searched. Its title matches "Zahnarzt",
  // but channel and start decide, and the first hit in the own category is "Das Erste: Tatort".
  // That one goes and "Zahnarzt" moves up to position 1.
  ASSERT_EQ(recorder.DeleteRecord(planted), 0);
  ASSERT_EQ(world.Count(), 2);
  EXPECT_EQ(world.Appointment(1).Read("Subject").ToString(), "Zahnarzt");
}

TEST_F(OutlookRecorderTest, OfTwoStartsFiveSecondsApartTheFirstIsDeleted) {
  Start();
  KnowChannels();
  // Five seconds are about 0.000058 days, below the allowed 0.0001. Both appointments therefore
  // match the second item, and the one found first is deleted.
  const TDateTime later = EveningStart + 5.0 / 86400;
  TSIFI first = Evening("Erste", EveningStart);
  TSIFI second = Evening("Zweite", later);
  ASSERT_EQ(recorder.AddRecord(first), 0);
  ASSERT_EQ(recorder.AddRecord(second), 0);
  ASSERT_EQ(recorder.DeleteRecord(second), 0);
  ASSERT_EQ(world.Count(), 1);
  EXPECT_EQ(world.Appointment(1).Read("Subject").ToString(), "Das Erste: Zweite");
  // Nothing that matches: done, nothing deleted.
  TSIFI elsewhere = Evening("Anderswo", EveningStart + 1);
  EXPECT_EQ(recorder.DeleteRecord(elsewhere), 0);
  EXPECT_EQ(world.Count(), 1);
}

TEST_F(OutlookRecorderTest, AnEnumeratedItemIsDeletedThroughItsAppointment) {
  Start();
  KnowChannels();
  TSIFI item = Evening();
  ASSERT_EQ(recorder.AddRecord(item), 0);
  ASSERT_EQ(recorder.EnumerateItems(), 0);
  // A reference to the enumerated item itself, whose Extra holds the appointment that the deletion
  // uses.
  TSIFI& read = *recorder.Items->front();
  ASSERT_EQ(recorder.DeleteRecord(read), 0);
  EXPECT_EQ(world.Count(), 0);
  // Gone already: the direct call fails.
  EXPECT_EQ(recorder.DeleteRecord(read), 281010504);
  EXPECT_TRUE(Pending(281010504, "direct deletion call failed Das Erste: Tatort"));
}

TEST_F(OutlookRecorderTest, CalendarFailuresGiveTheirCodes) {
  Start();
  TSIFI item = Evening();
  // Makes the fake fail the call with the given name, so each step can be broken on its own.
  world.outlook.Write("QvFakeFail", TVariant("Save"));
  EXPECT_EQ(recorder.AddRecord(item), 281010503);
  EXPECT_TRUE(Pending(281010503, "record call failed Tatort"));
  // An appointment whose saving failed isn't in the calendar.
  EXPECT_EQ(world.Count(), 0);

  world.outlook.Write("QvFakeFail", TVariant("Item"));
  // Planting still works while "Item" fails, because it uses "Add" and "Save". One entry is needed
  // so that the loops reach the failing call.
  world.Plant("Fremd", EveningStart, "", "Quorvane");
  EXPECT_EQ(recorder.EnumerateItems(), 281005019);
  EXPECT_TRUE(Pending(281005019, "MS Outlook Export: OLE error syncronizing entries"));
  // The list was created before the loop failed, so a value in Items alone doesn't prove a
  // complete reading.
  EXPECT_TRUE(recorder.Items.has_value());
  EXPECT_EQ(recorder.DeleteRecord(item), 281010504);
  EXPECT_TRUE(Pending(281010504, "deletion call failed Tatort"));

  world.outlook.Write("QvFakeFail", TVariant(""));
  world.outlook.Write("QvFakeNoCalendar", TVariant(true));
  // A missing calendar is returned as its own code by AccessCalendar and doesn't pass through the
  // handlers that turn exceptions into the operation's codes.
  EXPECT_EQ(recorder.AddRecord(item), 281040001);
  EXPECT_EQ(recorder.EnumerateItems(), 281040001);
}

TEST_F(OutlookRecorderTest, SettingsKeepTheirDefaultsClampAndDropAMissingSound) {
  EXPECT_EQ(recorder.Reminder().MinutesBefore, 5);
  EXPECT_TRUE(recorder.Reminder().Remind);
  EXPECT_TRUE(recorder.Reminder().ShowDialog);

  TxmlParser document;
  document.ForcePath("recorder/settings/private");
  // Writes three of the six keys: 7 must be clamped to 3, and the sound must go off since its file
  // is missing. The absent minutes must stay at 5.
  document.WriteInteger("RemBusyStatus", 7, true);
  document.WriteString("RemSoundFile", world.folder.Path() + "/gone.wav", true);
  document.WriteBool("RemPlaySound", true, true);
  document.SelectPath("recorder/settings/private");
  ASSERT_EQ(recorder.ReadPrivateSettings(document), 0);
  EXPECT_EQ(recorder.Reminder().BusyStatus, 3);
  EXPECT_FALSE(recorder.Reminder().PlaySound);
  EXPECT_EQ(recorder.Reminder().MinutesBefore, 5);

  TReminderSettings settings;
  // Each value differs from its default, so one that was not written or not read back would show.
  settings.MinutesBefore = 15;
  settings.BusyStatus = 1;
  settings.SoundFile = SoundFile();
  settings.PlaySound = true;
  settings.Remind = false;
  settings.ShowDialog = false;
  recorder.SetReminder(settings);
  ASSERT_EQ(recorder.WriteSetup(), 0);
  // A second recorder with the same settings folder; it can know the values only from what
  // WriteSetup stored.
  TRecorderOutlook again;
  world.Prepare(again);
  ASSERT_EQ(again.ReadSetup(), 0);
  const TReminderSettings read = again.Reminder();
  EXPECT_EQ(read.MinutesBefore, 15);
  EXPECT_EQ(read.BusyStatus, 1);
  EXPECT_EQ(read.SoundFile, settings.SoundFile);
  EXPECT_TRUE(read.PlaySound);
  EXPECT_FALSE(read.Remind);
  EXPECT_FALSE(read.ShowDialog);
}

TEST_F(OutlookRecorderTest, TheSetupLibraryShowsAndReturnsTheSettings) {
  // The library isn't installed yet: opening the setup by hand reports this as an error.
  EXPECT_EQ(recorder.ShowSetup(), 281005021);
  // Missing, it lets planning go on.
  EXPECT_TRUE(recorder.EnsureSetup(true));

  const std::string sound = SoundFile();
  // The answers contain result=0, yet ShowSetup takes over the values all the same.
  world.InstallCalpane("minutes=20\nbusy=3\nsoundfile=" + sound + "\nplaysound=1\nresult=0\n");
  EXPECT_EQ(recorder.ShowSetup(), 0);
  // The library was given the defaults, as nothing had been changed before the first dialog.
  EXPECT_EQ(world.CalpaneCalls(), "remind=1 playsound=0 showdialog=1 minutes=5 busy=0 soundfile=\n");
  TReminderSettings settings = recorder.Reminder();
  EXPECT_EQ(settings.MinutesBefore, 20);
  EXPECT_EQ(settings.BusyStatus, 3);
  EXPECT_EQ(settings.SoundFile, sound);
  EXPECT_TRUE(settings.PlaySound);

  // Not confirmed: the recording is not planned.
  EXPECT_FALSE(recorder.EnsureSetup(true));
  // No dialog allowed, or the dialog switched off: the library is not even loaded.
  EXPECT_TRUE(recorder.EnsureSetup(false));
  settings.ShowDialog = false;
  recorder.SetReminder(settings);
  // The log so far; if it is unchanged after the next call, the library was not run.
  const std::string calls = world.CalpaneCalls();
  EXPECT_TRUE(recorder.EnsureSetup(true));
  EXPECT_EQ(world.CalpaneCalls(), calls);
}

TEST_F(OutlookRecorderTest, AConfirmedDialogLetsPlanningGoOn) {
  // The confirmation comes with a changed value, which must be in force when planning goes on.
  world.InstallCalpane("result=1\nremind=0\n");
  EXPECT_TRUE(recorder.EnsureSetup(true));
  EXPECT_FALSE(recorder.Reminder().Remind);
}

}  // namespace
}  // namespace qv::test
