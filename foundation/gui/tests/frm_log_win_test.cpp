/*
 * Drives a real log window and reads the results back from its text document, palette, menu and
 * the clipboard. The fixture builds a fresh window for each test, so line counts start from the
 * one line of text the window is created with. Lines go in through AddLine directly, except in the
 * last test, which goes through CreateLogWindow and WriteLog and so also covers the link between
 * the log and its window.
 */
#include "foundation/gui/frm_log_win.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextBlock>
#include <QTextEdit>
#include <thread>

#include "platform/core/diagnostics.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/user_input.h"

namespace qv {
namespace {

class LogWindowTest : public ::testing::Test {
protected:
  QStringList Lines() const { return window_.mmoLog->toPlainText().split(QChar('\n')); }
  // Reads the first run of equally formatted text in the last block, which gives the colour the
  // line started with.
  QColor LastLineColor() const {
    const QTextBlock block = window_.mmoLog->document()->lastBlock();
    return block.begin().fragment().charFormat().foreground().color();
  }

  // Declared before window_, as members are built in order and a widget needs an existing
  // application object.
  QApplication& app_ = TestApplication();
  TfrmLogWin window_;
};

TEST_F(LogWindowTest, LooksAsDesigned) {
  EXPECT_EQ(window_.windowTitle(), "Log window");
  EXPECT_EQ(window_.size(), QSize(628, 198));
  // This starting text stays as the first line, so the line counts in the later tests include it.
  EXPECT_EQ(window_.mmoLog->toPlainText(), "mmoLog");
  EXPECT_TRUE(window_.mmoLog->isReadOnly());
  EXPECT_EQ(window_.mmoLog->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(window_.mmoLog->palette().color(QPalette::Base), QColor(0x31, 0x36, 0x44));
  EXPECT_EQ(window_.mmoLog->font().family(), "Verdana");
  EXPECT_EQ(window_.mmoLog->font().pixelSize(), 11);
  EXPECT_EQ(window_.popCopy->text(), "Kopieren");
  EXPECT_FALSE(window_.isVisible());
}

TEST_F(LogWindowTest, ColoursLinesByKindAndAppendsPiecesToTheLastLine) {
  struct Case {
    std::uint8_t kind;
    QColor color;
  };
  const Case cases[] = {{LogWarning, QColor(255, 255, 0)},
                        {LogError, QColor(255, 0, 0)},
                        {LogPlain, QColor(0x59, 0x6F, 0xFF)},
                        {9, QColor(0x59, 0x6F, 0xFF)}};
  for (const auto& c : cases) {
    window_.AddLine(c.kind, "line", false);
    // The piece is added as LogPlain even to a warning or error line, which must keep its own
    // colour.
    window_.AddLine(LogPlain, " more", true);
    EXPECT_EQ(LastLineColor(), c.color) << int(c.kind);
    EXPECT_EQ(window_.mmoLog->document()->lastBlock().text(), "line more");
  }
  // The starting line and four new ones make 5; the four appended pieces start no line of their
  // own.
  EXPECT_EQ(Lines().size(), 5);
}

TEST_F(LogWindowTest, ShowsItselfForTheKindsOfItsMode) {
  struct Case {
    int mode;
    std::uint8_t kind;
    bool shown;
  };
  const Case cases[] = {{1, LogPlain, true},    {2, LogWarning, false}, {2, LogError, true},
                        {3, LogWarning, true},  {3, LogPlain, false},   {4, LogError, false},
                        {0, LogError, false}};
  for (const auto& c : cases) {
    // A window once shown stays visible, so without this a case that expects false would fail
    // after one that expects true.
    window_.hide();
    window_.ShowMode = c.mode;
    window_.AddLine(c.kind, "x", false);
    EXPECT_EQ(window_.isVisible(), c.shown) << c.mode << " " << int(c.kind);
  }
}

TEST_F(LogWindowTest, LinesFromAnotherThreadArriveOnTheWindowsThread) {
  std::thread([this] { window_.AddLine(LogError, "from worker", false); }).join();
  // Still only the starting line: the worker has ended, but its line waits until this thread
  // processes its events.
  EXPECT_EQ(Lines().size(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(Lines().last(), "from worker");
}

// The menu opens on a right-click in the text and on the menu key; its entry copies it all.
TEST_F(LogWindowTest, ItsMenuCopiesTheWholeText) {
  window_.AddLine(LogPlain, "a", false);
  ASSERT_TRUE(ShowActive(window_));
  // The menu key goes to the widget with the focus, so the text must have it in an active window.
  window_.mmoLog->setFocus();
  ASSERT_TRUE(UserMenuKey());
  EXPECT_EQ(OpenPopupMenu(), window_.popLog);
  window_.popLog->close();
  UserRightClick(window_, window_.mmoLog->geometry().center());
  QMenu* menu = OpenPopupMenu();
  ASSERT_EQ(menu, window_.popLog);
  EXPECT_EQ(MenuEntries(*menu), std::vector<QString>{"Kopieren"});
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Kopieren"));
  EXPECT_EQ(QApplication::clipboard()->text(), "mmoLog\na");
}

TEST_F(LogWindowTest, TheSettingCreatesAnInstalledHiddenWindow) {
  EXPECT_EQ(CreateLogWindow(0), nullptr);
  EXPECT_EQ(CreateLogWindow(-1), nullptr);
  auto window = CreateLogWindow(2);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->ShowMode, 2);
  EXPECT_EQ(LogWindow(), window.get());
  EXPECT_FALSE(window->isVisible());

  TempFolder folder;
  SetLogFileName(folder.Path() + "/startlog.txt");
  // Mode 2 leaves the window hidden for a warning, yet the line is added, cut from 700 characters
  // to 512.
  WriteLog(LogWarning, std::string(700, 'w'));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->mmoLog->document()->lastBlock().text().size(), 512);
  WriteLog(LogError, "bad");
  EXPECT_TRUE(window->isVisible());
  SetLogFileName("");
  window.reset();
  // The destroyed window must also be gone as the log's window, or the log would keep a dangling
  // pointer.
  EXPECT_EQ(LogWindow(), nullptr);
}

}  // namespace
}  // namespace qv
