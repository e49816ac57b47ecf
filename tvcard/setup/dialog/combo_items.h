#pragma once
// The set-up program's combo boxes: texts kept sorted (without regard to case, as the
// platform's sorted lists), each entry identified by its item data, not its position.
#include <string>

class QComboBox;

namespace qv {

void AddSortedItem(QComboBox& box, const std::string& text, int data);
// Shows the first entry from the start of its text; no entry when the box is empty.
void SelectFirstItem(QComboBox& box);
// The item data of the entry shown; -1 when none is selected or the typed text is no entry's.
int SelectedItemData(const QComboBox& box);

}  // namespace qv
