#pragma once
// The set-up program's texts: German from the language file beside the program, or the same
// German texts built in when that file is missing or lacks them, so the dialog and its message
// boxes never show blanks.
#include <string>

#include "foundation/support/lang_entry.h"
#include "foundation/support/language.h"

namespace qv {

// The set-up's own texts and those of its message box, by number.
const TLangTexts& SetupBuiltInTexts();
// Activates German from `folder`, else the built-in texts.
void LoadSetupTexts(TLanguage& language, const std::string& folder);

}  // namespace qv
