// The road from the TV-card recorder's setup window to the channel set-up program: its button
// starts the built program as a process of its own, against the test's registry with the script
// interface registered, the world's one TV-card device and the fake driver with a card of its own. The
// program's dialog connects to the only device by itself: the fake driver's bus shows it take
// the card and let go of it again, which it does only once it has read a channel list that is
// not empty, while the dialog stays open for the user; OK or "Abbrechen", pressed on a display of
// the test's own, ends it with its exit code.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <vector>

#include "foundation/support/tests/shipped_language.h"
#include "peers/fakewdrk/driver_hardware.h"
#include "peers/fakewdrk/fake_wdrk.h"
#include "platform/com/apartment.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/core/tests/child_processes.h"
#include "platform/core/tests/pump_until.h"
#include "platform/gui/gui_test_harness.h"
#include "recording/manager/recorders.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "recording/tvcard/tests/shown_setup_window.h"
#include "recording/tvcard/tests/wendrake_world.h"
#include "ui/window/window_services.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// What the fake driver's bus brings from the user's other processes.
std::mutex heardLock;
std::vector<HardwareMessage> heard;

std::int32_t Hear(HardwareMessage message) {
  if (message.ProcessId == ::getpid()) return 0;
  const std::lock_guard guard(heardLock);
  heard.push_back(message);
  return 0;
}

std::vector<std::int32_t> CodesHeardFrom(pid_t process) {
  const std::lock_guard guard(heardLock);
  std::vector<std::int32_t> codes;
  for (const HardwareMessage& message : heard)
    if (message.ProcessId == process) codes.push_back(message.Code);
  return codes;
}

// What xdotool prints for one command on the test's display.
QString Xdotool(const QStringList& arguments) {
  QProcess tool;
  tool.start(QStringLiteral("xdotool"), arguments);
  tool.waitForFinished(15000);
  return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// A child of this process that runs the program file, 0 for none.
pid_t ChildRunning(const fs::path& program) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // "pid (command) state ppid ...": the command may hold blanks and brackets.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    if (parent != ::getpid() || state == 'Z') continue;
    if (fs::equivalent(fs::read_symlink(entry.path() / "exe", error), program, error))
      return static_cast<pid_t>(std::stoi(name));
  }
  return 0;
}

