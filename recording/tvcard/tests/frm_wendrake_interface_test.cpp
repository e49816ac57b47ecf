// The TV-card recorder's setup window, as the recorder opens it.
#include "recording/tvcard/frm_wendrake_interface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest/QTest>

#include "foundation/support/tests/shipped_language.h"
#include "platform/core/tests/pump_until.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/modal_stand_in.h"
#include "platform/gui/testing/user_input.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "recording/tvcard/tests/shown_setup_window.h"
#include "recording/tvcard/tests/wendrake_world.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/window/window_services.h"

namespace qv::test {
namespace {

// Members go in reverse order of declaration, so the recorder is destroyed before the world whose
// folder it points into, and the language goes last. Keep that order when a member is added.
class WendrakeInterfaceWindow : public ::testing::Test {
protected:
  WendrakeInterfaceWindow() {
    TestApplication();
    // The language is loaded into the fixture's own member, and the window services get a pointer
    // to it, so the texts are there before a test opens the window.
    EXPECT_TRUE(ActivateShippedLanguage(language));
    WindowServices().Language = &language;
    world.RegisterScheduler();
    recorder.InterfaceFolder = world.ProgramFolder();
    // A logo is drawn and saved into the interface folder so that the window has a picture to load
    // into Image1. The transparent fill is needed because a new QImage starts with undefined
    // pixels.
    QImage logo(160, 48, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setBrush(QColor(240, 160, 0));
    painter.drawEllipse(4, 4, 40, 40);
    painter.drawText(52, 30, "VEXA");
    painter.end();
    logo.save(QString::fromStdString(world.ProgramFolder() + "/Logo.png"));
  }

  // The destructor body runs before the members are destroyed, so the services drop their pointer
  // while the language still exists.
  ~WendrakeInterfaceWindow() override { WindowServices() = {}; }

  TLanguage language;
  TWendrakeWorld world;
  TRecorderWendrake recorder;
};

TEST_F(WendrakeInterfaceWindow, ShowsTheInterfaceOnceAndTakesTheTapewellPath) {
  ASSERT_EQ(recorder.ShowSetup(), 0);
  TfrmWendrakeInterface* window = ShownSetupWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "Wendrake Interface");
  EXPECT_EQ(window->size(), QSize(TfrmWendrakeInterface::FormWidth, TfrmWendrakeInterface::FormHeight));
  EXPECT_EQ(window->Label3->text().toStdString(), "Designversion: 4.02");
  EXPECT_EQ(window->Label5->text().toStdString(), "Interface Pfad: " + world.ProgramFolder());
  EXPECT_EQ(window->hhl->Caption(), recorder.VendorUrl);
  EXPECT_FALSE(window->Image1->pixmap().isNull());
  // No path was set: the one in the interface folder is found and shown.
  EXPECT_EQ(window->ediPath->text().toStdString(), "");
  EXPECT_EQ(recorder.TapewellPath(), world.TapewellPath());
  EXPECT_EQ(window->labError->text().toStdString(), "");
  SaveSnapshot(RenderWidget(*window), "wendrake_interface");

  // Setting the text is enough to have the path checked: the error label changes here before a
  // button is pressed.
  window->ediPath->setText(QString::fromStdString(world.folder.Path() + "/elsewhere/Tapewell.exe"));
  EXPECT_EQ(window->labError->text().toStdString(), "Datei existiert im angegebenen Pfad nicht.");
  // Button2 puts the path found in the interface folder into the field, which replaces the missing
  // one and empties the error label.
  window->Button2->click();
  EXPECT_EQ(window->ediPath->text().toStdString(), world.TapewellPath());
  EXPECT_EQ(window->labError->text().toStdString(), "");

  // Asked again, the recorder shows the same window.
  ASSERT_EQ(recorder.ShowSetup(), 0);
  EXPECT_EQ(ShownSetupWindow(), window);

