/*
 * Runs TSkinData against skin files written to a temporary folder and against settings text set
 * directly. The fixture builds files in two ways: complete skins made from images and text, and
 * hand-made record sequences for odd lengths and damage. Tests then select and load a file, or
 * parse text without one, and look at the header fields, settings, images and entries. Further
 * tests cover freeing and reloading, version checks, change messages to windows and the error
 * texts.
 */
#include "ui/skinfile/skin_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/codecs/compressor.h"
#include "foundation/graphics/picture_stream.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/language.h"
#include "platform/core/program_messages.h"
#include "platform/core/tests/temp_folder.h"
#include "ui/skinfile/skin_file_format.h"
#include "ui/skinfile/tests/skin_files.h"

namespace qv {
namespace {

using test::TBytes;
using test::TRecords;

// One skin_ serves all loads of a test, so a later load also shows that values of the earlier one
// do not linger. folder_ is declared before skin_ and therefore outlives it.
class SkinData : public ::testing::Test {
protected:
  // The skin of bytes, selected and loaded.
  bool Load(const TBytes& bytes, bool headerOnly = false) {
    // A fresh name for each call is needed because SelectSkinFile returns false when the same file
    // is selected again, which would fail the check below.
    const std::string path = folder_.Path() + "/skin" + std::to_string(++count_) + ".qvrskin";
    test::WriteBytes(path, bytes);
    EXPECT_TRUE(skin_.SelectSkinFile(path));
    return skin_.LoadSkin(headerOnly);
  }
  // A skin of the settings text with one 30 x 10 glyph strip "btn.png", made as the tool does.
  TBytes Made(const std::string& settings, const TSkinFileHeader& header = {}) {
    // Shares the counter with Load, so a test can make several skins without their folders
    // colliding.
    const std::string images = folder_.Path() + "/images" + std::to_string(++count_);
    std::filesystem::create_directory(images);
    return test::MakeSkin(images, {{"btn.png", test::Plain(30, 10)}}, settings, header);
  }
  // A file of the given content records, packed like the tool packs them.
  static TBytes WithContent(const TRecords& content, TRecords header = {}) {
    // PackStream works in place: packed holds the plain records before the call and the packed
    // ones after it. The format byte is not added here, so callers put it into header.
    TBytes packed = content.Bytes();
    TCompressor().PackStream(packed, TCompressor::ModePlain);
    return header.Add(SkinRecContent, packed).Bytes();
  }

  TempFolder folder_;
  TSkinData skin_;
  int count_ = 0;
};

TEST_F(SkinData, AMadeSkinGivesItsHeaderSettingsImagesAndEntries) {
  TExtPicture preview;
  ASSERT_TRUE(preview.LoadFromData(TPictureKind::Png, EncodePng(test::Plain(4, 3))));
  TSkinFileHeader header;
  header.RequiredVersion = 3.1;
  header.SkinDate = 46000.5;
  header.SkinName = "Standard";
  header.SkinAuthor = "Jörg";
  header.Note = "Nur für Tests";
  header.EditionId = 2;
  // The header only points to the picture, so preview has to live until the skin has been made.
  header.Preview = &preview;
  // Mixes the accepted spellings on purpose: values with and without a semicolon, blanks around
  // "=", an unknown key, several items on one line and both kinds of line end.
  const std::string settings =
      ".ColFace=$00C0C0C0;\n"
      ".ShadowsIntensity = 40\n"
      ".ShadowsMultiplier=1.5\n"
      ".UnknownKey=7\n"
      "[btnDefaultStandard=TSpeedButton97]\n"
      "glyphImg=BTN.PNG;w=20;h=18\n"
      "[FrameTop=TFrame]\r\n"
      "glyphImg=btn.png;\r\n";
  ASSERT_TRUE(Load(Made(settings, header)));
  EXPECT_DOUBLE_EQ(skin_.RequiredVersion, 3.1);
  EXPECT_DOUBLE_EQ(skin_.SkinDate, 46000.5);
  EXPECT_EQ(skin_.SkinName, "Standard");
  EXPECT_EQ(skin_.SkinAuthor, "Jörg");
  EXPECT_EQ(skin_.Note, "Nur für Tests");
  EXPECT_EQ(skin_.EditionId, 2);
  ASSERT_NE(skin_.Preview, nullptr);
  EXPECT_EQ(skin_.Preview->Pixels().Width(), 4);
  EXPECT_FALSE(skin_.LoadPending);

  EXPECT_EQ(skin_.ColFace, 0xC0C0C0);
  EXPECT_EQ(skin_.ShadowsIntensity, 40);
  EXPECT_DOUBLE_EQ(skin_.ShadowsMultiplier, 1.5);
  EXPECT_EQ(skin_.ColWindows, clBtnFace) << "a key the text does not name keeps its default";
  ASSERT_EQ(skin_.Images.size(), 1u);
  // The image keeps the spelling of its file, although the entry asks for it in capitals.
  EXPECT_EQ(skin_.Images[0]->Name, "btn.png");

  const TSkinObj* button = skin_.FindSkinObj("btnDefaultStandard");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsFrame);
  EXPECT_EQ(button->Width, 20);
  EXPECT_EQ(button->Height, 1) << "the last item without \";\" loses its last character";
  ASSERT_NE(button->Glyph, nullptr) << "image names compare without case";
  EXPECT_TRUE(skin_.FindSkinObj("frametop")->IsFrame);

