#pragma once
// The language file the program ships, German (id 7), loaded and active for a test, or read
// alone for tests that look its texts up by number.
#include <string>

#include "foundation/support/lang_entry.h"
#include "foundation/support/language.h"

namespace qv {

// False when the shipped file could not be found or read.
inline bool ActivateShippedLanguage(TLanguage& language) {
  language.LangFolder = QV_SHIPPED_DATA_DIR;
  if (language.ScanLanguageFiles() != 0) return false;
  language.SelectedId = 7;
  language.ActivateLanguage();
  return true;
}

// Reads the shipped file's header and texts into entry.
inline void LoadShippedGerman(TLangEntry& entry) {
  entry.FileName = std::string(QV_SHIPPED_DATA_DIR) + "/deutsch.lng";
  entry.LoadFromFile(false);
}

}  // namespace qv
