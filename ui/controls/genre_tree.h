#pragma once
// The genre tree of a genre table: main genres (codes that are whole multiples of 100) as top
// nodes with the genres after them as their children, and each node's state picture.
#include <cstddef>
#include <vector>

#include <QPixmap>

class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class TGenres;

// A genre before any main genre becomes a top node too.
void FillGenreTree(QTreeWidget& Tree, const TGenres& Genres);
// The index in the table of the node's genre.
std::size_t GenreOfNode(const QTreeWidgetItem& Node);
// Images[state + 1] on every node (none where the list is too short); the tree's icon size
// becomes the pictures' size.
void ShowGenreStates(QTreeWidget& Tree, const TGenres& Genres, const std::vector<QPixmap>& Images);

}  // namespace qv