  // Starts out empty, so the picture found afterwards must have been created by GetEntryPicture
  // from the glyph of the entry.
  std::unique_ptr<TExtPicture> picture;
  skin_.GetEntryPicture(picture, "FrameTop");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->FileName, "btn.png");
  EXPECT_EQ(picture->Pixels().Width(), 30);
}

TEST_F(SkinData, SettingsLines) {
  // Blanks, letter case and repeated semicolons do not matter. The lines expected to give
  // clBtnFace must leave the default alone without raising: one with "//" behind the value, one
  // without the leading dot and one without "=".
  struct TCase {
    const char* line;
    TColor colFace;
  } cases[] = {
      {".ColFace=$00C0C0C0;", 0xC0C0C0},
      {"  .colface = clRed ;;", clRed},
      {".ColFace=clRed // red", clBtnFace},
      {"ColFace=clRed", clBtnFace},
      {".ColFace", clBtnFace},
  };
  for (const TCase& c : cases) {
    // Restores the defaults, so a colour set by one case cannot pass for the result of the next.
    skin_.Clear();
    skin_.SettingsText = {c.line};
    skin_.ParseSettingsText();
    EXPECT_EQ(skin_.ColFace, c.colFace) << c.line;
  }
  skin_.SettingsText = {".ColFace=reddish"};
  // Parsing directly lets the exception out, while the load below reports the same sort of mistake
  // by returning false.
  EXPECT_THROW(skin_.ParseSettingsText(), std::invalid_argument);
  EXPECT_FALSE(Load(Made(".ShadowsSize=four"))) << "a value that does not convert fails the load";
}

TEST_F(SkinData, EntryItemsAndTheirClamps) {
  // The first entry collects values outside their ranges: bevel 9 ends as 2, glLayout -1 as 0 and
  // FontBold 5 as 1. glStretch=2 is false because only 1 counts as true. Items without "=" and
  // unknown keys are passed over.
  skin_.SettingsText = {
      "w=5;",  // no entry yet: ignored
      "[ a = tframe ]",
      "glNum=3; glSpacing=2; Color=clRed; bevel=9; glLayout=-1; glStretch=2; OffsetDown=1;",
      "FontBold=5; FontItalic=0; fontname=Arial; FontColPress=$FF; nonsense; Unknown=1;x",
      "[b]",
      "[a=TSpeedButton97]",
  };
  skin_.ParseSettingsText();
  ASSERT_EQ(skin_.Entries.size(), 3u);
  const TSkinObj& a = *skin_.Entries[0];
  EXPECT_EQ(a.Name, "a");
  EXPECT_TRUE(a.IsFrame);
  // Still the default, which shows that the "w=5" ahead of the first section was not kept for the
  // entry that followed.
  EXPECT_EQ(a.Width, 0);
  EXPECT_EQ(a.GlyphCount, 3);
  EXPECT_EQ(a.GlyphSpacing, 2);
  EXPECT_EQ(a.Color, clRed);
  EXPECT_EQ(a.Bevel, 2);
  EXPECT_EQ(a.GlyphLayout, 0);
  EXPECT_FALSE(a.GlyphStretch);
  EXPECT_TRUE(a.OffsetDown);
  EXPECT_EQ(a.FontBold, 1);
  EXPECT_EQ(a.FontItalic, 0);
  EXPECT_EQ(a.FontName, "Arial");
  EXPECT_EQ(a.FontColorPressed, 0xFF);
  EXPECT_EQ(skin_.Entries[1]->Name, "b");
  // The third section has the same name but another class. Both entries stay in the list, and the
  // search, which ignores letter case, stops at the earlier one.
  EXPECT_EQ(skin_.FindSkinObj("A"), &a) << "a duplicate name is added again; lookups find the first";
}

