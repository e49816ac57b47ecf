/*
 * Exercises TLanguage against small .lng files written to a temporary folder. The calls build on
 * one another: LangFolder is set, ScanLanguageFiles fills Entries from the file headers,
 * ChooseLanguage settles SelectedId, and ActivateLanguage loads the texts and notifies the
 * registered window. The fixture's window records those notifications for later comparison. The
 * setting test works without the fixture and goes through a registry whose root lies in a
 * temporary folder.
 */
#include "foundation/support/language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "foundation/files/global_paths.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/core/tests/scoped_environment.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class LanguageTest : public ::testing::Test {
protected:
  LanguageTest() {
    // No test file is French, so ChooseLanguage has to fall back when a test leaves SelectedId at
    // 0.
    env_.Set("LC_ALL", "fr_FR.UTF-8");
    language_.LangFolder = folder_.Path();
    language_.ProductTitle = [] { return std::string("Quorvane Plus"); };
    listener_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // wParam carries the new language id and lParam the one loaded before, 0 for none.
      if (msg == WM_QV_LANGUAGECHANGED) messages_.emplace_back(wParam, lParam);
      return 0;
    });
    language_.RegisterWindow(listener_);
  }
  // The callback captures this and appends to messages_, so the window has to go before the
  // members do.
  ~LanguageTest() override { DeallocateHWnd(listener_); }

  void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(folder_.Path() + "/" + name, std::ios::binary) << text;
  }
  void WriteGermanAndEnglish() {
    WriteFile("deutsch.lng",
              "[name]=Deutsch\n[primaryid]=7\n1=eins\n2=Willkommen bei {programtitel}!\n"
              "3=&Datei\n114010030=Dauer\n");
    WriteFile("english.lng", "[name]=English\n[primaryid]=9\n1=one\n114010030=duration\n");
  }
  // Skips ChooseLanguage on purpose of the id: one without a file reaches ActivateLanguage
  // unchanged. ProcessMessages then delivers what is queued for the listener, so messages_ can be
  // checked right after the call.
  void Activate(std::uint16_t id) {
    language_.SelectedId = id;
    language_.ActivateLanguage();
    ProcessMessages();
  }

  ScopedEnvironment env_;
  TempFolder folder_;
  TLanguage language_;
  HWND listener_ = 0;
  std::vector<std::pair<WPARAM, LPARAM>> messages_;
};

TEST_F(LanguageTest, ScansTheHeadersOfTheLanguageFiles) {
  WriteGermanAndEnglish();
  // The text file has a valid header but the wrong extension, and the folder has the right
  // extension but is no file. Neither may become an entry.
  WriteFile("notes.txt", "[primaryid]=12\n");
  std::filesystem::create_directory(folder_.Path() + "/folder.lng");
  EXPECT_EQ(language_.ScanLanguageFiles(), 0);
  ASSERT_EQ(language_.Entries.size(), 2u);
  EXPECT_EQ(language_.Entries[0]->Name, "deutsch");
  EXPECT_EQ(language_.Entries[0]->FileName, folder_.Path() + "/deutsch.lng");
  EXPECT_EQ(language_.Entries[1]->PrimaryId, 9);
  // A scan reads the headers alone; the texts stay empty until activation.
  EXPECT_TRUE(language_.Entries[1]->Texts->empty());
  EXPECT_EQ(language_.IndexOfLanguage(9), 1);
  EXPECT_EQ(language_.IndexOfLanguage(9 + 65536), 1);  // ids compare as 16 bits
  EXPECT_EQ(language_.IndexOfLanguage(12), -1);
  EXPECT_EQ(language_.GetLanguageIdAt(0), 7);
  // Two entries make 0 and 1 the valid indexes; outside them the result is -1, not an access past
  // the list.
  EXPECT_EQ(language_.GetLanguageIdAt(2), -1);
  EXPECT_EQ(language_.GetLanguageIdAt(-1), -1);
}

// A failed scan leaves a usable object: no entries, no choice, and empty texts instead of an
// error.
TEST_F(LanguageTest, WithoutTheFolderThereIsNoLanguage) {
  language_.LangFolder = folder_.Path() + "/missing";
  EXPECT_EQ(language_.ScanLanguageFiles(), ErrLanguagePathNotFound);
  EXPECT_TRUE(language_.Entries.empty());
  EXPECT_FALSE(language_.ChooseLanguage());
  EXPECT_EQ(language_.GetText(1), "");
}

