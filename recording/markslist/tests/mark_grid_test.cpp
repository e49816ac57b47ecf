// A grid brought in step with its list keeps the user's selection and current row exactly as a
// plain table view does when the same rows are removed one run at a time and the new ones
// appended, whether the vanished rows go at once or one by one.
#include "recording/markslist/mark_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/user_input.h"

namespace qv {
namespace {

// Carries the two fields Refresh uses: Id for the key, and Spare, which it overwrites with -1 and
// then with the row number.
struct TTestMark {
  std::int32_t Id = 0;
  std::int32_t Spare = -1;
};

// The list interface the grid reads: marks sorted by id.
class TTestMarkList {
public:
  // Marks keep the order of Ids, which is the order in which Refresh appends new rows. Nothing is
  // sorted here.
  explicit TTestMarkList(const std::vector<std::int32_t>& Ids) {
    for (const std::int32_t id : Ids) marks_.push_back(std::make_unique<TTestMark>(TTestMark{id}));
  }
  int GetCount() const { return static_cast<int>(marks_.size()); }
  // A const list hands out a changeable mark, because Refresh takes the list as const but writes
  // each mark's Spare.
  TTestMark* GetItem(int Index) const { return marks_[static_cast<std::size_t>(Index)].get(); }
  // Null tells Refresh that the mark is gone. The second parameter is ignored; Refresh passes null
  // for it.
  TTestMark* Find(std::int32_t Id, const TTestMark*) const {
    for (const auto& mark : marks_)
      if (mark->Id == Id) return mark.get();
    return nullptr;
  }

private:
  std::vector<std::unique_ptr<TTestMark>> marks_;
};

// Column 0 holds the id as text because SeenIn identifies rows by it.
void FillTestRow(const TTestMark& Mark, int Row, TMarkGridRow& Target) {
  Target.Cells = {{std::to_string(Mark.Id)}, {std::to_string(Row + 1)}};
}

struct TClick {
  int Row;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

// What the user sees of a table: the rows' keys, the selected ones and the current one.
struct TSeen {
  std::vector<std::string> Keys;
  std::vector<std::string> Selected;
  std::string Current;
};

// Both tables get the same settings, so a difference in the outcome comes from how their models
// change. The fixed row height lets ClickRows work out where a row lies, and at 500 pixels the
// twelve rows of 24, 288 in total, fit without scrolling.
void Prepare(QTableView& View) {
  View.setSelectionBehavior(QAbstractItemView::SelectRows);
  View.setSelectionMode(QAbstractItemView::ExtendedSelection);
  View.verticalHeader()->hide();
  View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  View.verticalHeader()->setDefaultSectionSize(TMarkGrid::RowHeight);
  View.resize(300, 500);
}

void ClickRows(QTableView& View, const std::vector<TClick>& Clicks) {
  // A failed ASSERT leaves only this function; the caller goes on and still compares the tables.
  ASSERT_TRUE(ShowActive(View));
  for (const TClick& click : Clicks)
    UserClick(*View.viewport(), QPoint(40, click.Row * TMarkGrid::RowHeight + TMarkGrid::RowHeight / 2),
              Qt::LeftButton, click.Modifiers);
}

TSeen SeenIn(const QTableView& View) {
  TSeen seen;
  // Reading through the base class lets one function serve both models, and supplies the default
  // role that TMarkGridModel::data does not declare.
  const QAbstractItemModel& model = *View.model();
  auto key = [&model](int row) { return model.data(model.index(row, 0)).toString().toStdString(); };
  for (int row = 0; row < model.rowCount(); ++row) seen.Keys.push_back(key(row));
  std::vector<int> rows;
  for (const QModelIndex& index : View.selectionModel()->selectedRows()) rows.push_back(index.row());
  // Qt promises no order for the selected rows, so they are sorted before the two tables are
  // compared.
  std::sort(rows.begin(), rows.end());
  for (const int row : rows) seen.Selected.push_back(key(row));
  // Without a current row, Current stays empty, which is compared like any other value.
  if (View.currentIndex().isValid()) seen.Current = key(View.currentIndex().row());
  return seen;
}

std::vector<std::int32_t> Without(const std::vector<std::int32_t>& Ids, const std::set<std::int32_t>& Gone) {
  std::vector<std::int32_t> left;
  for (const std::int32_t id : Ids)
    if (!Gone.count(id)) left.push_back(id);
  return left;
}

// The plain table: the vanished rows removed a run at a time from the bottom up, then the new
// rows appended.
TSeen PlainTable(const std::vector<std::int32_t>& Ids, const std::vector<TClick>& Clicks,
                 const std::set<std::int32_t>& Gone, const std::vector<std::int32_t>& Added) {
  // Declared before the view, so that the view is destroyed first.
  QStandardItemModel model(0, 2);
  for (const std::int32_t id : Ids)
    model.appendRow({new QStandardItem(QString::number(id)), new QStandardItem(QString())});
  QTableView view;
  view.setModel(&model);
  Prepare(view);
  ClickRows(view, Clicks);
  // Going from the bottom up keeps the rows still to be checked at their original index in Ids.
  // With 11, 14, 15 and 20 gone from ids starting at 10, the removals are row 10, then rows 4 and
  // 5 together, then row 1.
  for (int row = static_cast<int>(Ids.size()) - 1; row >= 0;) {
    if (!Gone.count(Ids[static_cast<std::size_t>(row)])) {
      --row;
      continue;
    }
    const int last = row;
    while (row > 0 && Gone.count(Ids[static_cast<std::size_t>(row - 1)])) --row;
    model.removeRows(row, last - row + 1);
    // Row stood at the first row of the removed run; the search goes on just above it.
    --row;
  }
  for (const std::int32_t id : Added)
    model.appendRow({new QStandardItem(QString::number(id)), new QStandardItem(QString())});
  return SeenIn(view);
}

TSeen Grid(const std::vector<std::int32_t>& Ids, const std::vector<TClick>& Clicks,
           const std::set<std::int32_t>& Gone, const std::vector<std::int32_t>& Added) {
  TMarkGrid grid;
  grid.SetColumns({{"Schlüssel", 100}, {"#", 100}});
  Prepare(grid);
  // The first refresh fills the empty grid, so the clicks meet the same rows as in the plain
  // table. The list is a temporary and may go after the call, since the model keeps keys and cells
  // but no marks.
  grid.Model.Refresh(TTestMarkList(Ids), FillTestRow);
  ClickRows(grid, Clicks);
  std::vector<std::int32_t> now = Without(Ids, Gone);
  // New marks go behind the remaining ones, as PlainTable appends them.
  now.insert(now.end(), Added.begin(), Added.end());
  grid.Model.Refresh(TTestMarkList(now), FillTestRow);
  return SeenIn(grid);
}

TEST(MarkGridTest, VanishedRowsLeaveSelectionAndCurrentRowAsSingleRemovalsDo) {
  // Qt needs an application object before the first widget is made.
  TestApplication();
  // Clicks name rows while the gone sets name ids; the id is the row plus 10, so a click on row 5
  // chooses mark 15. The expected outcome is not written down but taken from the plain table, run
  // with the same clicks and changes.
  const std::vector<std::int32_t> ids = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  const struct {
    const char* name;
    std::vector<TClick> clicks;
    std::set<std::int32_t> gone;
  } cases[] = {
      {"nothing chosen", {}, {11, 14, 15, 20}},
      {"current row kept, rows go above and below", {{3}}, {11, 15, 16}},
      {"current row goes", {{5}}, {11, 15, 16, 19}},
      {"current row goes with the first rows", {{0}}, {10, 11, 18}},
      {"a range with rows gone inside", {{2}, {8, Qt::ShiftModifier}}, {14, 21}},
      {"a range wholly gone", {{4}, {6, Qt::ShiftModifier}}, {13, 14, 15, 16, 17}},
      {"single rows picked, one gone", {{1}, {7, Qt::ControlModifier}, {9, Qt::ControlModifier}}, {17, 12}},
      {"current row without selection", {{1}, {1, Qt::ControlModifier}}, {11, 13}},
      {"the last rows go", {{11}}, {20, 21}},
      {"every row goes", {{6}}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
  };
  // These ids occur in no case's starting rows, so they are always new. When every row goes, they
  // are the only two left.
  const std::vector<std::int32_t> added = {30, 31};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TSeen expected = PlainTable(ids, c.clicks, c.gone, added);
    const TSeen seen = Grid(ids, c.clicks, c.gone, added);
    // EXPECT lets the remaining comparisons run after a mismatch, so one failing case reports
    // keys, selection and current row together.
    EXPECT_EQ(seen.Keys, expected.Keys);
    EXPECT_EQ(seen.Selected, expected.Selected);
    EXPECT_EQ(seen.Current, expected.Current);
  }
}

}  // namespace
}  // namespace qv
