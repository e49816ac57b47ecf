/*
 * Holds the rows of a marks grid and shows them in a Qt table whose cells are drawn by the
 * OnDrawCell callback. The model keeps finished rows, changes them only between the signals Qt
 * expects, and so keeps the view and its selection in step. Removal takes two ways: rows away from
 * the selection go in one layout change, runs the selection touches go as real row removals. For
 * this the model watches the grid's selection, which the constructor connects once setModel has
 * created it. SetColumns must come before rows are added, since it clears them.
 */
#include "recording/markslist/mark_grid.h"

#include <algorithm>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>

namespace qv {
namespace {

// Paints every cell through the grid's painter, on a picture of the cell's size.
class TMarkCellDelegate : public QStyledItemDelegate {
public:
  // The grid is the parent, so Qt deletes the delegate along with it and the reference does not
  // outlive the grid.
  explicit TMarkCellDelegate(TMarkGrid& Grid) : QStyledItemDelegate(&Grid), grid_(Grid) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    if (!grid_.OnDrawCell || Option.rect.isEmpty()) return;
    QImage cell(Option.rect.size(), QImage::Format_RGB32);
    {
      // The inner block ends the canvas before the picture is drawn, so it no longer works on the
      // image by then.
      TCanvas canvas(&cell);
      const QHeaderView& header = *grid_.horizontalHeader();
      int first = -1, last = -1;
      // Goes through the columns as they appear on screen and skips hidden ones, because the
      // frame's ends belong to the outermost visible cells. With column 0 hidden and 1 to 3 shown
      // in order, first is 1 and last is 3.
      for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (header.isSectionHidden(logical)) continue;
        if (first < 0) first = logical;
        last = logical;
      }
      TMarkCellState state;
      state.Selected = (Option.state & QStyle::State_Selected) != 0;
      // The black focus line marks the current cell only, so that moving the current row leaves
      // nothing behind in the cells Qt does not repaint.
      state.Focused = grid_.hasFocus() && grid_.currentIndex() == Index;
      state.FirstVisible = Index.column() == first;
      state.LastVisible = Index.column() == last;
      // The rectangle starts at 0,0 because the painter works on the cell's own picture; its place
      // in the grid matters only for drawImage below.
      grid_.OnDrawCell(canvas, TRect{0, 0, cell.width(), cell.height()}, grid_.Model.Row(Index.row()), Index.column(),
                       state);
    }
    Painter->drawImage(Option.rect.topLeft(), cell);
  }

private:
  TMarkGrid& grid_;
};

}  // namespace

// The rows go too, since their cells were built for the old columns. The reset also makes the view
// drop its selection.
void TMarkGridModel::SetColumns(std::vector<TMarkGridColumn> Columns) {
  beginResetModel();
  columns_ = std::move(Columns);
  rows_.clear();
  endResetModel();
}

// Column must be an existing column; it is not checked.
void TMarkGridModel::SetHeader(int Column, const std::string& Text) {
  columns_[static_cast<std::size_t>(Column)].Header = Text;
  emit headerDataChanged(Qt::Horizontal, Column, Column);
}

// Vanished holds one flag per row. Take rows A to E with B and D vanished and D selected: D is
// held, B is quiet. The first step leaves A C D E with the mark now on row 2, and the second
// removes that row by itself.
void TMarkGridModel::RemoveRows(const std::vector<bool>& Vanished) {
  const std::vector<bool> held = RunsTheSelectionHolds(Vanished);
  std::vector<bool> quiet(Vanished.size());
  for (std::size_t row = 0; row < Vanished.size(); ++row) quiet[row] = Vanished[row] && !held[row];
  RemoveRunsOneByOne(DropRowsAtOnce(quiet, held));
}

// Flags the vanished runs that contain a selected row or the current one. These need a real
// removal, during which Qt moves the current cell and trims the selection. Without a watched
// selection no run is held.
std::vector<bool> TMarkGridModel::RunsTheSelectionHolds(const std::vector<bool>& Vanished) const {
  const std::size_t count = Vanished.size();
  std::vector<bool> held(count, false);
  if (!selection_) return held;
  std::vector<bool> touched(count, false);
  auto touch = [&](int row) {
    // Ignores rows beyond the flags, so an index that does not fit them cannot write outside the
    // vector.
    if (row >= 0 && static_cast<std::size_t>(row) < count) touched[static_cast<std::size_t>(row)] = true;
  };
  for (const QItemSelectionRange& range : selection_->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) touch(row);
  if (selection_->currentIndex().isValid()) touch(selection_->currentIndex().row());
  std::size_t row = 0;
  while (row < count) {
    if (!Vanished[row]) {
      ++row;
      continue;
    }
    const std::size_t first = row;
    bool anyTouched = false;
    // A run is judged as a whole: if B and C vanish together and only C is selected, both are held
    // and leave in one removal.
    for (; row < count && Vanished[row]; ++row) anyTouched = anyTouched || touched[row];
    for (std::size_t inRun = first; inRun < row; ++inRun) held[inRun] = anyTouched;
  }
  return held;
}

