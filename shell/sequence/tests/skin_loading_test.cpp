/*
 * Checks how a skin is found, loaded and replaced when it fails: the search fills SkinFileList,
 * TrySkinFile loads one file or returns an error code, and LoadSkinWithFallback goes from the
 * requested skin to the default and on through the list. The fixture builds just the services this
 * needs, without the start sequence. Tests put their skin files in place before calling
 * SearchSkinFiles.
 */
#include "shell/sequence/skin_loading.h"

#include <gtest/gtest.h>

#include "foundation/support/error_codes.h"
#include "platform/gui/gui_test_harness.h"
#include "shell/sequence/tests/start_profile.h"
#include "ui/skinfile/skin_file_writer.h"

namespace qv {
namespace {

using TLines = std::vector<std::string>;

class SkinLoadingTest : public ::testing::Test {
protected:
  // GlobalModifier can be used in this body because the profile, a member, is built first and sets
  // it.
  SkinLoadingTest() {
    TestApplication();
    profile.PrepareFolders();
    GlobalSkin = std::make_unique<TSkinNew>();
    GlobalSettings = std::make_unique<TUser>();
    GlobalLanguage = std::make_unique<TLanguage>();
    BindLanguageToEdition(*GlobalLanguage, *GlobalModifier);
    GlobalLanguage->LangFolder = profile.Program();
    GlobalLanguage->ScanLanguageFiles();
    GlobalLanguage->ChooseLanguage();
    GlobalLanguage->ActivateLanguage();
    // Error lines in the log take their words from GlobalLanguage through this hook, so the
    // destructor removes it before freeing the language.
    SetErrorTextHook([](std::int32_t Code) { return GlobalLanguage->GetText(Code); });
  }
  ~SkinLoadingTest() override {
    SetErrorTextHook(nullptr);
    GlobalSkin.reset();
    GlobalSettings.reset();
    GlobalLanguage.reset();
    SkinFileList.reset();
  }

