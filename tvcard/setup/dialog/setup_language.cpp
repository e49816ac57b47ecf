/*
 * Provides the German texts of the set-up program and makes them the active language.
 * SetupBuiltInTexts holds the full set in the code. LoadSetupTexts looks for a German language
 * file in the folder, fills its gaps from that set and activates the result, so the dialog has its
 * texts even without a file.
 */
#include "tvcard/setup/dialog/setup_language.h"

#include <exception>
#include <memory>

#include "platform/core/user_language.h"
#include "tvcard/setup/dialog/setup_texts.h"
#include "tvcard/setup/skin/skin_message_box.h"

namespace qv {

const TLangTexts& SetupBuiltInTexts() {
  using namespace setup_text;
  // Built on the first call and then shared, so callers may keep the reference.
  static const TLangTexts texts = [] {
    TLangTexts sorted;
    // Each text is taken by value because the elements of an initializer list are const; the copy
    // can then be moved into the table.
    for (TLangTableString text : std::initializer_list<TLangTableString>{
             {Caption, "Wendrake Systems Konfiguration f\u00fcr Quorvane"},
             {DeviceLabel, "Wendrake Ger\u00e4t"},
             {Select, "Ausw\u00e4hlen"},
             {CardChannelsLabel, "Wendrake Kan\u00e4le"},
             {ProgramChannelsLabel, "Quorvane Kan\u00e4le"},
             {Add, "Hinzuf\u00fcgen"},
             {Remove, "Entfernen"},
             {Apply, "\u00dcbernehmen"},
             {Cancel, "Abbrechen"},
             {Ok, "OK"},
             {AutoAssign, "Automatisch Zuordnen"},
             {CardChannelColumn, "Wendrake Kanal"},
             {ProgramChannelColumn, "Quorvane Kanal"},
             {AskSaveChanges, "Die Einstellungen haben sich ge\u00e4ndert. M\u00f6chten Sie die Einstellungen speichern?"},
             {SaveCaption, "Einstellungen speichern"},
             {NotInstalled, "Das Wendrake Systems Ger\u00e4te Interface ist nicht installiert!"},
             {NotSupported, "Das Wendrake Systems Ger\u00e4t wird von diesem Programm zur Zeit nicht unterst\u00fctzt!"},
             {NotReachable, "Das Wendrake Systems Ger\u00e4t konnte nicht angesprochen werden!"},
             {NoChannelList, "F\u00fcr das Wendrake Systems Ger\u00e4t wurde noch keine Kanalliste angelegt!"},
             {ErrorCaption, "Fehler"},
             {ProgramChannelPaired, "Der Quorvane Kanal existiert bereits in der Zuordungstabelle."},
             {CardChannelPaired, "Der Wendrake Kanal existiert bereits in der Zuordungstabelle."},
             {AddCaption, "Zuordnung hinzuf\u00fcgen"},
             {AutoAssigned, "%d von %d verf\u00fcgbaren Kan\u00e4len konnten automatisch zugeordnet werden."},
             {AutoAssignCaption, "Automatische Zuordnung"},
             {AskSaveUnchanged, "Die Einstellungen haben sich nicht ge\u00e4ndert, trotzdem speichern?"},
             {NothingToSave,
              "Die Einstellungen wurden nicht gespeichert. Es sind keine Eintr\u00e4ge in der Zuordnungstabelle."},
             {ChannelsFileFailed, "Die Datei \"channels.dat\" konnte nicht geschrieben werden."},
             {NamesFileFailed, "Die Datei \"names.dat\" konnte nicht geschrieben werden."},
             {RegistryFailed, "Die Interface Eintr\u00e4ge f\u00fcr Quorvane konnten nicht geschrieben werden."},
             {Saved, "Die Einstellungen wurden erfolgreich gespeichert."},
             {SkinMessageBoxOkText, "OK"},
             {SkinMessageBoxYesText, "&Ja"},
             {SkinMessageBoxNoText, "&Nein"},
         })
      InsertSorted(sorted, std::move(text));
    return sorted;
  }();
  return texts;
}

// The scan must come before the search, and the merged texts must be in the entry before it is
// activated at the end.
void LoadSetupTexts(TLanguage& language, const std::string& folder) {
  language.LangFolder = folder;
  language.ScanLanguageFiles();
  TLangEntry* german = language.FindLanguage(LANG_GERMAN);
  if (!german) {
    // Entries holds pointers, so the entry stays where it is when the vector grows later.
    language.Entries.push_back(std::make_unique<TLangEntry>());
    german = language.Entries.back().get();
    german->Name = "deutsch";
    german->PrimaryId = LANG_GERMAN;
  }
  // The file's texts, where it can be read, and the built-in ones for every number it lacks.
  auto texts = std::make_shared<TLangTexts>();
  // A file that cannot be loaded counts as no file: texts is filled only after a successful load,
  // so it stays empty and the built-in set supplies everything.
  try {
    if (!german->FileName.empty() && german->LoadFromFile(false) == 0 && german->Texts) *texts = *german->Texts;
  } catch (const std::exception&) {
  }
  // The file wins where it has a text: if it holds just the one for Ok, that one is kept and the
  // others come from the built-in set. An empty text counts as lacking.
  for (const TLangTableString& text : SetupBuiltInTexts())
    if (FindText(*texts, text.Number).empty()) InsertSorted(*texts, text);
  // Held in memory from now on: an entry without a file keeps its texts when it is activated.
  german->FileName.clear();
  german->Texts = std::move(texts);
  // German is selected whatever other languages the scan found.
  language.SelectedId = LANG_GERMAN;
  language.ActivateLanguage();
}

}  // namespace qv
