#pragma once
// The grid of the marks list window: a table of marks, one row per mark, that follows the user
// marks store without being rebuilt. Each row keeps the mark's key (column 0) and the mark
// itself; a refresh looks every row's key up in the store's list, rewrites the rows it finds,
// drops the ones it no longer finds and appends the marks no row shows yet, so rows keep their
// place. Every cell is painted by the window through a TCanvas.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QTableView>

#include "foundation/graphics/color.h"
#include "platform/gui/canvas.h"

namespace qv {

// The small picture sets the grid columns draw from.
enum class TPictureSet : std::uint8_t { psNone, psRecordState, psSearchKind, psFavorite };

struct TMarkGridColumn {
  std::string Header;
  int Width = 0;
  bool Hidden = false;
  bool Centered = false;
  TPictureSet Pictures = TPictureSet::psNone;
  // Where a cell's picture and text begin; a picture at -1 is centred.
  int ImageLeft = -1;
  int TextLeft = 4;
};

struct TMarkGridCell {
  std::string Text;
  int Image = -1;  // index in the column's picture set; -1 none
};

// A row names its mark by key; painting and commands look the mark up, since the store may
// have dropped it before the next refresh.
struct TMarkGridRow {
  std::int32_t Key = 0;
  std::vector<TMarkGridCell> Cells;
  TColor TextColor = clNone;  // clNone: the grid's
};

// The marks of the grid's selected rows that List (a TMarkList) still holds, top down.
template <class TList>
auto MarksOfRows(const TList& List, const std::vector<TMarkGridRow>& Rows, const std::vector<int>& Selected) {
  std::vector<decltype(List.GetItem(0))> marks;
  for (const int row : Selected)
    if (auto* mark = List.Find(Rows[static_cast<std::size_t>(row)].Key, nullptr)) marks.push_back(mark);
  return marks;
}

// What the painter of a cell is told besides the cell.
struct TMarkCellState {
  bool Selected = false;
  bool Focused = false;
  bool FirstVisible = false;
  bool LastVisible = false;
};

class TMarkGridModel : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetColumns(std::vector<TMarkGridColumn> Columns);
  const std::vector<TMarkGridColumn>& Columns() const { return columns_; }
  void SetHeader(int Column, const std::string& Text);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const TMarkGridRow& Row(int Index) const { return rows_[static_cast<std::size_t>(Index)]; }
  const std::vector<TMarkGridRow>& Rows() const { return rows_; }

  // Brings the rows in step with a list of marks (TMarkList) whose marks have an Id and a
  // Spare field; Fill writes a row from its mark and the row's index. Afterwards every mark's
  // Spare holds its row.
  template <class TList, class TFill>
  void Refresh(const TList& List, const TFill& Fill);

  // The view's selection: vanished rows it holds (or its current row) leave the grid as single
  // removals, so that the selection moves and reports them as always; the rest go at once.
  void WatchSelection(const QItemSelectionModel* Selection) { selection_ = Selection; }

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
  // Removes the rows flagged: the runs of neighbours the selection holds one at a time from the
  // bottom up (each removal costs the views a pass over all rows), all others in one pass.
  void RemoveRows(const std::vector<bool>& Vanished);
  // Of the vanished rows, those in a run of neighbours that holds a selected or the current row.
  std::vector<bool> RunsTheSelectionHolds(const std::vector<bool>& Vanished) const;
  // Drops the flagged rows in one layout change and gives the flags of Marked for the rows left.
  std::vector<bool> DropRowsAtOnce(const std::vector<bool>& Drop, const std::vector<bool>& Marked);
  void RemoveRunsOneByOne(const std::vector<bool>& Vanished);
  void AppendRows(std::vector<TMarkGridRow> Rows);
  void RowsRewritten();

  std::vector<TMarkGridColumn> columns_;
  std::vector<TMarkGridRow> rows_;
  const QItemSelectionModel* selection_ = nullptr;
};

template <class TList, class TFill>
void TMarkGridModel::Refresh(const TList& List, const TFill& Fill) {
  for (int i = 0; i < List.GetCount(); ++i) List.GetItem(i)->Spare = -1;
  std::vector<bool> vanished(rows_.size(), false);
  std::vector<decltype(List.GetItem(0))> kept;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    auto* mark = List.Find(rows_[row].Key, nullptr);
    // A second row of the same mark goes too.
    if (!mark || mark->Spare != -1) {
      vanished[row] = true;
      continue;
    }
    mark->Spare = 0;
    kept.push_back(mark);
  }
  RemoveRows(vanished);
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    kept[row]->Spare = static_cast<std::int32_t>(row);
    Fill(*kept[row], static_cast<int>(row), rows_[row]);
  }
  RowsRewritten();
  std::vector<TMarkGridRow> added;
  for (int i = 0; i < List.GetCount(); ++i) {
    auto* mark = List.GetItem(i);
    if (mark->Spare != -1) continue;
    const int row = RowCount() + static_cast<int>(added.size());
    mark->Spare = row;
    TMarkGridRow& fresh = added.emplace_back();
    fresh.Key = mark->Id;
    Fill(*mark, row, fresh);
  }
  AppendRows(std::move(added));
}

class TMarkGrid : public QTableView {
public:
  using TCellPainter = std::function<void(TCanvas& Canvas, const TRect& Rect, const TMarkGridRow& Row, int Column,
                                          const TMarkCellState& State)>;

  explicit TMarkGrid(QWidget* Parent = nullptr);

  TMarkGridModel Model;
  // Paints one cell; without it cells stay empty.
  TCellPainter OnDrawCell;

  void SetColumns(std::vector<TMarkGridColumn> Columns);
  // The selected rows, top down.
  std::vector<int> SelectedRows() const;
  void SelectRow(int Row);

  static constexpr int RowHeight = 24;
};

}  // namespace qv
