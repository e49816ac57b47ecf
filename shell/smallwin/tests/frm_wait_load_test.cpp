/*
 * Checks the wait window's text, width, position and mask on a screen of 1280 x 800. Most checks
 * use the shipped German text; the width test writes language files of its own, to have one text
 * below the minimum width and one above it.
 */
#include "shell/smallwin/frm_wait_load.h"

#include "small_window_fixture.h"

#include <QLabel>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace qv {
namespace {

using WaitLoadTest = SmallWindowTest;

TEST_F(WaitLoadTest, ShowsTheShadowedTextCentredAndAtLeast400PixelsWide) {
  TfrmWaitLoad wait(nullptr, &language, true);
  EXPECT_EQ(wait.labLoad1->text(), "Die Programmdaten werden geladen ...");
  EXPECT_EQ(wait.labLoad2->text(), wait.labLoad1->text());
  EXPECT_EQ(wait.labLoad2->pos(), wait.labLoad1->pos() + QPoint(1, 1));
  EXPECT_EQ(wait.width(), std::max(400, wait.labLoad1->width() + 90));
  EXPECT_EQ(wait.height(), 81);
  // Centred on the full height of 800, not the work area's 760, so the top is at 359.
  EXPECT_EQ(wait.pos(), QPoint((1280 - wait.width()) / 2, (800 - 81) / 2));
  EXPECT_FALSE(wait.mask().isEmpty());
  const QImage image = RenderWidget(wait);
  SaveSnapshot(image, "wait_load");
  // So near the top edge the point misses the text and shows the window's background.
  EXPECT_EQ(SamplePixel(image, 200, 5), 13553358);
}

TEST_F(WaitLoadTest, TheWidthFollowsTheTextButNeverFallsBelow400) {
  // The process id keeps test runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv_wait_" + std::to_string(::getpid()));
  for (const std::string text : {"Warten", "Die Programmdaten aller Sender werden jetzt geladen, bitte warten ..."}) {
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scan. Its id 7 is the one selected below.
    std::ofstream(folder / "deutsch.lng") << "[name]=Deutsch\n[primaryid]=7\n114250010=" << text << "\n";
    TLanguage texts;
    texts.LangFolder = folder.string();
    texts.ScanLanguageFiles();
    texts.SelectedId = 7;
    texts.ActivateLanguage();
    TfrmWaitLoad wait(nullptr, &texts, true);
    EXPECT_EQ(wait.width(), std::max(400, wait.labLoad1->width() + 90)) << text;
    EXPECT_GE(wait.width(), 400) << text;
    // Picks the long text; "Warten" has 6 letters and stays at 400.
    if (text.size() > 10) {
      EXPECT_GT(wait.width(), 400) << text;
    }
    SaveSnapshot(RenderWidget(wait), "wait_load_" + std::to_string(text.size()));
  }
  std::filesystem::remove_all(folder);
}

TEST_F(WaitLoadTest, WithoutASkinOrALanguageTheTextStaysEmpty) {
  TfrmWaitLoad withoutSkin(nullptr, &language, false);
  EXPECT_EQ(withoutSkin.labLoad1->text(), "");
  // The starting width remains, because without a skin the window is not fitted to a text.
  EXPECT_EQ(withoutSkin.width(), 415);
  TLanguage none;
  TfrmWaitLoad withoutLanguage(nullptr, &none, true);
  EXPECT_EQ(withoutLanguage.labLoad1->text(), "");
}

}  // namespace
}  // namespace qv
