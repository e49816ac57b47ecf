/*
 * Keeps combo box entries sorted by text while their item data says what each one stands for.
 */
#include "tvcard/setup/dialog/combo_items.h"

#include <QComboBox>
#include <QLineEdit>

namespace qv {

void AddSortedItem(QComboBox& box, const std::string& text, int data) {
  const QString shown = QString::fromStdString(text);
  int at = box.count();
  while (at > 0 && shown.compare(box.itemText(at - 1), Qt::CaseInsensitive) < 0) --at;
  box.insertItem(at, shown, data);
}

void SelectFirstItem(QComboBox& box) {
  box.setCurrentIndex(box.count() > 0 ? 0 : -1);
  if (box.lineEdit() != nullptr) box.lineEdit()->setCursorPosition(0);
}

int SelectedItemData(const QComboBox& box) {
  const int index = box.currentIndex();
  // In an editable box the current index can stay while the user types, so the text is compared as
  // well.
  if (index < 0 || box.itemText(index) != box.currentText()) return -1;
  return box.itemData(index).toInt();
}

}  // namespace qv