TEST_F(LanguageTest, ChoosesTheWantedTheUsersThenGermanThenTheFirstLanguage) {
  struct Case {
    std::vector<std::string> files;  // "name:id"
    std::uint16_t selected;
    const char* locale;
    std::uint16_t chosen;
  };
  const Case cases[] = {
      {{"a:7", "b:9"}, 0, "fr_FR.UTF-8", 7},   // French user, no French file: German
      {{"a:7", "b:9"}, 9, "de_DE.UTF-8", 9},   // the wanted one exists
      {{"a:7", "b:9"}, 12, "en_GB.UTF-8", 9},  // the user's language
      {{"a:7", "b:9"}, 0, "xx", 7},            // unknown user language
      {{"a:12", "b:9"}, 0, "sv_SE", 12},       // no German either: the first file
  };
  for (const auto& c : cases) {
    // A new folder for each case keeps the files of the case before out of the scan.
    TempFolder folder;
    for (const auto& file : c.files) {
      const auto colon = file.find(':');
      std::ofstream(folder.Path() + "/" + file.substr(0, colon) + ".lng")
          << "[primaryid]=" << file.substr(colon + 1) << "\n";
    }
    ScopedEnvironment env;
    // Replaces the fixture's French locale, and must be set before ChooseLanguage looks for the
    // user's language.
    env.Set("LC_ALL", c.locale);
    TLanguage language;
    language.LangFolder = folder.Path();
    language.ScanLanguageFiles();
    language.SelectedId = c.selected;
    EXPECT_TRUE(language.ChooseLanguage());
    // The choice is written back to SelectedId. In the third case 12 has no file, so en_GB turns
    // it into 9, although German is there too.
    EXPECT_EQ(language.SelectedId, c.chosen) << c.locale;
    EXPECT_TRUE(language.HasLanguage());
  }
}

// A forced id wins, then a nonzero numeric "Language", then "Installer_Language". The installer's
// value is a decimal Windows language id whose low ten bits name the primary language: 1031 - 1024
// = 7 and 1053 - 1024 = 29. A well-formed number may still be refused, as 1041 gives 0. In the
// last case "Language" is a string, so it is passed over and 1031 decides.
TEST(LanguageSetting, EditionThenRegistryThenInstaller) {
  struct Case {
    std::uint16_t forced;
    const char* language;   // nullptr: no "Language" value
    const char* installer;  // nullptr: no "Installer_Language" value
    std::uint16_t selected;
    bool languageAsText = false;  // "Language" stored as a string, not a number
  };
  const Case cases[] = {
      {12, "9", "1031", 12},      {0, "9", "1031", 9},       {0, nullptr, "1033", 9},
      {0, "0", "1053", 29},       {0, nullptr, "1041", 0},   {0, nullptr, "10x3", 0},
      {0, nullptr, nullptr, 0},   {0, "9", "1031", 7, true},
  };
  for (const auto& c : cases) {
    TempFolder root;
    ScopedEnvironment env;
    // Leads registry access into the temporary folder, so that every case starts with an empty
    // registry.
    env.Set("QUORVANE_REGISTRY_ROOT", root.Path());
    GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
    {
      TRegistry registry;
      registry.SetRootKey(HKEY_CURRENT_USER);
      ASSERT_TRUE(registry.OpenKey(GlobalRegistryKey, true));
      if (c.language && c.languageAsText) registry.WriteString("Language", c.language);
      if (c.language && !c.languageAsText) registry.WriteInteger("Language", std::stoi(c.language));
      if (c.installer) registry.WriteString("Installer_Language", c.installer);
    }
    TLanguage language;
    language.ForcedLanguageId = [&] { return c.forced; };
    language.ReadLanguageSetting();
    EXPECT_EQ(language.SelectedId, c.selected) << c.forced << " " << (c.installer ? c.installer : "-");

    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKeyReadOnly(GlobalRegistryKey));
    // A start without the value leaves "Language" = 0 behind.
    if (c.forced == 0 && !c.language) {
      EXPECT_EQ(registry.ReadInteger("Language"), 0);
    }

    // SaveLanguageSetting stores LoadedId, not SelectedId; 16 is the selected id of no case, so a
    // mix-up would show.
    language.LoadedId = 16;
    language.SaveLanguageSetting();
    registry.OpenKeyReadOnly(GlobalRegistryKey);
    EXPECT_EQ(registry.ReadInteger("Language"), 16);
  }
  // The key is a global and would otherwise stay set for later tests.
  GlobalRegistryKey.clear();
}

