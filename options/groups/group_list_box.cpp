/*
 * Shows channel groups as rows that hold a name as text and, as user data, a plain pointer to the
 * group's channel list. AddGroup stores the pointer, GroupOf returns it, and the row delegate
 * follows it at each paint to get the count, so no count is kept in the row. The list box does not
 * own the channel lists: a pointer must stay valid for as long as its row can be painted.
 */
#include "options/groups/group_list_box.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "foundation/base/int_obj_list.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/owner_draw_state.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int ChannelsRole = Qt::UserRole;

// boxGroupsDrawItem: background, name at the left + 20, the channel count at the right - 40,
// both centred by the height of "A", then the frame.
class TGroupRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const QRect row = Option.rect;
    // The row is drawn in a bitmap of its own with its origin at 0, 0 and copied to its place at
    // the end, so the positions below are relative to the row.
    TBitmap bitmap(row.width(), row.height());
    TCanvas& canvas = bitmap.Canvas();
    const TRect bounds{0, 0, row.width(), row.height()};
    TOwnerDrawState state = 0;
    if (Option.state & QStyle::State_Selected) state |= odSelected;
    if (Option.state & QStyle::State_HasFocus) state |= odFocused;
    const TSkinNew* skin = WindowServices().Skin;
    if (skin) {
      skin->DrawItemBackground(canvas, bounds, (state & odSelected) != 0, state);
    } else {
      canvas.Brush.Color = clWindow;
      canvas.FillRect(bounds);
    }
    // A clear brush lets the item background show through behind the text.
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font = TFont{.Name = "Arial", .Color = skin ? skin->ColMemoText : clWindowText};
    canvas.Font.SetSize(10);
    // In a row of 24 with letters 16 high, top is 4.
    const int top = (row.height() - canvas.TextHeight("A")) / 2;
    canvas.TextOut(20, top, Index.data(Qt::DisplayRole).toString().toStdString());
    const auto* channels = static_cast<const TIntObjList*>(Index.data(ChannelsRole).value<void*>());
    canvas.TextOut(row.width() - 40, top, std::to_string(channels ? channels->GetCount() : 0));
    // Comes after the texts so that they cannot cover the frame.
    if (skin) skin->DrawItemFrame(canvas, bounds, state);
    Painter->drawImage(row.topLeft(), bitmap.Image());
  }

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override {
    return {Option.rect.width(), TGroupListBox::RowHeight};
  }
};

}  // namespace

TGroupListBox::TGroupListBox(QWidget* Parent) : QListWidget(Parent) {
  // The view does not take ownership of a delegate; having the list as parent frees it.
  setItemDelegate(new TGroupRowDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TGroupListBox::AddGroup(const std::string& Name, TIntObjList* Channels) {
  // Giving the list as parent appends the row at once and lets the list own it.
  auto* row = new QListWidgetItem(QString::fromStdString(Name), this);
  row->setData(ChannelsRole, QVariant::fromValue<void*>(Channels));
}

TIntObjList* TGroupListBox::GroupOf(int Row) const {
  // item() gives null for a row out of range, and the result is then null too.
  const QListWidgetItem* row = item(Row);
  return row ? static_cast<TIntObjList*>(row->data(ChannelsRole).value<void*>()) : nullptr;
}

}  // namespace qv
