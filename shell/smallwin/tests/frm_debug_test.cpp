/*
 * Tests the debug window against a source with fixed answers. One test clicks through refreshing,
 * clearing and the automatic refresh, the other through the colour list and its buttons. The
 * source counts cache reads and keeps the last line handed to it for parsing, so a fresh read
 * differs from leftover text and the sent line can be compared whole.
 */
#include "shell/smallwin/frm_debug.h"

#include "small_window_fixture.h"
#include "ui/controls/custom_shape.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace qv {
namespace {

struct TTestDebugSource : TDebugInfoSource {
  HWND MainWindowHandle() override { return 7; }
  HWND StartWindowHandle() override { return 3; }
  double TotalUsageTime() override { return 1.5; }
  // Times are fractions of a day: one hour plus 61 seconds must appear as 0 01:01:01, and the 1.5
  // above as 1 12:00:00.
  double SessionUsageTime() override { return 1.0 / 24 + 61.0 / 86400; }
  // Counts before it answers, so the first read gives "entries: 1" and a repeated read is visible
  // in the text.
  std::string CacheStateText() override { return "entries: " + std::to_string(++cacheReads); }
  int QueuedRecorderTasks() override { return 2; }
  bool MainWindowExists() override { return mainWindow; }
  void ParseColorSet(const std::string& line) override { parsed = line; }
  std::string ActiveColorSetText() override { return "ID=7; Name=Himmlisch; Txt=clBlack"; }

  int cacheReads = 0;
  bool mainWindow = true;
  std::string parsed;
};

class DebugWindowTest : public SmallWindowTest {
protected:
  // Must stand before debug, which is constructed with a reference to it and is destroyed first.
  TTestDebugSource source;
  TfrmDebug debug{nullptr, source};
};

TEST_F(DebugWindowTest, RefreshShowsHandlesUsageCacheAndRecorderTasks) {
  debug.btnRefresh->click();
  EXPECT_EQ(debug.Memo->toPlainText(),
            "MainWinHndl : 7\nStartWinHndl : 3\nAnwenderzeit im Programm absolut : 1 12:00:00\n"
            "Anwenderzeit im Programm heute   : 0 01:01:01");
  EXPECT_EQ(debug.mmoSock->toPlainText(), "entries: 1");
  EXPECT_EQ(debug.labRecorders->text(), "Aufträge Rekorderschnittstelle 2");
  // Reads the cache anew without btnRefresh, hence the count of 2.
  debug.Button3->click();
  EXPECT_EQ(debug.mmoSock->toPlainText(), "entries: 2");
  debug.SpeedButton971->click();
  EXPECT_TRUE(debug.Memo->toPlainText().isEmpty());
  EXPECT_TRUE(debug.mmoSock->toPlainText().isEmpty());

  // Ticking the box starts the timer and locks the manual button; the second click must undo both.
  debug.boxRefresh->click();
  EXPECT_TRUE(debug.RefreshTimer.isActive());
  EXPECT_FALSE(debug.btnRefresh->isEnabled());
  debug.boxRefresh->click();
  EXPECT_FALSE(debug.RefreshTimer.isActive());
  EXPECT_TRUE(debug.btnRefresh->isEnabled());

  debug.SetStatusText("sites: 12 = 3 MB");
  EXPECT_EQ(debug.StatusBar1->currentMessage(), "sites: 12 = 3 MB");
  debug.btnRefresh->click();
  debug.show();
  const QImage image = RenderWidget(debug);
  SaveSnapshot(image, "debug_window");
  EXPECT_EQ(debug.windowTitle(), "Debug Informations");
}

TEST_F(DebugWindowTest, TheColourBenchBuildsATestColourSet) {
  debug.show();
  ASSERT_EQ(debug.lstCol->count(), 20);
  EXPECT_EQ(debug.lstCol->item(0)->text(), "TxtGrnd=clRed");
  EXPECT_EQ(debug.lstCol->item(19)->text(), "IntensTint=clRed");

  debug.lstCol->setCurrentRow(2);
  // Selecting a row in code is no click, so the handler is called directly.
  debug.lstColClick();
  EXPECT_EQ(debug.Shape1->Brush().Color, clRed);

  debug.Button1->click();
  // The line starts with the name, then takes the list entries in order, each closed by "; "
  // including the last.
  std::string expected = "name=test; ";
  for (int i = 0; i < debug.lstCol->count(); ++i) expected += debug.lstCol->item(i)->text().toStdString() + "; ";
  EXPECT_EQ(source.parsed, expected);
  EXPECT_EQ(debug.mmoCol->toPlainText(), "ID=7; Name=Himmlisch; Txt=clBlack");

  debug.Button2->click();
  EXPECT_EQ(debug.mmoCol->toPlainText(), "ID=7\nName=Himmlisch\nTxt=clBlack");
  source.mainWindow = false;
  // Emptied first, so that an empty memo afterwards proves Button2 wrote nothing without a main
  // window.
  debug.mmoCol->clear();
  debug.Button2->click();
  EXPECT_TRUE(debug.mmoCol->toPlainText().isEmpty());
  debug.Pages->setCurrentIndex(1);
  debug.lstCol->item(4)->setSelected(true);
  SaveSnapshot(RenderWidget(debug), "debug_window_colours");
}

}  // namespace
}  // namespace qv
