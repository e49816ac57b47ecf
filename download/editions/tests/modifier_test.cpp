/*
 * Checks the edition object: pictures read from the edition module, the values of the two
 * editions, the provider logo and the link to the language table. The picture tests set
 * ModuleFileName before the first LoadImage, because the module is opened on that request and then
 * kept. They use ready-made modules as well as small ones written by WriteResourceModuleFile.
 */
#include "download/editions/modifier.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "download/editions/modifier_std.h"
#include "download/editions/modifier_tellmar.h"
#include "download/editions/tests/resource_module_file.h"
#include "foundation/support/language.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

// A picture that is already there, so that a request that must leave it alone shows it did.
TExtPicture PresetPicture() {
  TExtPicture picture;
  const auto logo = TModifier::GetProviderLogo("Klavo");
  picture.Assign(*logo);
  return picture;
}

// The second module is one whose code must not run, so finding the same pictures in it shows that
// LoadImage reads modules as data.
TEST(ModifierLoadImage, FindsEachNameInAnyLetterCaseAlsoInAModuleThatMustNotRun) {
  for (const char* module : {QV_STRUCT_KV_PATH, QV_ABORTING_MODULE_PATH}) {
    TModifierStd edition;
    edition.ModuleFileName = module;
    for (const char* name : {"IMG_STARTWIN", "img_StartWin", "iMG_sTARTwIN"}) {
      TExtPicture picture;
      edition.LoadImage(&picture, name);
      // The kind is asserted first, so that a picture that was not found stops the test before its
      // pixels are read.
      ASSERT_EQ(picture.GetGraphicKind(), TPictureKind::Jpeg) << module << " " << name;
      EXPECT_EQ(picture.Pixels().Width(), 470);
      EXPECT_EQ(picture.Pixels().Height(), 216);
    }
    TExtPicture logo;
    // JPEG, PNG and icon resources must all be found by name alone, without the caller giving the
    // kind.
    edition.LoadImage(&logo, "img_Logo_OnBright");
    ASSERT_EQ(logo.GetGraphicKind(), TPictureKind::Png);
    EXPECT_EQ(logo.Pixels().Width(), 106);
    EXPECT_EQ(logo.Pixels().Height(), 32);
    TExtPicture icon;
    edition.LoadImage(&icon, "icon_taskbar_off");
    EXPECT_EQ(icon.GetGraphicKind(), TPictureKind::Icon);
  }
}

// A request that finds nothing must leave the target alone, whether the module lacks the name,
// holds its resources under numbers or does not exist.
TEST(ModifierLoadImage, NumberedIdsUnknownNamesAndAMissingModuleLeaveThePicture) {
  TempFolder folder;
  const std::string module = folder.Path() + "/numbered.so";
  // Real PNG bytes are borrowed from the edition module, so a resource matched by mistake would
  // load and change the preset picture.
  const std::vector<std::uint8_t> png = [] {
    TModifierStd edition;
    edition.ModuleFileName = QV_STRUCT_KV_PATH;
    TExtPicture picture;
    edition.LoadImage(&picture, "IMG_AFFILIATE");
    return picture.Data();
  }();
  // One entry has a numbered type and a numbered id, the other a named type and a numbered id;
  // neither may be reached by a text name.
  WriteResourceModuleFile(module, {{TResourceId::Numbered(3), TResourceId::Numbered(1), 1031, png},
                                   {TResourceId::Named("PNG"), TResourceId::Numbered(2), 1031, png}});
  TModifierStd edition;
  for (const std::string& path : {module, folder.Path() + "/missing.so"}) {
    // Without this the second round would still use the module loaded in the first, and the
    // missing path would go untested.
    edition.FreeModule();
    edition.ModuleFileName = path;
    // Both the bare number and the form with "#" are tried, since neither may be taken as a
    // resource number.
    for (const char* name : {"1", "#1", "2", "#2", "IMG_STARTWIN"}) {
      TExtPicture picture = PresetPicture();
      edition.LoadImage(&picture, name);
      EXPECT_EQ(picture.Data(), PresetPicture().Data()) << path << " " << name;
    }
  }
  edition.LoadImage(nullptr, "IMG_STARTWIN");  // no picture, nothing to do
}

// Here both names exist in the module, so the old picture must be cleared, unlike with an unknown
// name. One resource has a picture type but unreadable bytes, the other a type that is no picture.
TEST(ModifierLoadImage, DamagedPicturesAndOtherTypesGiveAnEmptyPicture) {
  TempFolder folder;
  const std::string module = folder.Path() + "/damaged.so";
  WriteResourceModuleFile(module, {{TResourceId::Named("png"), TResourceId::Named("IMG_BROKEN"), 1031, {1, 2, 3}},
                                   {TResourceId::Named("RCDATA"), TResourceId::Named("IMG_DATA"), 1031, {1, 2, 3}}});
  TModifierStd edition;
  edition.ModuleFileName = module;
  for (const char* name : {"img_broken", "img_data"}) {
    // Starting from a filled picture shows that the request emptied it.
    TExtPicture picture = PresetPicture();
    edition.LoadImage(&picture, name);
    EXPECT_FALSE(picture.HasGraphic()) << name;
  }
}

