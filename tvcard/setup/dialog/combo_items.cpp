#include "tvcard/setup/dialog/combo_items.h"

#include <QComboBox>

namespace qv {

void AddSortedItem(QComboBox& box, const std::string& text, int data) {
  const QString shown = QString::fromStdString(text);
  int at = box.count();
  while (at > 0 && shown.compare(box.itemText(at - 1), Qt::CaseInsensitive) < 0) --at;
  box.insertItem(at, shown, data);
}

int SelectedItemData(const QComboBox& box) {
  const int index = box.currentIndex();
  if (index < 0 || box.itemText(index) != box.currentText()) return -1;
  return box.itemData(index).toInt();
}

}  // namespace qv