  // A RequiredVersion of 99.0 gets the file refused for its version, 0 does not; EditionId 0 makes
  // the skin neutral.
  void WriteSkin(const std::string& Name, double RequiredVersion, std::uint16_t EditionId,
                 const std::string& Settings = ".ColFace=$00FFFFFF\n") {
    TSkinFileHeader header;
    header.RequiredVersion = RequiredVersion;
    header.EditionId = EditionId;
    header.SkinName = Name;
    const std::vector<std::uint8_t> bytes = WriteSkinFile(header, Settings, {});
    // Binary mode keeps the bytes free of line-end translation, and the temporary stream closes
    // the file at the end of the statement, before a search can read it.
    std::ofstream(profile.Program() + "/" + Name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  TStartProfile profile;
};

TEST_F(SkinLoadingTest, FallsBackToTheDefaultSkinThenToTheFirstLoadableFile) {
  ASSERT_EQ(GlobalPaths.SkinFolder, profile.Program());
  // Takes the default name away and puts the one loadable skin last in the sorted list.
  std::filesystem::rename(profile.Program() + "/standard.qvrskin", profile.Program() + "/zz.qvrskin");
  TProfileEnvironment::WriteFile(profile.Program() + "/aa.QVRskin", "no skin");
  WriteSkin("mm.qvrskin", 99.0, 0);
  SearchSkinFiles();
  ASSERT_EQ(*SkinFileList, (TLines{"aa.QVRskin", "mm.qvrskin", "zz.qvrskin"}));

  // The missing file, the absent standard.qvrskin and the unreadable aa.QVRskin give three equal
  // errors, mm.qvrskin fails on its version, and zz.qvrskin loads: four error lines in all.
  ASSERT_TRUE(LoadSkinWithFallback("missing.qvrskin", false));
  EXPECT_EQ(std::filesystem::path(GlobalSkin->FileName).filename(), "zz.qvrskin");
  EXPECT_EQ(profile.LogLines("loading skinsource"),
            (TLines{"loading skinsource", "error: 282000003 = Der Skin konnte nicht geladen werden.",
                    "error: 282000003 = Der Skin konnte nicht geladen werden.",
                    "error: 282000003 = Der Skin konnte nicht geladen werden.",
                    "error: 282000001 = Dieser Skin unterstützt die Programmversion von Quorvane nicht.  ...done"}));
}

TEST_F(SkinLoadingTest, ANeutralSkinFitsOnlyEditionsThatAcceptThem) {
  WriteSkin("neutral.qvrskin", 0, 0);
  WriteSkin("edition2.qvrskin", 0, 2);
  SearchSkinFiles();
  EXPECT_EQ(TrySkinFile("neutral.qvrskin"), 0);
  EXPECT_EQ(TrySkinFile("edition2.qvrskin"), ErrSkinEdition);
  // The neutral skin had loaded just before, so a refused file also clears the skin that was
  // there.
  EXPECT_TRUE(GlobalSkin->FileName.empty());
  GlobalModifier->EditionNumber = 2;
  EXPECT_EQ(TrySkinFile("edition2.qvrskin"), 0);
  EXPECT_EQ(TrySkinFile("neutral.qvrskin"), 0);
  GlobalModifier->AcceptNeutralSkins = 0;
  EXPECT_EQ(TrySkinFile("neutral.qvrskin"), ErrSkinEdition);
}

// Only the skin asked for by name brings its colour set, and only when asked to; no skin chosen
// yet goes straight to the default skin.
TEST_F(SkinLoadingTest, TheRequestedSkinAppliesTheColourSetItRecommends) {
  BrowserDataSet = std::make_unique<TTVBrowserDataSet>();
  for (std::uint8_t id : {3, 7}) BrowserDataSet->ParseColorSet("ID=" + std::to_string(id) + "; Name=x;");
  // 259 does not fit into a byte: 259 - 256 = 3, so the skin ends up recommending set 3.
  WriteSkin("tinted.qvrskin", 0, 0, ".ColSetRecommended=259;\n");
  // The default skin now recommends set 3 too, so a fallback that applied it would turn the 7 into
  // 3.
  std::filesystem::copy_file(profile.Program() + "/tinted.qvrskin", profile.Program() + "/standard.qvrskin",
                             std::filesystem::copy_options::overwrite_existing);
  SearchSkinFiles();
  GlobalSettings->ColorSetId = 7;
  ASSERT_TRUE(LoadSkinWithFallback("tinted.qvrskin", false));
  EXPECT_EQ(GlobalSettings->ColorSetId, 7);
  ASSERT_TRUE(LoadSkinWithFallback("", true));
  EXPECT_EQ(GlobalSettings->ColorSetId, 7) << "loaded as the fallback";
  // Two loads without an error leave just their two opening lines.
  EXPECT_EQ(profile.LogLines("loading skinsource").size(), 2u) << "nothing failed";
  ASSERT_TRUE(LoadSkinWithFallback("tinted.qvrskin", true));
  EXPECT_EQ(GlobalSettings->ColorSetId, 3);
  EXPECT_EQ(BrowserDataSet->GetActiveColorSetId(), 3);
  // The fixture's destructor does not free this one.
  BrowserDataSet.reset();
}

TEST_F(SkinLoadingTest, NoSkinFilesIsAnErrorOfItsOwn) {
  std::filesystem::remove(profile.Program() + "/standard.qvrskin");
  SearchSkinFiles();
  EXPECT_FALSE(LoadSkinWithFallback("standard.qvrskin", false));
  // LogLines reads to the end of the log, so the single entry also shows that nothing follows the
  // error.
  EXPECT_EQ(profile.LogLines("error: no skinfiles"), TLines{"error: no skinfiles found, reinstall!"});
}

}  // namespace
}  // namespace qv
