#pragma once
// The first-start welcome pages as a page script: the window size, the static back and next
// buttons with the two bars and the version label, then the pages Language, Welcome, Country,
// Internet, FavImport and Dataload. The same pages serve every edition.
#include <string>
#include <vector>

namespace qv {

std::vector<std::string> EditionWelcomeScript();

}  // namespace qv
