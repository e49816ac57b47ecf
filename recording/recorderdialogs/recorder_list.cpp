/*
 * Fills and paints a list of recorders. Appending one leaves its pointer in the row's item and its
 * logo in a vector beside the items, so the row number is the key to both, and rows have to come
 * and go through AddRecorder and ClearRecorders. To paint a row the delegate asks the list for
 * recorder and logo, calls the dialog's line function afresh and reads the skin's colours, so a
 * repaint is enough to show a changed state. The recorders themselves are not owned here and must
 * outlive their rows.
 */
#include "recording/recorderdialogs/recorder_list.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "foundation/graphics/color_math.h"
#include "platform/gui/qt_color.h"
#include "recording/recorders/recorder.h"
#include "recording/recorderdialogs/recorder_logo.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int LogoLeft = 12;
constexpr int LogoColumn = 66;
constexpr int RightMargin = 6;
constexpr int SmallestPoints = 6;

// A line too wide for the room its row leaves is set in the narrow face, and smaller while it
// still does not fit, so that a long name with its "(Haupt-Rekorder)" is not cut.
QFont RowLineFont(const TRecorderRowLine& Line, const QString& Text, int Room) {
  QFont font("Arial");
  font.setPointSize(Line.PointSize);
  font.setBold(Line.Bold);
  // The steps for an 8 point line are Arial 8, then Arial Narrow at 8, 7 and 6. There the loop
  // ends even if the text is still too wide, which also covers a Room of zero or less.
  if (QFontMetrics(font).horizontalAdvance(Text) <= Room) return font;
  font.setFamily("Arial Narrow");
  while (QFontMetrics(font).horizontalAdvance(Text) > Room && font.pointSize() > SmallestPoints)
    font.setPointSize(font.pointSize() - 1);
  return font;
}

struct TRowColors {
  TColor Base = clWindow, Text = clWindowText, Highlight = clHighlight, Warning = 0x0000FF;
};

TRowColors SkinColors() {
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return {};
  // The values are matched to the fields of TRowColors by position, so both orders have to change
  // together.
  return {skin->ColMemoGround, skin->ColMemoText, skin->ColTitels, skin->ColTextWarning};
}

class TRecorderRowDelegate : public QStyledItemDelegate {
public:
  // The list is also the delegate's QObject parent and deletes it, since a view does not take
  // ownership of its delegate.
  explicit TRecorderRowDelegate(TRecorderList& List) : QStyledItemDelegate(&List), list_(List) {}

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override {
    return {Option.rect.width(), list_.RowHeight()};
  }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const TRecorder* recorder = list_.RecorderAt(Index.row());
    if (!recorder) return;
    const TRowColors colors = SkinColors();
    const QRect row = Option.rect;
    const bool selected = Option.state & QStyle::State_Selected;
    TColor from = BlendColors(colors.Base, colors.Text, 3);
    TColor to = BlendColors(colors.Base, colors.Text, 20);
    if (selected) {
      from = BlendColors(from, colors.Highlight, 30);
      to = BlendColors(to, colors.Highlight, 30);
    }
    Painter->save();
    QLinearGradient gradient(row.topLeft(), row.topRight());
    gradient.setColorAt(0, ToQColor(from));
    gradient.setColorAt(1, ToQColor(to));
    Painter->fillRect(row, gradient);

    const QPixmap& logo = list_.LogoAt(Index.row());
    if (!logo.isNull()) {
      // Logos are shrunk, not enlarged. In a row 48 pixels high a logo of 132 x 40 becomes 66 x 20
      // and is drawn at x = 12, y = 14; one 40 pixels wide keeps its size and is centred in the
      // column at x = 12 + 13 = 25.
      const QPixmap shown = logo.width() > LogoColumn || logo.height() > row.height()
                                ? logo.scaled(LogoColumn, row.height(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : logo;
      const int x = row.left() + LogoLeft + std::max(0, (LogoColumn - shown.width()) / 2);
      const int y = row.top() + std::max(0, (row.height() - shown.height()) / 2);
      Painter->drawPixmap(x, y, shown);
    }

    for (const TRecorderRowLine& line : list_.Lines()(*recorder)) {
      const QString text = QString::fromStdString(line.Text);
      const QFont font = RowLineFont(line, text, row.width() - line.X - RightMargin);
      Painter->setFont(font);
      Painter->setPen(ToQColor(line.Warning ? colors.Warning : colors.Text));
      // The line's Y is the top of its text while drawText wants the baseline, hence the ascent of
      // the font really chosen: a line set smaller keeps its top edge.
      Painter->drawText(row.left() + line.X, row.top() + line.Y + QFontMetrics(font).ascent(), text);
    }

    Painter->setPen(ToQColor(BlendColors(to, clBlack, 25)));
    Painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    Painter->setPen(ToQColor(BlendColors(from, clWhite, 50)));
    Painter->drawLine(row.left(), row.top(), row.right(), row.top());
    if (Option.state & QStyle::State_HasFocus) {
      Painter->setPen(QPen(ToQColor(colors.Text), 1, Qt::DotLine));
      // Without this the frame could be filled and cover the text. The rectangle is drawn in by
      // enough to stay inside the edge lines above and below.
      Painter->setBrush(Qt::NoBrush);
      Painter->drawRoundedRect(row.adjusted(1, 1, -2, -2), 4, 4);
    }
    Painter->restore();
  }

private:
  TRecorderList& list_;
};

}  // namespace

TRecorderList::TRecorderList(QWidget* Parent, int RowHeight, TRowLines Lines)
    : QListWidget(Parent), rowHeight_(RowHeight), lines_(std::move(Lines)) {
  setItemDelegate(new TRecorderRowDelegate(*this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Rows are drawn to the list's width: there is nothing to scroll to sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TRecorderList::AddRecorder(TRecorder* Recorder) {
  // The item joins the end of the list in its constructor. Its logo must follow even when it is
  // null, because LogoAt indexes the vector by row without a check.
  auto* item = new QListWidgetItem(QString::fromStdString(Recorder->Name), this);
  // Stored as void*, so RecorderAt has to cast back to exactly this type.
  item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(Recorder)));
  item->setSizeHint({0, rowHeight_});
  logos_.push_back(LoadRecorderLogo(Recorder->InterfaceFolder));
}

TRecorder* TRecorderList::RecorderAt(int Row) const {
  // A row out of range, -1 included, has no item and so gives null.
  const QListWidgetItem* row = item(Row);
  return row ? static_cast<TRecorder*>(row->data(Qt::UserRole).value<void*>()) : nullptr;
}

TRecorder* TRecorderList::SelectedRecorder() const {
  // Asks for the selection, not the current row, which can remain after the selection was cleared.
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? nullptr : RecorderAt(row(selected.front()));
}

void TRecorderList::ClearRecorders() {
  clear();
  logos_.clear();
}

}  // namespace qv
