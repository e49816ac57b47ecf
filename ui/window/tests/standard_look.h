#pragma once
// The look window tests dress their windows in: the skin the build ships and the shipped German
// language, set in the window services. Test programs using it define QV_STANDARD_SKIN.
#include "foundation/support/language.h"
#include "foundation/support/tests/shipped_language.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {

// Loads the standard skin into skin and sets the window services to it alone.
inline void UseStandardSkin(TSkinNew& skin) {
  if (skin.SelectSkinFile(QV_STANDARD_SKIN)) skin.LoadSkin(false);
  WindowServices() = {};
  WindowServices().Skin = &skin;
}

// Activates the shipped German language and sets the window services to it; false when the
// shipped file could not be found or read.
inline bool UseShippedLanguage(TLanguage& language) {
  const bool active = ActivateShippedLanguage(language);
  WindowServices().Language = &language;
  return active;
}

}  // namespace qv