class SetupProgramRoad : public ::testing::Test {
protected:
  SetupProgramRoad() {
    TestApplication();
    EXPECT_TRUE(ActivateShippedLanguage(language));
    WindowServices().Language = &language;
    CoInitialize(nullptr);
    // Tapewell's folder as the set-up program's installer leaves it, with the driver's helper
    // library beside the program, where the script interface looks for it.
    const fs::path built = fs::path(QV_SETUP4QUORVANE).parent_path();
    for (const char* name : {"Setup4Quorvane", "WdrkScriptInterface.so", "skin.zip", "deutsch.lng"})
      fs::create_symlink(built / name, fs::path(world.ProgramFolder()) / name);
    fs::create_symlink(QV_FAKEWDRK_GUID, world.ProgramFolder() + "/WDRKGetGuid.so");
    EXPECT_EQ(RegisterServerLibrary(world.ProgramFolder() + "/WdrkScriptInterface.so",
                                    TRegistrationScope::PerMachine, true),
              S_OK);
    const std::string card = world.folder.Path() + "/card.txt";
    std::ofstream(card) << "1 Das Erste\n2 ZDF\n3 Sat1\n";
    world.env.Set("FAKEWDRK_CHANNELS", card);
    // The set-up program shows its dialog on a display of the test's own, where keys reach it.
    display.setStandardOutputFile(QProcess::nullDevice());
    display.setStandardErrorFile(QProcess::nullDevice());
    display.start(QStringLiteral("Xvfb"), {Display(), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    EXPECT_TRUE(display.waitForStarted());
    EXPECT_TRUE(WaitUntil([] { return fs::exists("/tmp/.X11-unix/X" + Display().mid(1).toStdString()); }));
    world.env.Set("DISPLAY", Display().toStdString());
    world.env.Set("QT_QPA_PLATFORM", "xcb");
    listener = NewFakeDriverHardware();
    EXPECT_TRUE(listener && SUCCEEDED(listener->SetMessageCallback(&Hear)));
    recorder.InterfaceFolder = world.ProgramFolder();
    recorder.SetTapewellPath(world.TapewellPath());
  }

  ~SetupProgramRoad() override {
    if (listener) listener->SetMessageCallback(nullptr);
    listener.Reset();
    CoUninitialize();
    WindowServices() = {};
    display.terminate();
    display.waitForFinished();
  }

  static QString Display() { return QStringLiteral(":%1").arg(100 + ::getpid() % 400); }

  TLanguage language;
  TWendrakeWorld world;
  TFakeWdrk fake{QV_FAKEWDRK};
  TComPtr<IDriverHardware> listener;
  TRecorderWendrake recorder;
  QProcess display;
};

// The user leaves the dialog by the Enter key, which the default button OK takes, or by a click
// on "Abbrechen"; the program ends by itself with the exit code of the button.
TEST_F(SetupProgramRoad, TheButtonStartsTheSetUpProgramWhoseDialogReadsTheCardsChannels) {
  ASSERT_EQ(recorder.ShowSetup(), 0);
  TfrmWendrakeInterface* window = ShownSetupWindow();
  ASSERT_NE(window, nullptr);
  const struct {
    const char* name;
    std::function<void(const QString& dialog)> leave;
    std::uint32_t exitCode;
  } cases[] = {
      {"OK by Enter", [](const QString&) { Xdotool({QStringLiteral("key"), QStringLiteral("Return")}); }, 1},
      {"a click on Abbrechen",
       [](const QString& dialog) {
         // The button's place in the dialog's units (258, 163; 55 x 14 of 328 x 206).
         const QStringList size = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), dialog})
                                      .split(QLatin1Char('\n'));
         int width = 0, height = 0;
         for (const QString& line : size) {
           if (line.startsWith(QStringLiteral("WIDTH="))) width = line.mid(6).toInt();
           if (line.startsWith(QStringLiteral("HEIGHT="))) height = line.mid(7).toInt();
         }
         ASSERT_GT(width, 0);
         Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), dialog,
                  QString::number(width * (258 + 27) / 328), QString::number(height * (163 + 7) / 206),
                  QStringLiteral("click"), QStringLiteral("1")});
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      const std::lock_guard guard(heardLock);
      heard.clear();
    }
    window->Button1->click();
    EXPECT_EQ(window->labError->text().toStdString(), "");

    pid_t program = 0;
    ASSERT_TRUE(WaitUntil([&] { return (program = ChildRunning(QV_SETUP4QUORVANE)) != 0; }))
        << "the set-up program did not start";
    const std::vector<std::int32_t> takenAndLetGo = {MsgHardwareOwnerAttached, MsgHardwareOwnerClosing,
                                                     MsgHardwareOwnerDetached};
    WaitUntil([&] { return CodesHeardFrom(program) == takenAndLetGo; }, 30);
    EXPECT_EQ(CodesHeardFrom(program), takenAndLetGo) << "the set-up program did not read the card's channels";
    // Its dialog waits for the user.
    EXPECT_EQ(ChildRunning(QV_SETUP4QUORVANE), program);
    const QString dialog = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(program)})
                               .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(dialog.isEmpty()) << "no window of the set-up program";
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    c.leave(dialog);
    // The recorder let it go; its exit code is kept once it has ended.
    EXPECT_TRUE(WaitUntil([&] { return TProcess::ReleasedExitCode(program).has_value(); }, 15))
        << "the set-up program did not end";
    EXPECT_EQ(TProcess::ReleasedExitCode(program), c.exitCode);
    if (ChildRunning(QV_SETUP4QUORVANE) == program) ::kill(program, SIGKILL);
  }
  window->close();
}

// The build's interface folder below Quorvane's Interfaces folder is the TV-card recorder's, and
// the set-up program lies in the folder of the Tapewell the recorder finds there.
TEST(BuiltInterfaceFolder, IsTheTvCardRecordersWithTapewellAndTheSetUpProgram) {
  const fs::path folder = fs::path(QV_SETUP4QUORVANE).parent_path();
  ASSERT_EQ(folder.parent_path().filename(), "Interfaces");
  TRecorders recorders;
  recorders.InterfacesFolder = folder.parent_path().string();
  recorders.LoadInterfaces(0);
  auto* recorder = dynamic_cast<TRecorderWendrake*>(recorders.FindRecorderByFolder(folder.filename().string()));
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->RecorderID, WendrakeRecorderId);
  EXPECT_EQ(recorder->FindTapewell(), 0) << recorder->ErrorText();
  EXPECT_TRUE(fs::equivalent(recorder->TapewellFolder() + NativeFileName(TRecorderWendrake::SetupProgramFileName),
                             QV_SETUP4QUORVANE));
}

}  // namespace
}  // namespace qv::test
