/*
 * Drives CSkin through small archives packed for each test: entries go through SkinFixture into a
 * zip, LoadArchive reads it, and the tests then ask for pictures, frame maps or settings by name.
 * Pictures come from the .bmp entries, settings from Skin.ini, which the skin keeps as a file of
 * its own on disk. A query for a setting carries a default, and that default is the answer when
 * the value is missing or unusable. Loading therefore has to come before any query that expects
 * more than a default or a null picture. The last test checks the skin made at build time instead
 * of a fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "foundation/graphics/color_math.h"
#include "platform/gui/gui_test_harness.h"
#include "tvcard/setup/skin/skin.h"
#include "tvcard/setup/skin/tests/skin_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class SkinTest : public ::testing::Test {
protected:
  // An archive with the settings lines as its Skin.ini, loaded.
  void LoadSettings(const std::string& dialogLines) {
    // A failing ASSERT_TRUE leaves only this helper, so the calling test runs on and its own
    // expectations fail as well.
    ASSERT_TRUE(skin_.LoadArchive(fixture_.Archive({{"Skin.ini", "[Dialog]\r\n" + dialogLines}})));
  }

  // Members are built in this order and destroyed in reverse: the application exists before the
  // skin and its pictures, and the skin goes before the fixture whose folder holds its settings
  // file.
  QApplication& app_ = TestApplication();
  SkinFixture fixture_;
  CSkin skin_;
};

TEST_F(SkinTest, CachesBitmapsUnderTheirExactEntryNames) {
  ASSERT_TRUE(skin_.LoadArchive(fixture_.Archive({{"dialogbackground.bmp", SolidBmp(8, 8, clRed)},
                                                  {"Button_Normal.bmp", SolidBmp(12, 6, clBlue)},
                                                  {"Broken.bmp", "not a picture"},
                                                  {"Readme.txt", "text"}})));
  EXPECT_EQ(skin_.GetBitmap("DialogBackground"), nullptr);  // the background's name counts exactly
  ASSERT_NE(skin_.GetBitmap("dialogbackground"), nullptr);
  const TBitmap* button = skin_.GetBitmap("Button_Normal");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Width(), 12);
  EXPECT_EQ(button->Height(), 6);
  // The mask drops the alpha byte. Qt keeps red in the high byte, so blue reads as 0x0000FF here.
  EXPECT_EQ(button->Image().pixel(3, 3) & 0xFFFFFF, 0x0000FFu);
  // A picture that cannot be decoded is left out by itself; it does not make the whole load fail.
  EXPECT_EQ(skin_.GetBitmap("Broken"), nullptr);
  EXPECT_EQ(skin_.GetBitmap("Readme"), nullptr);
}

// An 8-bit run-length coded picture of the given size whose data ends at once: about 1 KB that
// claims width x height pixels.
std::string RunLengthBmp(int width, int height) {
  std::string bytes;
  // Writes the low count bytes of value, lowest first, as BMP headers need: put(40, 4) gives 28 00
  // 00 00.
  auto put = [&](std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  // File header, info header and a palette of 256 entries of 4 bytes: the picture data starts at
  // byte 1078.
  const std::uint32_t offset = 14 + 40 + 1024;
  bytes += "BM";
  // The file size: everything before the data plus the two bytes of the end mark, 1080 in all.
  put(offset + 2, 4);
  put(0, 4);
  put(offset, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(8, 2);
  put(1, 4);  // run-length coded, 8 bits
  put(2, 4);
  put(0, 4);
  put(0, 4);
  put(256, 4);
  put(0, 4);
  bytes += std::string(1024, '\0');
  // The length has to be given: the text starts with a zero byte, and without the count the string
  // would be empty.
  bytes += std::string("\0\1", 2);  // end of the picture
  return bytes;
}

// Pictures that claim more pixels than one skin may hold are left out once the skin is full.
TEST_F(SkinTest, TheSkinsPicturesTogetherStayWithinTheirPixelBound) {
  CZipEntries entries = {{"Button_Normal.bmp", SolidBmp(12, 6, clBlue)}};
  // Each entry claims 3000 x 3000 = 9 million pixels, so the ten together claim 90 million from
  // roughly 10 KB of file data.
  for (int i = 0; i < 10; ++i) entries.push_back({"Huge" + std::to_string(i) + ".bmp", RunLengthBmp(3000, 3000)});
  ASSERT_TRUE(skin_.LoadArchive(fixture_.Archive(entries)));
  ASSERT_NE(skin_.GetBitmap("Button_Normal"), nullptr);
  // Counts the pictures that were kept instead of naming one, so the test does not depend on which
  // of the ten gets the room.
  int huge = 0;
  for (int i = 0; i < 10; ++i) huge += skin_.GetBitmap("Huge" + std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(huge, 1) << "one of 9 million pixels fits, a second does not";
  for (int i = 0; i < 10; ++i)
    if (const TBitmap* picture = skin_.GetBitmap("Huge" + std::to_string(i))) {
      EXPECT_EQ(picture->Width(), 3000);
    }
}

TEST_F(SkinTest, AnUnreadableArchiveKeepsTheBitmapsAndGivesDefaults) {
  ASSERT_TRUE(skin_.LoadArchive(fixture_.Archive({{"Button_Normal.bmp", SolidBmp(4, 4, clBlue)}})));
  EXPECT_FALSE(skin_.LoadArchive(fixture_.Folder() + "/missing.zip"));
  // The file begins with "PK" as a zip does but has no directory, so it exists and still cannot be
  // opened as an archive. That is a different failure from the missing file above.
  std::FILE* garbage = std::fopen((fixture_.Folder() + "/garbage.zip").c_str(), "wb");
  std::fputs("PK no archive at all", garbage);
  std::fclose(garbage);
  EXPECT_FALSE(skin_.LoadArchive(fixture_.Folder() + "/garbage.zip"));
  // Neither failed load may empty the cache that the first load filled.
  EXPECT_NE(skin_.GetBitmap("Button_Normal"), nullptr);

  // A skin that never loaded anything has no settings at all, so each getter must hand back
  // exactly the default it was given.
  CSkin without;
  EXPECT_FALSE(without.LoadArchive(fixture_.Folder() + "/missing.zip"));
  EXPECT_EQ(without.GetColor("Dialog", "ControlBackgroundColor", clWhite), clWhite);
  EXPECT_TRUE(without.GetBool("Dialog", "ResizeButtons", true));
  EXPECT_EQ(without.GetString("Dialog", "FontName", "MS Sans Serif"), "MS Sans Serif");
  EXPECT_EQ(without.GetInt("Dialog", "FontSize", 8), 8);
}

TEST_F(SkinTest, CollectsFramesByPrefixAndDigitsOnly) {
  ASSERT_TRUE(skin_.LoadArchive(fixture_.Archive({{"Button_Over.bmp", SolidBmp(2, 2, clRed)},
                                                  {"button_over250.bmp", SolidBmp(2, 2, clLime)},
                                                  {"Button_Over500.bmp", SolidBmp(2, 2, clBlue)},
                                                  {"Button_Overlay.bmp", SolidBmp(2, 2, clBlack)},
                                                  {"Button_Over5x.bmp", SolidBmp(2, 2, clBlack)},
                                                  {"Button_Over99999999999.bmp", SolidBmp(2, 2, clBlack)}})));
  // The map starts with a foreign entry to show that CollectFrames replaces the contents instead
  // of adding to them.
  CFrameMap frames{{7, nullptr}};
  // The prefix matches in any letter case, and the rest of the name must be empty or a number:
  // nothing gives frame 0, "250" gives 250. "lay" and "5x" are not numbers, and 99999999999 is
  // beyond a 32-bit int, so those three entries are skipped.
  skin_.CollectFrames("BUTTON_OVER", frames);
  ASSERT_EQ(frames.size(), 3u);
  // The map holds the same bitmap objects that GetBitmap returns, not copies, hence the comparison
  // of pointers.
  EXPECT_EQ(frames.at(0), skin_.GetBitmap("Button_Over"));
  EXPECT_EQ(frames.at(250), skin_.GetBitmap("button_over250"));
  EXPECT_EQ(frames.at(500), skin_.GetBitmap("Button_Over500"));
  // A prefix without any match must also clear the map, or the frames of the look before would
  // stay in it.
  skin_.CollectFrames("Button_Pushed", frames);
  EXPECT_TRUE(frames.empty());
}

TEST_F(SkinTest, ReadsColoursBoolsAndNumbers) {
  LoadSettings(
      "ControlBackgroundColor=0 128 255\r\nTwo=10 20\r\nWrapped=256 -1 300\r\nResizeButtons=TRUE\r\n"
      "Yes=yes\r\nOff=False\r\nFontName=Arial\r\nFontSize=12\r\nUnit=12pt\r\nWord=big\r\n");
  EXPECT_EQ(skin_.GetColor("Dialog", "ControlBackgroundColor", clWhite), JoinRGB(0, 128, 255));
  // A missing third component counts as 0; the default colour is not used for a part of the value.
  EXPECT_EQ(skin_.GetColor("Dialog", "Two", clWhite), JoinRGB(10, 20, 0));
  // Each component keeps only its low 8 bits: 256 becomes 0, -1 becomes 255 and 300 becomes 300 -
  // 256 = 44.
  EXPECT_EQ(skin_.GetColor("Dialog", "Wrapped", clWhite), JoinRGB(0, 255, 44));
  EXPECT_EQ(skin_.GetColor("Dialog", "Missing", clSilver), clSilver);
  EXPECT_TRUE(skin_.GetBool("Dialog", "ResizeButtons", false));
  // "yes" is neither true nor false to GetBool, so the default decides. Asking with both defaults
  // shows this; one question alone could pass by chance.
  EXPECT_TRUE(skin_.GetBool("Dialog", "Yes", true));
  EXPECT_FALSE(skin_.GetBool("Dialog", "Yes", false));
  EXPECT_FALSE(skin_.GetBool("Dialog", "Off", true));
  EXPECT_EQ(skin_.GetString("Dialog", "FontName", "MS Sans Serif"), "Arial");
  EXPECT_EQ(skin_.GetInt("Dialog", "FontSize", 8), 12);
  // The leading digits count and the unit after them is ignored, while a value without leading
  // digits gives the default.
  EXPECT_EQ(skin_.GetInt("Dialog", "Unit", 8), 12);
  EXPECT_EQ(skin_.GetInt("Dialog", "Word", 8), 8);
  EXPECT_EQ(skin_.GetInt("Other", "FontSize", 8), 8);  // only the section asked for counts
}

TEST_F(SkinTest, FourIntsOnlyWhenExactlyFourNumbersLead) {
  // Commas, blanks and tabs all separate numbers, also mixed as in E. C has three numbers, D
  // breaks off after two and F has five, so these are refused.
  LoadSettings("A=2,2,3,3\r\nB=2 2 3 3\r\nC=2 2 3\r\nD=2 2 x 3\r\nE=1,\t2 ,3,4\r\nF=1 2 3 4 5\r\n");
  const struct {
    const char* key;
    bool four;
  } cases[] = {{"A", true}, {"B", true}, {"C", false}, {"D", false}, {"E", true}, {"F", false}, {"Missing", false}};
  for (const auto& each : cases) {
    // The nines show whether a refused value was written in part: D could otherwise leave 2, 2, 9,
    // 9 behind.
    std::array<int, 4> values = {9, 9, 9, 9};
    EXPECT_EQ(skin_.GetFourInts("Dialog", each.key, values), each.four) << each.key;
    if (!each.four) {
      EXPECT_THAT(values, ::testing::ElementsAre(9, 9, 9, 9)) << each.key;
    }
  }
  std::array<int, 4> values{};
  ASSERT_TRUE(skin_.GetFourInts("Dialog", "A", values));
  EXPECT_THAT(values, ::testing::ElementsAre(2, 2, 3, 3));
  std::vector<int> list;
  // GetIntList has no fixed count: it keeps the numbers up to the first word, so the D that
  // GetFourInts refuses still gives two.
  EXPECT_TRUE(skin_.GetIntList("Dialog", "D", list));
  EXPECT_THAT(list, ::testing::ElementsAre(2, 2));
}

TEST_F(SkinTest, SettingsLieInAPrivateFolderAndComeBackWhenDeleted) {
  LoadSettings("FontSize=12\r\n");
  const fs::path settings = skin_.SettingsPath();
  ASSERT_TRUE(fs::is_regular_file(settings));
  // Two steps up from the file is the archive's folder: the skin makes one subfolder of its own
  // there.
  EXPECT_EQ(settings.parent_path().parent_path(), fs::path(fixture_.Folder()));
  struct stat info {};
  ASSERT_EQ(stat(settings.parent_path().c_str(), &info), 0);
  // The mask removes the file type bits. Only the owner may list, read or change the folder.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  fs::remove(settings);
  // The stored 12 differs from the default 8, so a file that was not restored would show. The
  // second round removes the folder too, which must then be made again.
  EXPECT_EQ(skin_.GetInt("Dialog", "FontSize", 8), 12);
  fs::remove_all(settings.parent_path());
  EXPECT_EQ(skin_.GetInt("Dialog", "FontSize", 8), 12);
}

TEST_F(SkinTest, TheSkinsFolderGoesWithTheSkin) {
  std::string folder;
  {
    // The inner block ends the skin's life before the last check; the path is copied out because
    // the skin cannot be asked afterwards.
    CSkin skin;
    ASSERT_TRUE(skin.LoadArchive(fixture_.Archive({{"Skin.ini", "[Dialog]\r\n"}})));
    folder = fs::path(skin.SettingsPath()).parent_path();
    // Without this check the test would also pass for a folder that never existed.
    ASSERT_TRUE(fs::is_directory(folder));
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(SkinTest, EntriesWithFolderPartsAreRefused) {
  // The archive lies one folder down, so an entry that climbs out with "../" would land inside the
  // fixture's folder, where the checks below can find it.
  fs::create_directory(fixture_.Folder() + "/skins");
  ASSERT_TRUE(skin_.LoadArchive(fixture_.Archive({{"../Button_Normal.bmp", SolidBmp(2, 2, clRed)},
                                                  {"sub/Button_Over.bmp", SolidBmp(2, 2, clRed)},
                                                  {"..\\Button_Pushed.bmp", SolidBmp(2, 2, clRed)},
                                                  {"../Skin.ini", "[Dialog]\r\nFontSize=30\r\n"},
                                                  {"Button_Default.bmp", SolidBmp(2, 2, clRed)}},
                                                 "skins/skin.zip")));
  EXPECT_EQ(skin_.GetBitmap("Button_Normal"), nullptr);
  EXPECT_EQ(skin_.GetBitmap("Button_Over"), nullptr);
  EXPECT_EQ(skin_.GetBitmap("..\\Button_Pushed"), nullptr);
  EXPECT_NE(skin_.GetBitmap("Button_Default"), nullptr);
  // Had "../Skin.ini" been taken for the settings, this would be 30.
  EXPECT_EQ(skin_.GetInt("Dialog", "FontSize", 8), 8);
  EXPECT_FALSE(fs::exists(fixture_.Folder() + "/Skin.ini"));
  // The walk covers "skins" as well: even the accepted Button_Default.bmp must leave no picture
  // file behind.
  for (const auto& entry : fs::recursive_directory_iterator(fixture_.Folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_THAT(name, ::testing::Not(::testing::HasSubstr("Button"))) << entry.path();
  }
}

TEST_F(SkinTest, TheBuiltSkinHasEveryLookAndItsSettings) {
  ASSERT_TRUE(skin_.LoadArchive(QV_SETUP_SKIN_ZIP));
  EXPECT_NE(skin_.GetBitmap("DialogBackground"), nullptr);
  // The set is a std::string so that set + look joins text; two character pointers could not be
  // added.
  for (const std::string set : {"Button_", "Large_Button_"}) {
    for (const char* look : {"Normal", "Disabled", "Pushed", "Over", "Default"}) {
      CFrameMap frames;
      skin_.CollectFrames(set + look, frames);
      EXPECT_FALSE(frames.empty()) << set << look;
    }
  }
  std::array<int, 4> insets{};
  EXPECT_TRUE(skin_.GetFourInts("Dialog", "ButtonFocusRectOffsets", insets));
  // The default is true, so false can only come from a value that is really in the built Skin.ini.
  EXPECT_FALSE(skin_.GetBool("Dialog", "ResizeButtons", true));
}

}  // namespace
}  // namespace qv