TEST(ModifierLoadImage, TheModuleStaysLoadedUntilFreed) {
  TempFolder folder;
  const std::string copy = folder.Path() + "/Struct_KV.so";
  // A copy is used because the test deletes the file later.
  std::filesystem::copy_file(QV_STRUCT_KV_PATH, copy);
  TModifierStd edition;
  edition.ModuleFileName = copy;
  TExtPicture picture;
  edition.LoadImage(&picture, "img_Quorvane");
  ASSERT_NE(edition.ModuleHandle, nullptr);
  // With the file gone, the second request can succeed only through the module already loaded.
  std::filesystem::remove(copy);
  TExtPicture again;
  edition.LoadImage(&again, "img_Quorvane");
  EXPECT_EQ(again.Data(), picture.Data());
  // Dropping the handle makes the next request go back to the path, where there is no file any
  // more.
  edition.FreeModule();
  TExtPicture gone;
  edition.LoadImage(&gone, "img_Quorvane");
  EXPECT_FALSE(gone.HasGraphic());
}

TEST(Modifier, EditionsDifferWhereTheirTablesSay) {
  TModifierStd standard;
  TModifierTellmar tellmar;
  EXPECT_EQ(standard.EditionNumber, 0);
  EXPECT_EQ(tellmar.EditionNumber, 2);
  // The casts give both pointers the same type, which the braced list needs to deduce its element
  // type.
  for (const TModifier* edition : {static_cast<const TModifier*>(&standard), static_cast<const TModifier*>(&tellmar)}) {
    EXPECT_EQ(edition->ProductTitle, "Quorvane");
    EXPECT_EQ(edition->ProductName, "Quorvane");
    EXPECT_EQ(edition->ModuleFileName, "Struct_KV.dll");
    EXPECT_EQ(edition->BrandPackNumber, 2);
    EXPECT_EQ(edition->BrandPackPassword, "zorbaketlinwhexu");
    EXPECT_EQ(edition->DefaultSkin, "standard.qvrskin");
    EXPECT_EQ(edition->DefaultColorSet, 7);
    EXPECT_EQ(edition->BannerBoxColor, clNone);
    EXPECT_EQ(edition->WebAddress, DefaultWebAddress);
    // Index 0 is the one index with a file; index 1 below stands for the others and gives an empty
    // name.
    const TIndexFileSetting first = edition->GetIndexFile(0);
    EXPECT_EQ(first.FileName, "dir_410.dat");
    EXPECT_EQ(first.Key, DefaultIndexKey);
    EXPECT_EQ(edition->GetIndexFile(1).FileName, "");
    // The base filters return their argument, so one is checked with true and the other with
    // false.
    EXPECT_TRUE(edition->FilterFlag1(true));
    EXPECT_FALSE(edition->FilterFlag2(false));
  }
  EXPECT_EQ(standard.EditionName, "standard");
  EXPECT_EQ(tellmar.EditionName, "Tellmar");
  EXPECT_EQ(standard.MaxKeepDays, 14);
  // The media-centre edition does not set this value and so keeps the default of 45.
  EXPECT_EQ(tellmar.MaxKeepDays, 45);
  EXPECT_EQ(standard.ForcedLanguage, 0);
  EXPECT_EQ(tellmar.ForcedLanguage, 7);
  EXPECT_EQ(tellmar.DefaultRecorderId, 7);
  EXPECT_EQ(standard.FeatureBanners, 1);
  EXPECT_EQ(tellmar.FeatureBanners, 0);
  EXPECT_EQ(standard.FeatureMainFrame, 0);
  EXPECT_EQ(tellmar.FeatureMainFrame, 1);
  // These three switches are not touched by the media-centre constructor and must show the
  // defaults.
  EXPECT_EQ(tellmar.FeatureSigning, 0);
  EXPECT_EQ(tellmar.HeadEndSelection, 0);
  EXPECT_EQ(tellmar.OptPageReminders, 1);
}

TEST(Modifier, ProviderLogoForTheDataProviderOnly) {
  // Covers both accepted spellings and mixed letter case.
  for (const char* name : {"Klavo", "KLAVO", "klaveo"}) {
    const auto logo = TModifier::GetProviderLogo(name);
    ASSERT_NE(logo, nullptr) << name;
    EXPECT_EQ(logo->Pixels().Width(), 20);
    EXPECT_EQ(logo->Pixels().Height(), 20);
  }
  EXPECT_EQ(TModifier::GetProviderLogo("BXQ"), nullptr);
  TModifierStd edition;
  // A new edition already has a working logo hook, without the start sequence setting one.
  EXPECT_NE(edition.OnGetProviderLogo("klavo"), nullptr);
}

TEST(Modifier, LanguageAsksTheEditionForTitleAndForcedLanguage) {
  // Declared before the language table and so destroyed after it, as the table goes on asking the
  // edition once bound.
  TModifierTellmar edition;
  TLanguage language;
  BindLanguageToEdition(language, edition);
  EXPECT_EQ(language.ProductTitle(), "Quorvane");
  EXPECT_EQ(language.ForcedLanguageId(), 7);
  // A title changed after binding must show at once, which proves that the table asks the edition
  // on each call and holds no copy.
  edition.ProductTitle = "Quorvane MC";
  EXPECT_EQ(language.ProductTitle(), "Quorvane MC");
}

}  // namespace
}  // namespace qv
