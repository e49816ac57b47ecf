#pragma once
// Puts the loaded language's texts into a window's components. A component's text number is
// its Qt dynamic property "tag" (an integer, as set in code or in a .ui file; missing or 0:
// the component is left alone). A button's hint may be a text number too: its tool tip then
// holds the number, which the first pass moves into the property "hintTag" so that later
// passes (after a language change) translate it again.
#include <QObject>

#include "foundation/support/language.h"

namespace qv {

inline constexpr char TagProperty[] = "tag";
inline constexpr char HintTagProperty[] = "hintTag";

// Root and, depth first, every object below it; nothing while no language is loaded.
//   buttons (push, tool and the program's own, see plain_button.h): caption by tag; hint by
//   number, else the hint is cleared
//   actions (menu items), windows, labels, check boxes: caption by tag
//   combo boxes: the items, one per line of the text
//   popup menus: each of their actions as a menu item
// A missing text shows the number instead.
void TranslateComponents(const TLanguage& language, QObject* root);

}  // namespace qv