  window->ediPath->setText(QString::fromStdString(world.folder.Path() + "/elsewhere/Tapewell.exe"));
  window->btnOK->click();
  // The path taken is checked: none there, so the interface folder's is kept.
  EXPECT_EQ(recorder.TapewellPath(), world.TapewellPath());
  ASSERT_TRUE(PumpUntil([] { return ShownSetupWindow() == nullptr; }, 5));
}

TEST_F(WendrakeInterfaceWindow, StartsTheChannelSetUpProgramBesideTapewell) {
  recorder.SetTapewellPath(world.TapewellPath());
  ASSERT_EQ(recorder.ShowSetup(), 0);
  TfrmWendrakeInterface* window = ShownSetupWindow();
  ASSERT_NE(window, nullptr);
  // The message names the program with its .exe ending, while the file started further down has
  // none. No such file exists yet, so the first click has to fail.
  const std::string setupProgram = world.ProgramFolder() + "/Setup4Quorvane.exe";
  window->Button1->click();
  EXPECT_EQ(window->labError->text().toStdString(), "External Recorder Setupprogramm not found. " + setupProgram);
  ASSERT_FALSE(recorder.PendingErrors.empty());
  EXPECT_EQ(recorder.PendingErrors.back().Value, 281003102);
  SaveSnapshot(RenderWidget(*window), "wendrake_interface_error");

  const std::string started = world.folder.Path() + "/setup-started";
  const std::string native = world.ProgramFolder() + "/Setup4Quorvane";
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is started.
  std::ofstream(native) << "#!/bin/sh\ntouch '" << started << "'\n";
  // A file written through a stream has no execute permission, and without it the script could not
  // be started.
  std::filesystem::permissions(native, std::filesystem::perms::owner_all);
  // Emptied by hand, so that an empty label after the click means this click reported no error.
  window->labError->clear();
  window->Button1->click();
  EXPECT_EQ(window->labError->text().toStdString(), "");
  // The script runs as a separate process and may finish after the click returns, so its marker is
  // waited for.
  EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(started); }, 10));
  window->close();
}

// Opened from the recorder list, a modal dialog, the window belongs to the list: the user types
// the path, takes it with OK and is back in the list, which waits meanwhile.
TEST_F(WendrakeInterfaceWindow, OpenedFromAModalDialogItTakesTheUsersPathAndClosesBackIntoIt) {
  const std::string typed = world.folder.Path() + "/elsewhere/Tapewell";
  std::filesystem::create_directories(world.folder.Path() + "/elsewhere");
  // OK keeps a typed path if a file is there, so the file has to exist before the path is entered.
  std::ofstream(typed) << "#!/bin/sh\n";
  int opened = 0;
  TModalStandIn list([&] {
    ++opened;
    recorder.ShowSetup();
  });
  ASSERT_TRUE(list.Show());
  list.ClickOpen();
  TfrmWendrakeInterface* window = ShownSetupWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), &list);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // With the setup window open, a second click on the list must not get through to it: the count
  // stays at 1.
  list.ClickOpen();
  EXPECT_EQ(opened, 1);

  // geometry() is given in the parent's coordinates, so its centre hits the field as long as the
  // field is a direct child of the window.
  SystemClick(*window, window->ediPath->geometry().center());
  // Ctrl+A selects what the field holds, so the typed path replaces it instead of being added to
  // it.
  ASSERT_TRUE(UserKey(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(UserTypes(QString::fromStdString(typed)));
  EXPECT_EQ(window->ediPath->text().toStdString(), typed);
  SystemClick(*window, window->btnOK->geometry().center());
  EXPECT_EQ(recorder.TapewellPath(), typed);
  EXPECT_TRUE(QTest::qWaitFor([] { return ShownSetupWindow() == nullptr; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }));
}

// Enter presses the focused button; in the path it takes the path, as OK does.
TEST_F(WendrakeInterfaceWindow, EnterPressesTheFocusedButtonAndTakesThePath) {
  recorder.SetTapewellPath(world.folder.Path() + "/elsewhere/Tapewell.exe");
  ASSERT_EQ(recorder.ShowSetup(), 0);
  TfrmWendrakeInterface* window = ShownSetupWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  SystemClick(*window, window->ediPath->geometry().center());
  ASSERT_TRUE(UserKey(Qt::Key_A, Qt::ControlModifier));
  // The text "x" is not the path Button2 puts in, so the field shows whether Enter really pressed
  // that button.
  ASSERT_TRUE(UserTypes("x"));

  // The tab order is part of the test: from the path to Button2, and from there to Button1.
  ASSERT_TRUE(UserKey(Qt::Key_Tab));
  ASSERT_EQ(QApplication::focusWidget(), window->Button2);
  ASSERT_TRUE(UserKey(Qt::Key_Return));
  EXPECT_EQ(window->ediPath->text().toStdString(), world.TapewellPath());

  ASSERT_TRUE(UserKey(Qt::Key_Tab));
  ASSERT_EQ(QApplication::focusWidget(), window->Button1);
  // Without a set-up program in the folder, Button1 leaves its error in the label. The window must
  // still be open afterwards, since Enter on this button must not act as OK.
  ASSERT_TRUE(UserKey(Qt::Key_Return));
  EXPECT_EQ(window->labError->text().toStdString(),
            "External Recorder Setupprogramm not found. " + world.ProgramFolder() + "/Setup4Quorvane.exe");
  ASSERT_EQ(ShownSetupWindow(), window);

  SystemClick(*window, window->ediPath->geometry().center());
  ASSERT_TRUE(UserKey(Qt::Key_Return));
  EXPECT_TRUE(QTest::qWaitFor([] { return ShownSetupWindow() == nullptr; }));
}

}  // namespace
}  // namespace qv::test
