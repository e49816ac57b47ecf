/*
 * Builds and paints the entries for the reminders and recordings of one favourite. ConnectionItems
 * copies the marks into plain entries sorted by time; Assign keeps them in items_ and adds one
 * blank QListWidget row for each. The rows hold no text: when Qt paints a row, the delegate takes
 * the entry with the same index and hands it to OnDrawItem. Row n must therefore stay entry n, so
 * rows may not be added, removed or sorted without items_.
 */
#include "recording/markslist/connection_list.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QStyledItemDelegate>

#include "foundation/listings/ch_setup.h"
#include "foundation/time/format_date_time.h"
#include "platform/core/text.h"
#include "recording/marks/fav.h"
#include "recording/marks/rec.h"
#include "recording/marks/rem.h"
#include "recording/markslist/mark_cell_painter.h"
#include "recording/markslist/mark_grid_rows.h"
#include "recording/markslist/mark_pictures.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

TFont ConnectionFont() {
  TFont font;
  font.SetSize(10);
  return font;
}

class TConnectionDelegate : public QStyledItemDelegate {
public:
  explicit TConnectionDelegate(TConnectionList& List) : QStyledItemDelegate(&List), list_(List) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const auto row = static_cast<std::size_t>(Index.row());
    if (!list_.OnDrawItem || row >= list_.Items().size() || Option.rect.isEmpty()) return;
    // The entry is drawn into its own image from 0,0 and then copied into place, so OnDrawItem
    // needs no offset. The inner block ends the canvas before the image is used.
    QImage item(Option.rect.size(), QImage::Format_RGB32);
    {
      TCanvas canvas(&item);
      list_.OnDrawItem(canvas, TRect{0, 0, item.width(), item.height()}, list_.Items()[row],
                       (Option.state & QStyle::State_Selected) != 0,
                       list_.hasFocus() && list_.currentIndex().row() == Index.row());
    }
    Painter->drawImage(Option.rect.topLeft(), item);
  }

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override {
    return {Option.rect.width(), ConnectionItemHeight()};
  }

private:
  TConnectionList& list_;
};

}  // namespace

std::vector<TConnectionItem> ConnectionItems(const TFav& Fav) {
  std::vector<TConnectionItem> items;
  for (const TRem* rem : Fav.Reminders)
    items.push_back({true, rem->Id, rem->Cast->Title, rem->Cast->ChannelId, rem->Cast->Start, rem->Cast->Start});
  // A recording shows its broadcast's start but sorts by its own. With both broadcasts at 45000.50
  // and a recording Start of 45000.49, the recording comes before the reminder although both show
  // the same time.
  for (const TRec* rec : Fav.Recordings)
    items.push_back({false, rec->Id, rec->Cast->Title, rec->Cast->ChannelId, rec->Cast->Start, rec->Start});
  std::stable_sort(items.begin(), items.end(),
                   [](const TConnectionItem& a, const TConnectionItem& b) { return a.SortKey < b.SortKey; });
  return items;
}

// Drops one character at a time, counted in UTF-8 characters so that none is split. "News" on
// "One" gives "News  (One)"; cut to eight characters it becomes "News  (O...", cut to exactly
// "News" it gets no dots.
std::string FitConnectionTitle(TCanvas& Canvas, const std::string& Title, const std::string& Channel, int Width) {
  const std::string full = Title + "  (" + Channel + ")";
  std::string text = full;
  std::size_t length = Utf8Length(text);
  while (length > 0 && Canvas.TextWidth(text) > Width) text = Utf8Left(full, --length);
  return text == Title ? text : text == full ? text : text + "...";
}

void DrawConnectionItem(TCanvas& Canvas, const TRect& Rect, const TConnectionItem& Item, bool Selected, bool Focused,
                        const TMarkColors& Colors, const TChSetup* Channels, TDateTime Today) {
  TMarkCellState state;
  state.Selected = Selected;
  state.Focused = Focused;
  state.FirstVisible = state.LastVisible = true;
  Canvas.Brush.Color = CellColor(Colors, 0, Selected);
  Canvas.Brush.Style = TBrushStyle::bsSolid;
  Canvas.FillRect(Rect);
  DrawCellFrame(Canvas, Rect, state, Colors);
  DrawMarkPicture(Canvas, TPictureSet::psFavorite, Item.Reminder ? picSpeaker : picCamera, Rect.Left + 12, Rect.Top + 8);
  // The font goes in before the colour, which the assignment would replace, and before
  // FitConnectionTitle measures with it.
  Canvas.Font = ConnectionFont();
  Canvas.Font.Color = Colors.Text;
  Canvas.Brush.Style = TBrushStyle::bsClear;
  const std::string channel = Channels ? Channels->GetChannelName(Item.ChannelId) : std::string();
  Canvas.TextOut(Rect.Left + 40, Rect.Top + 6, FitConnectionTitle(Canvas, Item.Title, channel, Rect.Right - Rect.Left - 46));
  Canvas.TextOut(Rect.Left + 40, Rect.Top + 8 + Canvas.TextHeight("Ä"),
                 FormatDayLabel(Today, Item.Start) + "  " + FormatDateTime(WindowText(114010011), Item.Start));
}

int ConnectionItemHeight() {
  QImage scratch(1, 1, QImage::Format_RGB32);
  TCanvas canvas(&scratch);
  canvas.Font = ConnectionFont();
  // Must match the offsets in DrawConnectionItem: with a text height of 15 the item is 42 high,
  // the title spans 6 to 21, the time 23 to 38, and 4 stay free.
  return 2 * canvas.TextHeight("Ä") + 12;
}

TConnectionList::TConnectionList(QWidget* Parent) : QListWidget(Parent) {
  setItemDelegate(new TConnectionDelegate(*this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  setMinimumWidth(60);
}

void TConnectionList::Assign(std::vector<TConnectionItem> Items) {
  // The rows go before the entries are replaced, so no old row meets a new entry.
  clear();
  items_ = std::move(Items);
  for (std::size_t i = 0; i < items_.size(); ++i) addItem(QString());
}

void TConnectionList::Clear() {
  clear();
  items_.clear();
}

std::vector<TConnectionItem> TConnectionList::SelectedItems() const {
  std::vector<TConnectionItem> selected;
  for (int row = 0; row < count(); ++row)
    if (item(row)->isSelected()) selected.push_back(items_[static_cast<std::size_t>(row)]);
  return selected;
}

}  // namespace qv
