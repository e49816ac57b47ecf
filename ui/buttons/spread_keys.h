#pragma once
// Distinct accelerator letters ("&" before a letter of the caption) for the buttons of one
// window, given out after the captions came from the language table. Only buttons take part
// (see foundation/gui/plain_button.h); other items are skipped. Letters are A-Z, a-z and the
// German umlauts; letters compare without regard to case.
#include <string>
#include <vector>

class QWidget;

namespace qv {

// Buttons with the fewest candidate letters choose first; a letter the caption already marks
// is kept. used := reserved followed by the letters given out (UTF-8).
void SpreadKeysEx(const std::vector<QWidget*>& items, const std::string& reserved, std::string& used);
void SpreadKeys(const std::vector<QWidget*>& items, std::string& used);
// The second group avoids every letter of the first; used holds the letters of both.
void SpreadKeys2(const std::vector<QWidget*>& items1, const std::vector<QWidget*>& items2, std::string& used);

}  // namespace qv
