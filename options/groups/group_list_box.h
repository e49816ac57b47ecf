#pragma once
// The rows of the channel group dialog: each group's name with the number of its channels,
// drawn in the skin's list-item look, 24 pixels high. Each row's data is its group's id list.
#include <QListWidget>

namespace qv {

class TIntObjList;

class TGroupListBox : public QListWidget {
public:
  static constexpr int RowHeight = 24;

  explicit TGroupListBox(QWidget* Parent = nullptr);

  void AddGroup(const std::string& Name, TIntObjList* Channels);
  TIntObjList* GroupOf(int Row) const;
};

}  // namespace qv
