// The script recorder and the video-editor recorder on their own, starting the fake recording
// program: what they start with which arguments, their initialisation and their settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/support/xml_parser.h"
#include "foundation/time/date_time_utils.h"
#include "peers/fakerec/fakerec_log.h"
#include "platform/core/registry.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/pump_until.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/recorders/recorder_errors.h"
#include "recording/scripts/recorder_magix.h"
#include "recording/scripts/recorder_unknown.h"

namespace qv {
namespace {

// Every item has channel 11 and KANUM 512, so a logged 0000512 is the item's own number and
// 0040512 the one OnGetChannelInfo supplied.
TSIFI Item(const std::string& Title, TDateTime Start, TDateTime End) {
  TSIFI item;
  item.ChID = 11;
  item.Kanum = 512;
  item.Title = Title;
  item.Genre = 113;
  item.TimeStart = Start;
  item.TimeEnd = End;
  return item;
}

// Each test works in a temp folder of its own, which holds the log, the registry root and both
// interface folders, so no test sees the files of another.
class ScriptRecordersTest : public ::testing::Test {
protected:
  ScriptRecordersTest() {
    env.Set("FAKEREC_LOG", Log());
    env.Set("QUORVANE_REGISTRY_ROOT", folder.Path() + "/registry");
    std::filesystem::create_directories(Interface());
  }

  std::string Log() const { return folder.Path() + "/fakerec.log"; }
  std::string Interface() const { return folder.Path() + "/Interfaces/Skript"; }
  // An ofstream does not create folders, so the missing parents are made first. Binary mode keeps
  // the line ends exactly as given.
  void Write(const std::string& Path, const std::string& Text) const {
    std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
    std::ofstream(Path, std::ios::binary) << Text;
  }
  // Works for both recorder types, which share these fields. The tests call it before Initialize
  // or ReadSetup, because the script path is resolved against the folders set here.
  template <class TKind>
  void Place(TKind& Recorder) const {
    Recorder.InterfaceFolder = Interface();
    Recorder.SettingsFolder = folder.Path() + "/user/Interfaces/Skript";
    Recorder.OnGetChannelInfo = [](std::int32_t ChannelId, std::int32_t& Kanum, std::string& First,
                                   std::string& Second, double&) {
      // For another channel the output arguments keep what the caller put in them.
      if (ChannelId != 11) return;
      Kanum = 40512;
      First = "Das Erste";
      Second = "ARD";
    };
  }
  // Stored goes into the XML unescaped, so it must not contain characters such as & or <.
  void SetScriptFile(const std::string& Stored) const {
    Write(folder.Path() + "/user/Interfaces/Skript/setup.xml",
          "<?xml version='1.0' encoding='UTF-8' ?><recorder><settings><private><ScriptFile>" + Stored +
              "</ScriptFile></private></settings></recorder>");
  }

