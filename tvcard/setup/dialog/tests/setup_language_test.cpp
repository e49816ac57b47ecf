// The set-up's texts with and without the language file beside the program.
#include "tvcard/setup/dialog/setup_language.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <fstream>

#include "foundation/support/tests/shipped_language.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/message_box.h"
#include "tvcard/setup/dialog/channel_map_dialog.h"
#include "tvcard/setup/skin/skin.h"
#include "tvcard/setup/skin/skin_message_box.h"

namespace qv {
namespace {

using D = CChannelMapDialog;

// Collects the texts of all labels below the window, nested ones included. They are sorted because
// the order of findChildren follows how the window was built, not what it shows.
std::vector<std::string> Labels(const QWidget& window) {
  std::vector<std::string> texts;
  for (const QLabel* label : window.findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Runs over the built-in table and looks up each number in the shipped file, so a text changed in
// only one of the two places fails with its number.
TEST(SetupLanguage, TheBuiltInTextsAreThoseOfTheShippedLanguageFile) {
  TLangEntry shipped;
  LoadShippedGerman(shipped);
  for (const TLangTableString& text : SetupBuiltInTexts())
    EXPECT_EQ(shipped.FindText(text.Number), text.Text) << text.Number;
}

// Without the file, and with one that lacks the set-up's texts, the dialog and its message box
// show German, as with the shipped file.
TEST(SetupLanguage, WithoutItsTextsInAFileTheSetUpShowsTheBuiltInGermanOnes) {
  TestApplication();
  TempFolder none, other;
  // A valid German file whose only text has the number 1. It can be loaded, but none of the
  // set-up's numbers is found in it.
  std::ofstream(other.Path() + "/deutsch.lng") << "[name]=deutsch\n[primaryid]=7\n1=eins\n";
  CSkin skin;
  // The same checks run for a folder without the file, one with the poor file and the shipped
  // data, so all three must look alike.
  for (const std::string& folder : {none.Path(), other.Path(), std::string(QV_SHIPPED_DATA_DIR)}) {
    SCOPED_TRACE(folder);
    TLanguage language;
    // The texts must be loaded before the dialog is built, as it is checked right after
    // construction without being shown.
    LoadSetupTexts(language, folder);
    TempFolder program;
    D dialog(skin, language, program.Path() + "/Setup4Quorvane",
             [](const std::string&, const std::string&, unsigned, QWidget*) { return IDOK; });
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Wendrake Systems Konfiguration f\u00fcr Quorvane");
    // In sorted order, as Labels returns them.
    EXPECT_EQ(Labels(dialog), (std::vector<std::string>{"Quorvane Kan\u00e4le", "Wendrake Ger\u00e4t",
                                                         "Wendrake Kan\u00e4le"}));
    EXPECT_EQ(static_cast<QPushButton*>(dialog.Control(D::IdAutoAssign))->text().toStdString(), "Automatisch Zuordnen");
    EXPECT_EQ(static_cast<QPushButton*>(dialog.Control(D::IdApply))->text().toStdString(), "\u00dcbernehmen");
    const auto* table = static_cast<QTreeWidget*>(dialog.Control(D::IdMappingTable));
    EXPECT_EQ(table->headerItem()->text(0).toStdString(), "Wendrake Kanal");
    // The message box takes its button texts from the same language object, so they need the
    // fallback as well.
    CSkinMessageBox box(skin, language, "Text", "Fehler", MB_YESNO, &dialog);
    // The ampersand marks the letter used as keyboard shortcut and is part of the stored text.
    EXPECT_EQ(box.YesButton().text().toStdString(), "&Ja");
    EXPECT_EQ(box.NoButton().text().toStdString(), "&Nein");
  }
}

}  // namespace
}  // namespace qv
