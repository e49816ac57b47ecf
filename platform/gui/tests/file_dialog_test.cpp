/*
 * Runs the file dialog for opening and for saving, acts on it as a user would and checks its
 * German texts and the path it returns. RunFileDialog blocks while the dialog is up, so the checks
 * and key presses happen in a callback that CountModalWindows calls with the open window. The
 * tests run once for each TDialogCase, on a temporary folder that already holds one file.
 */
#include "platform/gui/file_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/core/tests/temp_folder.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/user_input.h"

namespace qv {
namespace {

using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::Contains;

// The texts a user reads in the dialog: its caption, labels, buttons and the chosen filter.
std::vector<QString> VisibleTexts(QWidget& Dialog) {
  // Hidden widgets and empty labels are left out, and a combo box gives only its current entry.
  // Ampersands are removed because Qt uses them to mark shortcut letters: "&Abbrechen" would not
  // equal "Abbrechen".
  std::vector<QString> texts{Dialog.windowTitle()};
  for (const QLabel* label : Dialog.findChildren<QLabel*>())
    if (label->isVisible() && !label->text().isEmpty()) texts.push_back(label->text().remove(QChar('&')));
  for (const QPushButton* button : Dialog.findChildren<QPushButton*>())
    if (button->isVisible()) texts.push_back(button->text().remove(QChar('&')));
  for (const QComboBox* box : Dialog.findChildren<QComboBox*>())
    if (box->isVisible()) texts.push_back(box->currentText());
  return texts;
}

// Texts lists what must be among the visible texts; others may appear beside them.
struct TDialogCase {
  TFileChoice Choice;
  std::vector<QString> Texts;
};

class FileDialogTest : public ::testing::TestWithParam<TDialogCase> {
protected:
  FileDialogTest() {
    TestApplication();
    // The file exists before the dialog opens, so saving under its name meets an existing file.
    std::ofstream(folder_.Path() + "/liste.txt") << "Tatort\n";
  }
  // Runs the dialog on the temporary folder; answer acts on it as the user.
  std::string Run(const std::function<void(QWidget&)>& Answer) {
    std::string chosen;
    const int shown = CountModalWindows(
        [&] {
          // The filter names have two blanks before the bracket, while the cases expect one on
          // screen. With AskBeforeReplacing off, saving over the existing file must bring up no
          // second window, as the count of 1 below checks.
          chosen = RunFileDialog(nullptr, {.Choice = GetParam().Choice,
                                           .Folder = folder_.Path(),
                                           .Filters = "Textdateien  (*.txt);;Alle Dateien  (*)",
                                           .AskBeforeReplacing = false});
        },
        Answer);
    EXPECT_EQ(shown, 1);
    return chosen;
  }
  TempFolder folder_;
};

TEST_P(FileDialogTest, SpeaksGermanAndGivesTheTypedName) {
  const std::string chosen = Run([](QWidget& dialog) {
    const std::vector<QString> texts = VisibleTexts(dialog);
    EXPECT_THAT(texts, IsSupersetOf(GetParam().Texts));
    // Matches whole texts, so an English word within a longer text would not be noticed.
    for (const char* english : {"Open", "Save", "Save As", "Cancel", "Look in:", "File name:", "Files of type:"})
      EXPECT_THAT(texts, Not(Contains(QString(english))));
    SaveSnapshot(RenderWidget(dialog), GetParam().Choice == TFileChoice::Open ? "file_dialog_open" : "file_dialog_save");
    UserTypes("liste.txt");
    UserKey(Qt::Key_Return);
  });
  // Only the bare name was typed; the result has the folder in front.
  EXPECT_EQ(chosen, folder_.Path() + "/liste.txt");
}

TEST_P(FileDialogTest, EscapeChoosesNothing) {
  // Run also checks that the dialog did appear, so an empty result cannot come from a dialog that
  // never opened.
  EXPECT_EQ(Run([](QWidget&) { UserKey(Qt::Key_Escape); }), "");
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FileDialogTest,
    ::testing::Values(TDialogCase{TFileChoice::Open, {"Öffnen", "Suchen in:", "Dateiname:", "Dateien des Typs:", "Abbrechen",
                                                      "Textdateien (*.txt)"}},
                      TDialogCase{TFileChoice::Save, {"Speichern unter", "Speichern", "Abbrechen", "Textdateien (*.txt)"}}),
    [](const ::testing::TestParamInfo<TDialogCase>& Info) {
      // Becomes the end of the test name, where GoogleTest takes only letters, digits and
      // underscores.
      return Info.param.Choice == TFileChoice::Open ? "Open" : "Save";
    });

}  // namespace
}  // namespace qv