TEST_F(SkinData, FindsTheFirstNameTheSkinDefines) {
  // Defined in the opposite order to the first search below, which proves that the order of the
  // names asked for decides and not the order in the skin.
  skin_.SettingsText = {"[btnWinMaximize]", "[btnWinNormalize]"};
  skin_.ParseSettingsText();
  EXPECT_EQ(skin_.FindSkinObj("btnWinNormalize;btnWinMaximize")->Name, "btnWinNormalize");
  EXPECT_EQ(skin_.FindSkinObj("btnMissing;btnWinMaximize")->Name, "btnWinMaximize");
  EXPECT_EQ(skin_.FindSkinObj("btnMissing;btnOther"), nullptr);

  std::unique_ptr<TExtPicture> picture = std::make_unique<TExtPicture>();
  // Keeps the address, so the check can tell an untouched picture from one replaced by another.
  TExtPicture* kept = picture.get();
  skin_.GetEntryPicture(picture, "btnMissing");
  EXPECT_EQ(picture.get(), kept) << "no entry: the picture stays";
  skin_.GetEntryPicture(picture, "btnWinMaximize");
  EXPECT_EQ(picture, nullptr) << "an entry without glyph frees the picture";
}

TEST_F(SkinData, HeaderEdgeCases) {
  // Format byte 2: nothing is read and the note stays empty.
  EXPECT_FALSE(Load(TRecords().Byte(2).Text(SkinRecName, "X").Bytes()));
  // The file does contain a name record, so an empty name shows that reading stopped at the format
  // byte.
  EXPECT_EQ(skin_.SkinName, "");
  EXPECT_EQ(skin_.Note, "");

  // A name record of length 0 reads nothing; the next byte is the next record's type.
  ASSERT_TRUE(Load(TRecords().Byte(1).Add(SkinRecName, {}, 0).Text(SkinRecAuthor, "Anna").Bytes(), true));
  EXPECT_EQ(skin_.SkinAuthor, "Anna");

  // A length as large as the file is ignored; the next record starts right after it.
  ASSERT_TRUE(Load(TRecords().Byte(1).Add(SkinRecName, {}, 1000).Text(SkinRecAuthor, "Bea").Bytes(), true));
  EXPECT_EQ(skin_.SkinAuthor, "Bea");

  // Fields never take more than their size, nor fill more than the payload gives.
  ASSERT_TRUE(Load(TRecords()
                       .Byte(1)
                       .Add(SkinRecEditionId, {7})
                       .Add(SkinRecRequiredVersion, {0, 0, 0, 0, 0, 0, 0x08, 0x40, 9, 9, 9, 9})
                       .Text(SkinRecName, "Z")
                       .Bytes(),
                   true));
  // The payload is a single byte; the rest of the field must be zero for the value to come out as
  // 7.
  EXPECT_EQ(skin_.EditionId, 7);
  // The first eight bytes are the little-endian double 3.0. The four bytes behind them have to be
  // skipped as well, or the name record that follows would be read from the wrong place.
  EXPECT_DOUBLE_EQ(skin_.RequiredVersion, 3.0);
  EXPECT_EQ(skin_.SkinName, "Z") << "the record after an over-long one";

  // A file that ends inside a record.
  EXPECT_FALSE(Load(TBytes{1, SkinRecName, 10, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
  // Here the length itself is cut off after one of its four bytes; the file above has a whole
  // length of 10 but only eight bytes behind it. The empty file below lacks even the format byte.
  EXPECT_FALSE(Load(TBytes{1, SkinRecName, 1}));
  EXPECT_FALSE(Load({}));
}

// With headerOnly the content is passed over rather than ending the read, so records behind it
// still count. The entry turns up only after the full load, which uses the file already selected.
TEST_F(SkinData, HeaderOnlyStillReadsAPreviewAfterTheContent) {
  TMemoryStream preview;
  TExtPicture picture;
  ASSERT_TRUE(picture.LoadFromData(TPictureKind::Png, EncodePng(test::Plain(2, 2))));
  WritePictureStream(&preview, &picture);
  TRecords header;
  header.Byte(1);
  const TBytes file = WithContent(TRecords().Text(SkinRecSettingsText, "[entry]"), header);
  // The preview is appended by hand because WithContent puts the content record last.
  TBytes withPreview = file;
  const TBytes previewRecord = TRecords().Add(SkinRecPreview, preview.Bytes()).Bytes();
  withPreview.insert(withPreview.end(), previewRecord.begin(), previewRecord.end());

  ASSERT_TRUE(Load(withPreview, true));
  ASSERT_NE(skin_.Preview, nullptr);
  EXPECT_EQ(skin_.Preview->Pixels().Width(), 2);
  // Stays true after a header-only load, telling that images and entries are still to be read.
  EXPECT_TRUE(skin_.LoadPending);
  EXPECT_TRUE(skin_.Entries.empty());
  ASSERT_TRUE(skin_.LoadSkin(false));
  EXPECT_FALSE(skin_.LoadPending);
  EXPECT_NE(skin_.FindSkinObj("entry"), nullptr);
}

TEST_F(SkinData, ContentAndImageRecordsRunningPastTheirEndFailTheLoad) {
  // The text record claims 50 bytes and has three.
  const TBytes pastContent = WithContent(TRecords().Add(SkinRecSettingsText, {'[', 'a', ']'}, 50), TRecords().Byte(1));
  EXPECT_FALSE(Load(pastContent));
  // The damage sits one level deeper: the image record is whole, but the name record inside it
  // claims 30 bytes and has one. This is the case in which TSkinResource::LoadFromRecords raises
  // EReadError, and the load must turn it into false.
  const TBytes pastImage = WithContent(TRecords().Add(SkinRecImage, TRecords().Add(SkinRecImageName, {'n'}, 30).Bytes()),
                                       TRecords().Byte(1));
  EXPECT_FALSE(Load(pastImage));
  // The record's length of 8 matches the eight bytes behind it, so the record itself is complete
  // and the failure has to come from unpacking them.
  TBytes damaged = {1, SkinRecContent, 8, 0, 0, 0, 0xB0, 'Q', 'V', 'r', 1, 0, 0, 9};
  EXPECT_FALSE(Load(damaged)) << "a damaged container";
}

TEST_F(SkinData, ASkinFileThatCannotBeReadGivesFalse) {
  const std::string path = folder_.Path() + "/folder.qvrskin";
  // A folder under the skin's name exists, so it can be selected, but it cannot be read as a file.
  // That separates a failing load from a failing selection.
  std::filesystem::create_directory(path);
  ASSERT_TRUE(skin_.SelectSkinFile(path));
  EXPECT_FALSE(skin_.LoadSkin(false));
  EXPECT_FALSE(skin_.SelectSkinFile(path)) << "the same file again";
  EXPECT_FALSE(skin_.SelectSkinFile(folder_.Path() + "/missing.qvrskin"));
  // A refused selection keeps the file chosen before.
  EXPECT_EQ(skin_.FileName, path);
}

TEST_F(SkinData, FreeThenReload) {
  ASSERT_TRUE(Load(Made(".ColFace=clRed\n[btn]\nglyphImg=btn.png;")));
  const std::string file = skin_.FileName;
  // Differs from both the default and the file's clRed, so the checks below can tell settings that
  // were kept from settings that were reset or loaded again.
  skin_.ColFace = clLime;  // as a previous load could have left it
  skin_.FreeSkinData();
  EXPECT_TRUE(skin_.LoadPending);
  EXPECT_TRUE(skin_.Images.empty());
  EXPECT_TRUE(skin_.Entries.empty());
  EXPECT_TRUE(skin_.SettingsText.empty());
  EXPECT_EQ(skin_.FileName, file);
  EXPECT_EQ(skin_.ColFace, clLime) << "settings stay";
  // No new selection is needed, because FreeSkinData keeps the file name.
  ASSERT_TRUE(skin_.LoadSkin(false));
  EXPECT_EQ(skin_.ColFace, clRed);
  EXPECT_EQ(skin_.Images.size(), 1u);
  ASSERT_NE(skin_.FindSkinObj("btn"), nullptr);
  EXPECT_NE(skin_.FindSkinObj("btn")->Glyph, nullptr);
  // Loads again without freeing first; images that were added to the old ones would make two.
  ASSERT_TRUE(skin_.LoadSkin(false));
  EXPECT_EQ(skin_.Images.size(), 1u) << "a second load replaces the images";

  // Unlike FreeSkinData, Clear also forgets the file and restores the default settings, so the
  // load at the end has nothing to open.
  skin_.Clear();
  EXPECT_EQ(skin_.FileName, "");
  EXPECT_EQ(skin_.ColFace, clBtnFace);
  EXPECT_FALSE(skin_.LoadSkin(false)) << "no file selected";
}

// The required version is a lower bound that includes itself: 3.2 accepts "3.2" and "3.5" but not
// "3.1". Text that is not a number is refused before the bound matters, as the last check with 0
// shows.
TEST_F(SkinData, SupportsProgramVersion) {
  skin_.RequiredVersion = 3.2;
  EXPECT_FALSE(skin_.SupportsProgramVersion("3.1"));
  EXPECT_TRUE(skin_.SupportsProgramVersion("3.5"));
  EXPECT_TRUE(skin_.SupportsProgramVersion("3.2"));
  EXPECT_FALSE(skin_.SupportsProgramVersion("drei"));
  skin_.RequiredVersion = 0;
  EXPECT_FALSE(skin_.SupportsProgramVersion("")) << "no number, even for any version";
}

TEST_F(SkinData, NotifiesEveryListener) {
  std::vector<std::pair<WPARAM, LPARAM>> received;
  // The window procedure writes into received by reference, so the vector is declared first and
  // must outlive the window. Other messages are answered but not recorded.
  const HWND window = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (msg == WM_QV_SKINCHANGED) received.emplace_back(wParam, lParam);
    return 0;
  });
  skin_.RegisterWindow(window);
  skin_.NotifySkinChanged();
  EXPECT_TRUE(received.empty()) << "posted";
  // Delivers the waiting message. Exactly one is expected, with the parameters 1 and 0.
  ProcessMessages();
  EXPECT_EQ(received, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}}));
  // Unregistered before the window is destroyed, so skin_ holds no handle to a window that is
  // gone.
  skin_.UnregisterWindow(window);
  DeallocateHWnd(window);
}

// Uses the language files of the data folder, so it also checks that the three codes have a text
// there. The program's title is filled in through ProductTitle.
TEST(SkinErrorCodes, TextsComeThroughTheErrorTextHook) {
  TLanguage language;
  language.LangFolder = QV_DATA_DIR;
  language.ProductTitle = [] { return std::string("Quorvane"); };
  ASSERT_EQ(language.ScanLanguageFiles(), 0);
  language.SelectedId = 7;
  language.ActivateLanguage();
  // The hook refers to the local language object and outlasts this scope unless it is removed, so
  // it is emptied at the end of the test.
  SetErrorTextHook([&](std::int32_t code) { return language.GetText(code); });
  EXPECT_EQ(GetErrorCodeText(282000001), "Dieser Skin unterstützt die Programmversion von Quorvane nicht.");
  EXPECT_EQ(GetErrorCodeText(282000002), "Dieser Skin gehört zu einer anderen Ausgabe von Quorvane.");
  EXPECT_EQ(GetErrorCodeText(282000003), "Der Skin konnte nicht geladen werden.");
  SetErrorTextHook({});
}

}  // namespace
}  // namespace qv
