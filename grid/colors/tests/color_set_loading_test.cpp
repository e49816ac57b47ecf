#include "grid/colors/color_set_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/settings/user.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"

namespace qv {
namespace {

// Keeps each log line with its kind, so that Logged can search for both.
class RecordingLog : public TLogSink {
public:
  void AddLine(std::uint8_t kind, const std::string& text, bool) override { lines.push_back({kind, text}); }
  std::vector<std::pair<std::uint8_t, std::string>> lines;
};

class ColorSetLoading : public ::testing::Test {
protected:
  void SetUp() override {
    // The random seed and the test's name go into the folder name, so the tests of one run do not
    // share files.
    folder_ = std::filesystem::temp_directory_path() /
              ("qv_colorsets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    SetLogFileName((folder_ / StartLogFileName).string());
    SetLogWindow(&log_);
  }
  void TearDown() override {
    // The log is detached while log_ still exists, and the log file name is cleared before its
    // folder is deleted.
    SetLogWindow(nullptr);
    SetLogFileName("");
    std::filesystem::remove_all(folder_);
  }
  void WriteFile(const std::string& bytes) { std::ofstream(folder_ / ColorSetFileName, std::ios::binary) << bytes; }
  // The lines are taken by value because the loader empties its argument; the copy is kept in
  // brandPackAfter_ for checking.
  void Load(std::vector<std::string> brandPack = {}) {
    LoadColorSetDefinitions(set_, brandPack, folder_.string(), [](std::int32_t id) {
      // Only sets 1 and 3 have a text; an empty answer leaves a set's name as it was.
      return id == FirstColorSetNameText ? "Erster Satz" : id == FirstColorSetNameText + 2 ? "Dritter" : "";
    });
    brandPackAfter_ = brandPack;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : set_.ColorSets()) names.push_back(entry.Name);
    return names;
  }
  bool Logged(std::uint8_t kind, const std::string& part) const {
    for (const auto& [k, text] : log_.lines)
      if (k == kind && text.find(part) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path folder_;
  RecordingLog log_;
  TTVBrowserDataSet set_;
  std::vector<std::string> brandPackAfter_;
};

TEST_F(ColorSetLoading, TheFileIsReadAsCodePageTextAndNamedFromTheLanguage) {
  // \xfc is "ü" in Windows-1252 and must come out as UTF-8. Set 2 has no language text, so its
  // name shows the decoding.
  WriteFile("// Farben\r\nID=1;Name=Eins;\r\n\r\nID=2;Name=Gr\xfcn;\r\nID=3;Name=Drei;\n");
  Load();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Erster Satz", "Grün", "Dritter"}));
  EXPECT_TRUE(Logged(LogPlain, "loading colorset definitions"));
}

TEST_F(ColorSetLoading, AMissingOrBadFileIsLoggedAndTheBuiltInSetTakesOver) {
  Load();
  EXPECT_TRUE(Logged(LogError, "Browser colorset definition file not found! (" + folder_.string() + "/colorsets.dat)"));
  EXPECT_EQ(Names(), std::vector<std::string>{"Himmlisch"});

  TTVBrowserDataSet empty;
  WriteFile("\r\n// nichts\r\n");
  std::vector<std::string> noPack;
  // The empty function stands for no language texts and skips the renaming.
  LoadColorSetDefinitions(empty, noPack, folder_.string(), {});
  ASSERT_EQ(empty.ColorSets().size(), 1u);
  EXPECT_EQ(empty.GetActiveColorSetId(), 7);

  TTVBrowserDataSet partly;
  // "nix" is no colour, so the second line throws and the third is not reached.
  WriteFile("ID=1;Name=Eins;\nID=2;Txt=nix;\nID=3;Name=Drei;\n");
  std::vector<std::string> none;
  LoadColorSetDefinitions(partly, none, folder_.string(), {});
  ASSERT_EQ(partly.ColorSets().size(), 1u);  // what came before the bad line stays, no built-in set
  EXPECT_EQ(partly.ColorSets()[0].Name, "Eins");
}

TEST_F(ColorSetLoading, BrandPackLinesReplaceTheFileAndABadOneIsLoggedAndPassedOver) {
  WriteFile("ID=1;Name=Aus der Datei;\n");
  Load({"ID=4;Name=Marke;", "ID=5;GroundAll=kaputt;", "ID=6;Name=Sechs;"});
  EXPECT_EQ(Names(), (std::vector<std::string>{"Marke", "Sechs"}));  // not renamed from the language
  EXPECT_TRUE(brandPackAfter_.empty());
  EXPECT_TRUE(Logged(LogError, "ID=5;GroundAll=kaputt;"));
  EXPECT_FALSE(Logged(LogPlain, "loading colorset definitions"));
}

TEST_F(ColorSetLoading, TheUsersChoicesGoIntoTheDataSet) {
  // The last line loaded becomes the active set, so choosing ID 1 below is a real change from 2.
  set_.LoadColorSets({"ID=1;Name=Eins;", "ID=2;Name=Zwei;"});
  TUser user;
  user.ColorSetId = 1;
  user.DisplayOption = true;
  user.SoftMotion = true;
  TakeUserGridSettings(set_, user, "hh:nn 'Uhr'");
  EXPECT_EQ(set_.GetActiveColorSetId(), 1);
  EXPECT_TRUE(set_.DisplayOption);
  EXPECT_TRUE(set_.SoftMotion());
  EXPECT_EQ(set_.TimeFormat, "hh:nn 'Uhr'");
}

}  // namespace
}  // namespace qv
