/*
 * Fills the edition's category labels from consecutive language texts: index 0 takes 114010401,
 * index 6 takes 114010407, so the numbers must stay without gaps.
 */
#include "shell/tray/edition_texts.h"

#include "download/editions/modifier.h"
#include "foundation/support/language.h"

namespace qv {

void ApplyEditionTexts(const TLanguage& language, TModifier& edition) {
  constexpr std::int32_t FirstCategoryLabel = 114010401;
  for (std::size_t i = 0; i < edition.CategoryLabels.size(); ++i)
    edition.CategoryLabels[i] = language.GetText(FirstCategoryLabel + static_cast<std::int32_t>(i));
}

}  // namespace qv
