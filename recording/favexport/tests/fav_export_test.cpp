/*
 * Tests how favourites leave and enter the store as search texts, at two levels. The FavoritesText
 * tests call the text functions directly, with bytes or strings in and out. The FavExportTest
 * tests run a real TfrmExport over a store of their own, click its buttons while it is modal, and
 * then look at the store, the file, the fake clipboard or the word session. Message boxes open
 * inside that modal run, so whatever answers them has to be set up before the dialog is executed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <QComboBox>
#include <QFileDialog>

#include "foundation/support/error_codes.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/testing/user_input.h"
#include "platform/word/word_objects.h"
#include "recording/favexport/favorites_text.h"
#include "recording/favexport/frm_export.h"
#include "recording/markdialogs/frm_fav_insert.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "recording/marks/remarks.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/frm_question.h"

namespace qv {
namespace {

using ::testing::ElementsAre;

TEST(FavoritesText, TheFileIsWindows1252WithCrLfAndFourHeadingLines) {
  const std::string bytes = FavoritesFileContent({"Tatort", "Käse & Wein", "***Krimi"}, "Meine Favoriten", "16.12.2026  05:10 Uhr");
  // The umlaut is the single byte E4 in the file, where the UTF-8 argument has two bytes. ***Krimi
  // is written like the other searches although it looks like a heading line; the import later
  // drops it for that reason.
  EXPECT_EQ(bytes,
            "***\r\n*** Meine Favoriten\r\n*** 16.12.2026  05:10 Uhr\r\n***\r\n"
            "Tatort\r\nK\xE4se & Wein\r\n***Krimi\r\n");
}

TEST(FavoritesText, TheImportSkipsHeadingsAndEmptyLinesAndKeepsTheRestAsItIs) {
  // CR LF, a lone LF and a lone CR each end a line, so the tail behind Käse is two lines:
  // ***Krimi, dropped as a heading, and Tagesschau. The blanks around Tatort must survive.
  EXPECT_THAT(ImportedSearchTexts("***\r\n*** Meine Favoriten\r\n***\r\n Tatort \r\n\r\nK\xE4se\n***Krimi\rTagesschau"),
              ElementsAre(" Tatort ", "Käse", "Tagesschau"));
  EXPECT_TRUE(ImportedSearchTexts("").empty());
  EXPECT_TRUE(ImportedSearchTexts("\r\n\r\n").empty());
}

TEST(FavoritesText, ClipboardTextEndsEachSearchWithACarriageReturn) {
  EXPECT_EQ(FavoritesClipboardText({"Tatort", "Polizeiruf"}), "Tatort\rPolizeiruf\r");
  EXPECT_EQ(FavoritesClipboardText({}), "");
}

TEST(FavoritesText, ATextExtensionIsAppendedOnlyWhenMissing) {
  // The comparison ignores case, so .TXT is left alone. Another extension is kept and .txt goes
  // behind it: fav.doc becomes fav.doc.txt.
  for (const auto& [name, result] : {std::pair<std::string, std::string>{"/tmp/fav", "/tmp/fav.txt"},
                                     {"/tmp/fav.TXT", "/tmp/fav.TXT"},
                                     {"/tmp/fav.txt", "/tmp/fav.txt"},
                                     {"/tmp/fav.doc", "/tmp/fav.doc.txt"}})
    EXPECT_EQ(WithTextExtension(name), result) << name;
}

class FavExportTest : public MarkDialogTest {
protected:
  FavExportTest() {
    MarkServices().Remarks = &remarks_;
    SetErrorTextHook([this](std::int32_t code) { return language_.GetText(code); });
  }
  // The hook captures this, so it must be removed here, or a later error text would be fetched
  // through a destroyed fixture.
  ~FavExportTest() override { SetErrorTextHook(nullptr); }

  void StoreFavorite(const std::string& text) {
    auto* fav = new TFav;
    fav->Name = fav->SearchText = text;
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(remarks_.AddFavorite(fav));
  }
  std::vector<std::string> SearchTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < remarks_.Favorites.GetCount(); ++i) texts.push_back(remarks_.Favorites.GetItem(i)->SearchText);
    return texts;
  }
  // Runs the dialog and clicks one of its buttons with both file choices set to File.
  void Run(const std::string& File, const std::function<void(TfrmExport&)>& action) {
    TfrmExport dialog;
    dialog.SaveDialog = dialog.OpenDialog = [File](TfrmExport&) { return File; };
    // Has to be set up before Execute, which blocks until the click on btnOK at the end of this
    // callback.
    WhileShown<TfrmExport>([&](TfrmExport& shown) {
      action(shown);
      SaveSnapshot(RenderWidget(shown), "fav_export");
      shown.btnOK->click();
    });
    EXPECT_TRUE(dialog.Execute());
    // Whatever the action did, the store must be neither busy nor locked once the dialog is
    // closed.
    EXPECT_EQ(remarks_.BusyCount(), 0);
    EXPECT_EQ(remarks_.LockCount(), 0);
  }

  TRemarks remarks_;
  TFakeClipboard clipboard_;
  // Declared behind clipboard_, so it is destroyed first and never refers to a clipboard that is
  // gone.
  ScopedService<TClipboard> installClipboard_{clipboard_};
};

TEST_F(FavExportTest, ExportThenImportAddsNothingAndHeadingLikeSearchesAreNeverImported) {
  for (const char* text : {"Tatort", "Käse & Wein", "***Krimi"}) StoreFavorite(text);
  // Given without an extension, so the export has to append .txt itself; the checks below read
  // favoriten.txt.
  const std::string file = folder_.Path() + "/favoriten";
  Run(file, [](TfrmExport& dialog) { dialog.btnExpTXT->click(); });
  const std::string bytes = ReadWholeFileText(file + ".txt");
  EXPECT_NE(bytes.find("\r\nK\xE4se & Wein\r\n"), std::string::npos) << "Windows-1252 on the disc";
  EXPECT_NE(bytes.find("\r\n***Krimi\r\n"), std::string::npos);

  // Another case of the same texts adds nothing either.
  // The store keeps its favourites in key order, not in the order they were stored.
  TFav* tatort = remarks_.FindFavoriteByText("Tatort");
  ASSERT_NE(tatort, nullptr);
  // The file still says Tatort while the store now says TATORT, so the import finds its match only
  // when it compares without regard to case.
  tatort->SearchText = "TATORT";
  // An import that adds and skips nothing shows no message. Should one appear, it fails the test
  // but is still answered, since an open modal box would block the run.
  Answerer<TfrmQuestion> unexpected([](TfrmQuestion& question) {
    ADD_FAILURE() << question.labQuest->text().toStdString();
    question.ButtonList.front()->click();
  });
  Run(file + ".txt", [](TfrmExport& dialog) { dialog.btnImpTXT->click(); });
  EXPECT_EQ(remarks_.Favorites.GetCount(), 3);
}

TEST_F(FavExportTest, TheImportAddsFixedFavouritesAndSaysHowMany) {
  StoreFavorite("Tatort");
  const std::string file = folder_.Path() + "/liste.txt";
  // Of the five lines the heading and the empty one are dropped and Tatort is already stored,
  // which leaves Käse and Tagesschau: the 2 in the message.
  std::ofstream(file, std::ios::binary) << "***\r\nTatort\r\n\r\nK\xE4se\r\nTagesschau\r\n";
  std::vector<std::string> questions;
  Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
    questions.push_back(question.labQuest->text().toStdString());
    question.ButtonList.front()->click();
  });
  Run(file, [](TfrmExport& dialog) {
    dialog.btnAutoRem->click();
    dialog.btnImpTXT->click();
  });
  std::vector<std::string> texts = SearchTexts();
  // Sorted here so that the check does not depend on the key order in which the store keeps its
  // favourites.
  std::sort(texts.begin(), texts.end());
  EXPECT_THAT(texts, ElementsAre("Käse", "Tagesschau", "Tatort")) << "no favourite with an empty search";
  for (int i = 0; i < remarks_.Favorites.GetCount(); ++i) {
    const TFav& fav = *remarks_.Favorites.GetItem(i);
    // Tatort was stored by the test itself, without the import's fixed options, so it is left out
    // of the checks on them.
    if (fav.SearchText == "Tatort") continue;
    EXPECT_EQ(fav.Name, fav.SearchText);
    EXPECT_EQ(fav.ExactTitle, 1);
    EXPECT_EQ(fav.Remind, 1);
    EXPECT_EQ(fav.Record, 0);
    EXPECT_EQ(fav.UseTimeWindow, 0);
    EXPECT_GT(fav.Modified, 0);
  }
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Es wurden 2 Favoriten importiert.");
}

// The user chooses the file in the file dialog that the button opens: it speaks German and
// offers the favourites' text files, and the typed file is the one written and read.
TEST_F(FavExportTest, TheFileDialogsSpeakGermanAndTakeTheTypedFile) {
  StoreFavorite("Tatort");
  const std::string file = folder_.Path() + "/favoriten.txt";
  struct TCase {
    const char* name;
    // A pointer to member, because the table is built before a dialog exists; it is applied to the
    // shown dialog inside the loop.
    TSpeedButton97* TfrmExport::*button;
    std::vector<QString> captions;  // the file dialog's and then the question's
  };
  const TCase cases[] = {{"export", &TfrmExport::btnExpTXT, {"Speichern unter"}},
                         {"import", &TfrmExport::btnImpTXT, {QString::fromUtf8("Öffnen"), "Information"}}};
  // The order of the cases matters: the export creates the file, the line appended at the end of
  // the loop body adds Polizeiruf, and the import then reads both. Tatort is known already, so one
  // favourite is added.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QString> captions;
    TfrmExport dialog;
    WhileShown<TfrmExport>([&](TfrmExport& shown) {
      TSpeedButton97& button = *(shown.*c.button);
      CountModalWindows([&] { UserClick(button, button.rect().center()); },
                        [&](QWidget& modal) {
                          captions.push_back(modal.windowTitle());
                          auto* files = qobject_cast<QFileDialog*>(&modal);
                          // A modal window that is no file dialog is the question after the
                          // import; Return closes it. The export must not show one, as its list of
                          // captions has a single entry.
                          if (!files) {
                            UserKey(Qt::Key_Return);
                            return;
                          }
                          const auto* filter = files->findChild<QComboBox*>("fileTypeCombo");
                          EXPECT_EQ(filter ? filter->currentText() : QString(), "Textdateien (*.txt)");
                          SaveSnapshot(RenderWidget(modal), std::string("fav_file_dialog_") + c.name);
                          UserTypes(QString::fromStdString(file));
                          UserKey(Qt::Key_Return);
                          // Should the typed name not have closed the file dialog, it is rejected,
                          // so that the modal loop ends and the test reaches its checks.
                          if (files->isVisible()) files->reject();
                        });
      shown.btnOK->click();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(captions, c.captions);
    // The next import finds one search the store lacks.
    std::ofstream(file, std::ios::binary | std::ios::app) << "Polizeiruf\r\n";
  }
  std::vector<std::string> texts = SearchTexts();
  std::sort(texts.begin(), texts.end());
  EXPECT_THAT(texts, ElementsAre("Polizeiruf", "Tatort"));
}

// Lines with control characters or too long for a search text are passed over and counted;
// a file with NUL bytes is no text file, and none of its lines is taken.
TEST(FavoritesText, TheImportPassesOverLinesThatCannotBeSearchTexts) {
  // One character over the limit. The same text without its first character has exactly
  // MaxSearchTextLength characters and must still be taken.
  const std::string tooLong(MaxSearchTextLength + 1, 'x');
  struct TCase {
    std::string bytes;
    std::vector<std::string> texts;
    int skipped;
  };
  // In the first case the line with 01 and the overlong one are skipped, which makes 2. In the
  // second the tab and the 7F cost a line each, while the heading is not counted. In the third one
  // NUL spoils all 3 lines. That text is put together in pieces because a std::string made from a
  // plain literal would end at the NUL.
  for (const TCase& c : {TCase{"Tatort\r\nKrimi\x01\r\n" + tooLong + "\r\n" + tooLong.substr(1), {"Tatort", tooLong.substr(1)}, 2},
                         TCase{"***\r\nTab\tStop\r\nK\xE4se\x7F\r\n", {}, 2},
                         TCase{std::string("Tatort\r\nWe") + '\0' + "tter\r\nKrimi", {}, 3}}) {
    const TImportedLines lines = ImportedLines(c.bytes);
    EXPECT_EQ(lines.SearchTexts, c.texts);
    EXPECT_EQ(lines.Skipped, c.skipped);
  }
}

// A file that is no favourites file, 300 KB of random bytes, imports nothing in a moment and
// says how many lines it passed over; the lines a favourites file has, beside many favourites,
// are looked up once each, not through every favourite.
TEST_F(FavExportTest, AFileOfRandomBytesImportsNothingAndSaysHowManyLinesItSkipped) {
  for (int i = 0; i < 2000; ++i) StoreFavorite("Sendung " + std::to_string(i));
  std::string bytes(300 * 1024, ' ');
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(4711);
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  const std::string file = folder_.Path() + "/zufall.txt";
  std::ofstream(file, std::ios::binary) << bytes;
  // Counts the lines left once headings and empty lines are gone. The message has to name the same
  // number, as the random bytes contain NULs and so no line is taken.
  const std::size_t lines = ImportedSearchTexts(bytes).size();
  std::vector<std::string> questions;
  Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
    questions.push_back(question.labQuest->text().toStdString());
    question.ButtonList.front()->click();
  });
  Run(file, [](TfrmExport& dialog) { dialog.btnImpTXT->click(); });
  EXPECT_EQ(remarks_.Favorites.GetCount(), 2000);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Es wurden 0 Favoriten importiert.\n" + std::to_string(lines) +
                              " Zeilen waren keine Favoriten und wurden übergangen.");

  std::string favourites = "***\r\n";
  // Writes the 2000 even numbers from 0 to 3998. The store has Sendung 0 to 1999, so 1000 of them
  // are known and 1000 are new; with Krimi am Abend that makes 1001.
  for (int i = 0; i < 4000; i += 2) favourites += "Sendung " + std::to_string(i) + "\r\n";
  favourites += "Krimi am Abend\r\n";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << favourites;
  // The Answerer stays in place for the second run, so the first message has to go before the
  // count of one is checked again.
  questions.clear();
  Run(file, [](TfrmExport& dialog) { dialog.btnImpTXT->click(); });
  EXPECT_EQ(remarks_.Favorites.GetCount(), 2000 + 1000 + 1);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Es wurden 1001 Favoriten importiert.");
}

TEST_F(FavExportTest, WithSingleDefinitionsACancelledDialogSkipsOnlyItsLine) {
  const std::string file = folder_.Path() + "/liste.txt";
  std::ofstream(file, std::ios::binary) << "Tatort\r\nPolizeiruf\r\n";
  int shown = 0;
  Answerer<TfrmFavInsert> define([&](TfrmFavInsert& dialog) {
    // The first dialog, for Tatort, is cancelled and the second, for Polizeiruf, is accepted. Two
    // dialogs in all show that the cancel did not end the import.
    dialog.ModalResult = ++shown == 1 ? mrCancel : mrOk;
  });
  Answerer<TfrmQuestion> answer([](TfrmQuestion& question) { question.ButtonList.front()->click(); });
  Run(file, [](TfrmExport& dialog) {
    dialog.btnSingleDef->click();
    // With single definitions the user sets the options in the favourite dialog, so the button for
    // the fixed ones must be disabled.
    EXPECT_FALSE(dialog.btnAutoRem->isEnabled());
    dialog.btnImpTXT->click();
  });
  EXPECT_EQ(shown, 2);
  EXPECT_THAT(SearchTexts(), ElementsAre("Polizeiruf"));
}

TEST_F(FavExportTest, AFileThatCannotBeReadIsReportedAndAddsNothing) {
  std::vector<std::string> questions;
  Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
    questions.push_back(question.labQuest->text().toStdString());
    question.ButtonList.front()->click();
  });
  // The file is never created, so reading it fails after the choice has been made; the only
  // message is the error text, without a count of imported favourites.
  Run(folder_.Path() + "/fehlt.txt", [](TfrmExport& dialog) { dialog.btnImpTXT->click(); });
  EXPECT_THAT(questions, ElementsAre(language_.GetText(282004000)));
  EXPECT_EQ(remarks_.Favorites.GetCount(), 0);
}

TEST_F(FavExportTest, TheClipboardGetsEverySearchEndedByACarriageReturn) {
  StoreFavorite("Tatort");
  StoreFavorite("Polizeiruf");
  // No file is needed for the clipboard, so the file choice stays empty.
  Run("", [](TfrmExport& dialog) { dialog.btnExpClipboard->click(); });
  EXPECT_EQ(clipboard_.text, FavoritesClipboardText(SearchTexts()));
  EXPECT_EQ(clipboard_.text.back(), '\r');
  // The length does not depend on the order of the favourites: 6 + 1 + 10 + 1 = 18 characters.
  EXPECT_EQ(clipboard_.text.size(), std::string("Tatort\rPolizeiruf\r").size());
}

TEST_F(FavExportTest, TheDocumentHasTheHeadingThenOneParagraphPerSearch) {
  StoreFavorite("Tatort");
  // Shared with the fake word processor, so the document and the recorded calls can still be read
  // after the dialog has closed.
  auto session = std::make_shared<TWordSession>();
  session->SplitSpecial = 1;
  // Gives the export a second pane to close; Panes(1).Close() must then be among the recorded
  // calls.
  session->PaneCount = 2;
  TfrmExport dialog;
  dialog.CreateWord = [session] { return TAutoObject(TComPtr<IDispatch>::Attach(NewWordApplication(session))); };
  WhileShown<TfrmExport>([](TfrmExport& shown) {
    shown.btnExpDoc->click();
    shown.btnOK->click();
  });
  EXPECT_TRUE(dialog.Execute());
  ASSERT_EQ(session->Documents().size(), 1u);
  const std::string text = session->Documents()[0]->toPlainText().toStdString();
  EXPECT_EQ(text.rfind("Meine Favoriten\n", 0), 0u) << text;
  // An empty paragraph separates the line with the time from the first search.
  EXPECT_NE(text.find(" Uhr\n\nTatort\n"), std::string::npos) << text;
  // Checks only that these calls were made, not their order or what else was called.
  EXPECT_THAT(session->Calls, ::testing::IsSupersetOf({"Panes(1).Close()", "Font.Name=Arial", "Font.Size=16"}));
  EXPECT_EQ(remarks_.BusyCount(), 0);
}

TEST_F(FavExportTest, AWordProcessorThatCannotBeStartedIsReported) {
  StoreFavorite("Tatort");
  std::vector<std::string> questions;
  Answerer<TfrmQuestion> answer([&](TfrmQuestion& question) {
    questions.push_back(question.labQuest->text().toStdString());
    question.ButtonList.front()->click();
  });
  TfrmExport dialog;
  // The return type must be written out: a lambda that only throws returns void, which does not
  // fit CreateWord.
  dialog.CreateWord = []() -> TAutoObject { throw EOleSysError(-2147221005); };
  WhileShown<TfrmExport>([](TfrmExport& shown) {
    shown.btnExpDoc->click();
    // The failure must also hide the gauge again and, as checked below, leave the store no longer
    // busy.
    EXPECT_FALSE(shown.GaugeExp->isVisible());
    shown.btnOK->click();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_THAT(questions, ElementsAre(language_.GetText(282000050)));
  EXPECT_EQ(remarks_.BusyCount(), 0);
}

}  // namespace
}  // namespace qv