TEST_F(LanguageTest, ActivationLoadsOneLanguageAndTellsTheWindows) {
  WriteGermanAndEnglish();
  language_.ScanLanguageFiles();
  ASSERT_TRUE(language_.ChooseLanguage());
  Activate(language_.SelectedId);
  EXPECT_EQ(language_.LoadedId, 7);
  EXPECT_EQ(language_.Current(), language_.Entries[0].get());
  EXPECT_EQ(language_.GetText(1), "eins");
  EXPECT_EQ(language_.CachedTexts[0], "Dauer");

  Activate(9);
  EXPECT_EQ(language_.GetText(1), "one");
  EXPECT_EQ(language_.CachedTexts[0], "duration");
  EXPECT_EQ(language_.Entries[0]->Texts, nullptr);  // the previous texts are freed
  Activate(9);  // already loaded: nothing
  Activate(5);  // no such file: nothing
  // Just the two real changes are announced. Repeating 9 and asking for 5 send nothing, and
  // LoadedId stays 9.
  EXPECT_THAT(messages_, ElementsAre(Pair(7u, 0), Pair(9u, 7)));
  EXPECT_EQ(language_.LoadedId, 9);
}

TEST_F(LanguageTest, TextsCarryTheProductTitle) {
  WriteGermanAndEnglish();
  language_.ScanLanguageFiles();
  Activate(7);
  EXPECT_EQ(language_.GetText(2), "Willkommen bei Quorvane Plus!");
  EXPECT_EQ(language_.GetText(3), "&Datei");
  EXPECT_EQ(language_.GetTextNoAccel(3), "Datei");
  EXPECT_EQ(language_.GetText(4), "");
  // The title is inserted when a text is read, not when the file is loaded, so this change shows
  // without a new activation. Without a callback the placeholder becomes empty.
  language_.ProductTitle = nullptr;
  EXPECT_EQ(language_.GetText(2), "Willkommen bei !");
}

TEST_F(LanguageTest, FiltersSectionsByTheLoadedLanguage) {
  WriteFile("a.lng", "[primaryid]=7\n");
  WriteFile("b.lng", "[primaryid]=9\n");
  WriteFile("c.lng", "[primaryid]=12\n");
  const std::string text = "common {$LangID=7}deutsch {$LangID=9}english {$LangID=0}all{$LangID=x}x";
  // Without a loaded language even the section for 0 is dropped; the text before the first marker
  // is what remains.
  EXPECT_EQ(language_.FilterLangIdSections(text), "common ");  // nothing loaded yet
  language_.ScanLanguageFiles();
  struct Case {
    std::uint16_t id;
    std::string result;
  };
  // A section runs to the next marker. 0 and the unreadable id x both open a part for all
  // languages, hence "allx" in each result.
  for (const auto& c : {Case{9, "common english allx"}, {7, "common deutsch allx"},
                        {12, "common allx"}}) {
    Activate(c.id);
    EXPECT_EQ(language_.FilterLangIdSections(text), c.result) << c.id;
  }
  EXPECT_EQ(language_.FilterLangIdSections("no markers {$Lang"), "no markers {$Lang");
  // Language 12 is loaded here, so the id would match; the text is dropped because the marker has
  // no closing brace.
  EXPECT_EQ(language_.FilterLangIdSections("open {$LangID=12"), "open ");
}

TEST_F(LanguageTest, TextsStaySafeToReadWhileTheLanguageChanges) {
  WriteGermanAndEnglish();
  language_.ScanLanguageFiles();
  Activate(7);
  std::atomic<bool> done = false;
  std::atomic<int> bad = 0;
  std::thread reader([&] {
    while (!done) {
      const std::string text = language_.GetText(1);
      if (text != "eins" && text != "one") ++bad;
    }
  });
  // Language 7 is active at the start and i = 0 asks for 9, so each of the 200 calls is a real
  // switch that frees texts while the reader may be fetching one.
  for (int i = 0; i < 200; ++i) Activate(i % 2 ? 7 : 9);
  // Must come before join, since the reader loops until it sees the flag.
  done = true;
  reader.join();
  EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace qv