// Takes out the flagged rows in one pass with a single pair of layout signals, however many runs
// there are. Returns Marked without the dropped rows, so its flags fit the new row numbers. Drop
// and Marked must both have one entry per row.
std::vector<bool> TMarkGridModel::DropRowsAtOnce(const std::vector<bool>& Drop, const std::vector<bool>& Marked) {
  if (std::find(Drop.begin(), Drop.end(), true) == Drop.end()) return Marked;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
  // The new number of each old row, -1 for dropped ones. Dropping row 1 of four gives 0, -1, 1, 2.
  std::vector<int> moved(rows_.size(), -1);
  std::vector<bool> left;
  std::size_t kept = 0;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (Drop[row]) continue;
    moved[row] = static_cast<int>(kept);
    left.push_back(Marked[row]);
    // Rows before the first dropped one stay where they are; moving a row onto itself could empty
    // it.
    if (kept != row) rows_[kept] = std::move(rows_[row]);
    ++kept;
  }
  rows_.resize(kept);
  // What views and the selection hold in dropped rows is gone, as after a removal.
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& index : from) {
    const int row = moved[static_cast<std::size_t>(index.row())];
    to.append(row < 0 ? QModelIndex() : this->index(row, index.column()));
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
  return left;
}

// Works from the bottom up, so a removal does not shift the rows still to be looked at. With rows
// 1, 2 and 4 of five flagged, 4 goes first, then 1 and 2 together.
void TMarkGridModel::RemoveRunsOneByOne(const std::vector<bool>& Vanished) {
  int row = static_cast<int>(Vanished.size()) - 1;
  while (row >= 0) {
    if (!Vanished[static_cast<std::size_t>(row)]) {
      --row;
      continue;
    }
    const int last = row;
    while (row > 0 && Vanished[static_cast<std::size_t>(row - 1)]) --row;
    // Qt counts the last row in, while erase stops before its end, hence the plus one below. The
    // erase has to stand between the two calls, since views still read the old rows at the first.
    beginRemoveRows({}, row, last);
    rows_.erase(rows_.begin() + row, rows_.begin() + last + 1);
    endRemoveRows();
    --row;
  }
}

void TMarkGridModel::AppendRows(std::vector<TMarkGridRow> Rows) {
  // An empty insertion would announce a last row before the first, which Qt does not allow.
  if (Rows.empty()) return;
  const int first = RowCount();
  beginInsertRows({}, first, first + static_cast<int>(Rows.size()) - 1);
  std::move(Rows.begin(), Rows.end(), std::back_inserter(rows_));
  endInsertRows();
}

void TMarkGridModel::RowsRewritten() {
  // Without rows or columns there is no valid corner cell to announce.
  if (rows_.empty() || columns_.empty()) return;
  emit dataChanged(index(0, 0), index(RowCount() - 1, static_cast<int>(columns_.size()) - 1));
}

// The table has no tree below its cells, so a valid parent has no rows; columnCount follows the
// same rule.
int TMarkGridModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : RowCount(); }

int TMarkGridModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// The delegate paints from the rows directly; this text serves Qt's own uses, such as finding a
// row by typing. A column the row has no cell for gives an empty value.
QVariant TMarkGridModel::data(const QModelIndex& Index, int Role) const {
  if (Role != Qt::DisplayRole || !Index.isValid()) return {};
  const auto& cells = Row(Index.row()).Cells;
  if (Index.column() >= static_cast<int>(cells.size())) return {};
  return QString::fromStdString(cells[static_cast<std::size_t>(Index.column())].Text);
}

QVariant TMarkGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Section < 0 || Section >= static_cast<int>(columns_.size())) return {};
  const TMarkGridColumn& column = columns_[static_cast<std::size_t>(Section)];
  // The narrow columns cut their captions: the whole one shows as the header's tip.
  if (Role == Qt::DisplayRole || Role == Qt::ToolTipRole) return QString::fromStdString(column.Header);
  if (Role == Qt::TextAlignmentRole)
    return QVariant::fromValue(column.Centered ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignVCenter | Qt::AlignLeft);
  return {};
}

TMarkGrid::TMarkGrid(QWidget* Parent) : QTableView(Parent), Model(this) {
  setModel(&Model);
  // Must follow setModel, which creates the selection model that is watched here.
  Model.WatchSelection(selectionModel());
  setItemDelegate(new TMarkCellDelegate(*this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(RowHeight);
  horizontalHeader()->setHighlightSections(false);
  // The last column takes the rest of the width, so long status lines are not cut short.
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSortIndicatorShown(true);
  // Only shows the arrow on column 3. Sorting by a click on the header is not switched on here, so
  // the rows keep the order the model gives them.
  horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
  setFocusPolicy(Qt::StrongFocus);
}

// The model comes first: the header has sections to size and hide only once it knows the columns.
void TMarkGrid::SetColumns(std::vector<TMarkGridColumn> Columns) {
  Model.SetColumns(std::move(Columns));
  const auto& columns = Model.Columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    setColumnWidth(static_cast<int>(i), columns[i].Width);
    setColumnHidden(static_cast<int>(i), columns[i].Hidden);
  }
}

// Sorted because Qt returns the rows in the order of the selection, while callers take the front
// as the topmost row and hand the list on in grid order.
std::vector<int> TMarkGrid::SelectedRows() const {
  std::vector<int> rows;
  if (!selectionModel()) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Rows outside the grid are ignored. The selection is replaced first and the current cell then set
// with NoUpdate, so that the second step does not alter the selection.
void TMarkGrid::SelectRow(int Row) {
  if (Row < 0 || Row >= Model.RowCount()) return;
  selectionModel()->select(Model.index(Row, 0),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selectionModel()->setCurrentIndex(Model.index(Row, 1), QItemSelectionModel::NoUpdate);
}

}  // namespace qv
