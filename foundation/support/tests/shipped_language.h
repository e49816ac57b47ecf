#pragma once
// The language file the program ships, German (id 7), loaded and active for a test.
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

}  // namespace qv
