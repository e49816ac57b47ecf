/*
 * Builds a two-level tree from a genre table and later gives its nodes their state pictures. Each
 * node carries its genre's table index, so the tree must be refilled when the table's order
 * changes.
 */
#include "ui/controls/genre_tree.h"

#include <QTreeWidget>

#include "foundation/listings/genre_clicks.h"
#include "foundation/listings/genres.h"

namespace qv {
namespace {

constexpr int GenreIndexRole = Qt::UserRole;

}  // namespace

void FillGenreTree(QTreeWidget& Tree, const TGenres& Genres) {
  Tree.clear();
  QTreeWidgetItem* main = nullptr;
  for (std::size_t i = 0; i < Genres.Items.size(); ++i) {
    const TGenre& genre = Genres.Items[i];
    // Codes 100, 101, 200 give two top nodes, with 101 under the first. A genre that precedes them
    // is not kept as main, so it gets no children.
    QTreeWidgetItem* node =
        IsMainGenreCode(genre.Code) || !main ? new QTreeWidgetItem(&Tree) : new QTreeWidgetItem(main);
    if (IsMainGenreCode(genre.Code)) main = node;
    node->setText(0, QString::fromStdString(genre.Name));
    node->setData(0, GenreIndexRole, QVariant::fromValue(i));
  }
}

std::size_t GenreOfNode(const QTreeWidgetItem& Node) { return Node.data(0, GenreIndexRole).value<std::size_t>(); }

void ShowGenreStates(QTreeWidget& Tree, const TGenres& Genres, const std::vector<QPixmap>& Images) {
  if (!Images.empty()) Tree.setIconSize(Images.front().size());
  for (QTreeWidgetItemIterator it(&Tree); *it; ++it) {
    const std::size_t index = GenreOfNode(**it);
    // An index beyond the table falls back on picture 0.
    const std::size_t image = index < Genres.Items.size() ? Genres.Items[index].State + 1u : 0u;
    (*it)->setIcon(0, image < Images.size() ? QIcon(Images[image]) : QIcon());
  }
}

}  // namespace qv