  TempFolder folder;
  ScopedEnvironment env;
  // A TDateTime counts days, so evening + 90 / 1440.0 is 90 minutes later, at 21:45.
  const TDateTime evening = EncodeDate(2024, 3, 5) + EncodeTime(20, 15, 0, 0);
};

TEST_F(ScriptRecordersTest, TheScriptRecorderStartsTheLinesOfEachCall) {
  // AddRecord runs both the DoRecordWaitFor and the DoRecord line. In them u becomes the KANUM
  // padded to seven digits, the date pattern the start, j the minutes, s the channel name and a
  // bare # the title, while the quoted '#' stays a plain #.
  Write(Interface() + "/scripts/rec.txt",
        std::string("DoRecordWaitFor ") + QV_FAKEREC + " -c u -b dd.mm.yyyy hh:nn -l j -t '#' #\n" +
            "RemindCall " + QV_FAKEREC + " -p #\n" + "DoDeleteWaitFor " + QV_FAKEREC + " -x u\n" +
            "DoRecord " + QV_FAKEREC + " -a s\n");
  SetScriptFile("scripts/rec.txt");
  TRecorderUnknown recorder;
  Place(recorder);
  EXPECT_EQ(recorder.Initialize(), 0);
  EXPECT_TRUE(recorder.Initialized);
  EXPECT_EQ(recorder.ScriptFile(), Interface() + "/scripts/rec.txt");

  // From here on the fake program exits with 3, so a call that waits for it answers 3 and one that
  // only starts it answers 0.
  env.Set("FAKEREC_EXIT", "3");
  TSIFI item = Item("Tom's Show", evening, evening + 90 / 1440.0);
  // The last command's result: it went on without waiting, so it started fine.
  EXPECT_EQ(recorder.AddRecord(item), 0);
  // The DoRecord program is not waited for, so its log entry may come after AddRecord has
  // returned.
  ASSERT_TRUE(PumpUntil([&] { return FakerecRuns(Log()).size() == 2; })) << TextSoFar(Log());
  const TFakerecRuns added = FakerecRuns(Log());
  // The start is split at its blank into two arguments, but the title stays one although it
  // contains blanks. Its apostrophe has become a blank.
  EXPECT_EQ(added[0], (std::vector<std::string>{"-c", "0000512", "-b", "05.03.2024", "20:15", "-l", "90", "-t",
                                                "#", "Tom s Show"}));
  EXPECT_EQ(added[1], (std::vector<std::string>{"-a", "Das Erste"}));
  // One line per command, each with the result so far.
  ASSERT_EQ(recorder.PendingErrors.size(), 3u);
  EXPECT_EQ(recorder.PendingErrors[0].Text, "Scriptinterface initiating done");
  EXPECT_EQ(recorder.PendingErrors[1].Text, std::string("record call: ") + QV_FAKEREC +
                                                " -c 0000512 -b 05.03.2024 20:15 -l 90 -t # Tom s Show");
  // The first command's line is written before there is a result, hence 0. The second carries the
  // 3 with which the first one ended.
  EXPECT_EQ(recorder.PendingErrors[1].Value, 0);
  EXPECT_EQ(recorder.PendingErrors[2].Value, 3);

  // Without the old log, the next check sees just the runs of the call that follows.
  std::filesystem::remove(Log());
  EXPECT_EQ(recorder.DeleteRecord(item), 3);
  EXPECT_EQ(FakerecRuns(Log()), (TFakerecRuns{{"-x", "0000512"}}));
  std::filesystem::remove(Log());
  // RemindCall does not wait either: the answer is 0 despite the exit code 3, and the log has to
  // be polled.
  EXPECT_EQ(recorder.HandleRemindEvent(item), 0);
  ASSERT_TRUE(PumpUntil([&] { return FakerecRuns(Log()).size() == 1; }));
  EXPECT_EQ(FakerecRuns(Log()), (TFakerecRuns{{"-p", "Tom s Show"}}));
  EXPECT_EQ(recorder.PendingErrors.back().Text, std::string("handle remind event: ") + QV_FAKEREC + " -p Tom s Show");
}

TEST_F(ScriptRecordersTest, TheScriptRecorderRefusesCallsItCannotServe) {
  TRecorderUnknown recorder;
  Place(recorder);
  TSIFI item = Item("Film", evening, evening + 1.0 / 24);
  // The order matters: this call comes before Initialize. The single pending line found below
  // belongs to the failed Initialize, so the refusal itself left none.
  EXPECT_EQ(recorder.AddRecord(item), RecNotInitiated);
  EXPECT_EQ(recorder.Initialize(), RecScriptNotFound);
  EXPECT_FALSE(recorder.Initialized);
  ASSERT_EQ(recorder.PendingErrors.size(), 1u);
  EXPECT_EQ(recorder.PendingErrors[0].Value, RecScriptNotFound);

  // The same recorder can be initialised again after a failure. The program "nowhere" need not
  // exist, because AddRecord is refused before it would start it.
  Write(Interface() + "/rec.txt", "dorecordwaitfor nowhere\n");
  SetScriptFile("rec.txt");
  EXPECT_EQ(recorder.Initialize(), 0);
  // Set by hand to stand for a command that is still being waited for.
  recorder.RunningAndWaiting = true;
  EXPECT_EQ(recorder.AddRecord(item), RecBusy);
  recorder.RunningAndWaiting = false;
  // The file goes after a successful Initialize, which shows that later calls look for the script
  // again.
  std::filesystem::remove(Interface() + "/rec.txt");
  EXPECT_EQ(recorder.DeleteRecord(item), RecScriptNotFound);
  EXPECT_EQ(recorder.ShowSetup(), RecScriptNotFound);
}

TEST_F(ScriptRecordersTest, TheSetupProgramOfRecorderIniStartsWithItsParameters) {
  // An empty script is enough for Initialize to succeed; this test needs no recording commands.
  Write(Interface() + "/rec.txt", "");
  SetScriptFile("rec.txt");
  TRecorderUnknown recorder;
  Place(recorder);
  recorder.SetupFile = std::string(QV_FAKEREC) + ".exe -s 'x y'";
  EXPECT_EQ(recorder.Initialize(), 0);
  EXPECT_TRUE(recorder.HasSetupDialog);
  EXPECT_EQ(recorder.ShowSetup(), 0);
  ASSERT_TRUE(PumpUntil([&] { return FakerecRuns(Log()).size() == 1; }));
  // Quotes do not group words here: 'x y' is split at the blank and arrives as two arguments that
  // still carry their quote marks.
  EXPECT_EQ(FakerecRuns(Log()), (TFakerecRuns{{"-s", "'x", "y'"}}));
  EXPECT_EQ(recorder.PendingErrors.back().Text, std::string("record call: ") + QV_FAKEREC + ".exe -s 'x y'");
}

TEST_F(ScriptRecordersTest, TheScriptPathIsStoredRelativeToTheInterfaceFolder) {
  struct TCase {
    std::string Stored, Resolved, StoredAgain;
  };
  // Stored is what setup.xml holds at first, Resolved what ScriptFile answers and StoredAgain what
  // WriteSetup puts back. The row with backslashes counts as relative in spite of its leading one
  // and comes back with forward slashes.
  const TCase cases[] = {
      {"rec.txt", Interface() + "/rec.txt", "rec.txt"},
      {"scripts/rec.txt", Interface() + "/scripts/rec.txt", "scripts/rec.txt"},
      {"\\scripts\\rec.txt", Interface() + "/scripts/rec.txt", "scripts/rec.txt"},
      {"/opt/rec/rec.txt", "/opt/rec/rec.txt", "/opt/rec/rec.txt"},
      // A folder whose name only begins like the interface folder's is no part of it.
      {Interface() + "2/rec.txt", Interface() + "2/rec.txt", Interface() + "2/rec.txt"},
  };
  for (const TCase& test : cases) {
    SetScriptFile(test.Stored);
    TRecorderUnknown recorder;
    Place(recorder);
    // ReadSetup resolves the path without needing the script, and none of these files is created.
    recorder.ReadSetup();
    EXPECT_EQ(recorder.ScriptFile(), test.Resolved) << test.Stored;
    recorder.WriteSetup();
    TxmlParser document;
    document.LoadFromFile(folder.Path() + "/user/Interfaces/Skript/setup.xml");
    ASSERT_TRUE(document.SelectPath("recorder/settings/private"));
    EXPECT_EQ(document.ReadString("ScriptFile"), test.StoredAgain) << test.Stored;
  }
}

class VideoEditorRecorderTest : public ScriptRecordersTest {
protected:
  // An empty optional creates the key without its value, which the test below needs to tell "no
  // value" from "no key".
  void Register(const std::optional<std::string>& Value) const {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(TRecorderMagix::RegistryKey, true));
    if (Value) registry.WriteString(TRecorderMagix::RegistryValue, *Value);
  }
  std::string Script() const { return folder.Path() + "/Magix/quorvane.txt"; }
};

TEST_F(VideoEditorRecorderTest, WithoutTheFileItStaysUninitialisedAndPlansNothing) {
  const std::string text = "Magix TV recorder registry path not found "
                           "(HKLM\\SOFTWARE\\Magix\\Common\\VideoRecorder\\QuorvaneScript)";
  struct TCase {
    const char* Situation;
    std::function<void()> Arrange;
    TRecorderLines Expected;
  };
  // The rows share one registry and build on each other, so their order matters: no key, then a
  // key without a value, then a value naming a file that was never written. Only the missing key
  // adds a RecRegistryError line.
  const TCase cases[] = {
      {"no key", [] {}, {{text, RecRegistryError}, {text, RecSetupProgramNotFound}}},
      {"no value", [&] { Register(std::nullopt); }, {{text, RecSetupProgramNotFound}}},
      {"missing file", [&] { Register(Script()); }, {{text, RecSetupProgramNotFound}}},
  };
  for (const TCase& test : cases) {
    test.Arrange();
    TRecorderMagix recorder;
    Place(recorder);
    EXPECT_EQ(recorder.Initialize(), RecSetupProgramNotFound) << test.Situation;
    EXPECT_FALSE(recorder.Initialized);
    ASSERT_EQ(recorder.PendingErrors.size(), test.Expected.size()) << test.Situation;
    for (std::size_t i = 0; i < test.Expected.size(); ++i) {
      EXPECT_EQ(recorder.PendingErrors[i].Text, test.Expected[i].Text);
      EXPECT_EQ(recorder.PendingErrors[i].Value, test.Expected[i].Value) << test.Situation;
    }
    // Nothing was planned, and the answer says so.
    TSIFI item = Item("Film", evening, evening + 1.0 / 24);
    EXPECT_EQ(recorder.AddRecord(item), RecSetupProgramNotFound);
    EXPECT_EQ(recorder.DeleteRecord(item), RecSetupProgramNotFound);
  }
  // The log would exist if one of the recorders had started the program.
  EXPECT_FALSE(std::filesystem::exists(Log()));
}

TEST_F(VideoEditorRecorderTest, ItRunsTheFilesCommandsWithTheOlderExpansion) {
  Write(Script(), std::string("show_parameters\n") + "dorecordwaitfor " + QV_FAKEREC +
                      " -c u -t # -b * -o % -l j -z ss v\n" + "remindcall " + QV_FAKEREC + " -p\n" +
                      "dodeletewaitfor " + QV_FAKEREC + " -x u\n");
  Register(Script());
  TRecorderMagix recorder;
  Place(recorder);
  ASSERT_EQ(recorder.Initialize(), 0);
  EXPECT_TRUE(recorder.Initialized);
  EXPECT_EQ(recorder.ScriptPath(), Script());
  EXPECT_TRUE(recorder.PendingErrors.empty());

  env.Set("FAKEREC_EXIT", "4");
  // From 23:30 the 90 minutes run past midnight, so the expected length of 90 also covers a change
  // of date.
  const TDateTime late = EncodeDate(2024, 3, 5) + EncodeTime(23, 30, 0, 0);
  TSIFI item = Item("A-Team: Der Film", late, late + 90 / 1440.0);
  // The command is waited for, so its exit code is the answer and the log can be read without
  // polling.
  EXPECT_EQ(recorder.AddRecord(item), 4);
  // The channel list corrected the KANUM; the item keeps the correction.
  EXPECT_EQ(item.Kanum, 40512);
  // The title comes in three forms: # turns the colon into a blank, * drops the blanks, and % puts
  // underscores for blanks and the hyphen. In ss each s becomes the channel name, and v passes
  // unchanged.
  EXPECT_EQ(FakerecRuns(Log()), (TFakerecRuns{{"-c", "0040512", "-t", "A-Team  Der Film", "-b", "A-Team:DerFilm", "-o",
                                   "A_Team:_Der_Film", "-l", "90", "-z", "Das ErsteDas Erste", "v"}}));
  // The script asked for its commands to be shown.
  EXPECT_TRUE(recorder.DebugInfo);
  ASSERT_EQ(recorder.PendingMessages.size(), 1u);
  // The path plus seven characters, " -c 004", is enough to see that the message shows the
  // corrected KANUM.
  EXPECT_EQ(recorder.PendingMessages[0].Text.substr(0, std::string(QV_FAKEREC).size() + 7),
            std::string(QV_FAKEREC) + " -c 004");

  std::filesystem::remove(Log());
  EXPECT_EQ(recorder.DeleteRecord(item), 4);
  EXPECT_EQ(FakerecRuns(Log()), (TFakerecRuns{{"-x", "0040512"}}));

  recorder.Shutdown();
  EXPECT_FALSE(recorder.Initialized);
  // The script path came from the registry, and no setup file was written along the way.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/user/Interfaces/Skript/setup.xml"));
}

}  // namespace
}  // namespace qv
