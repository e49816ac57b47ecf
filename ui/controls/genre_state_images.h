#pragma once
// The state pictures of the genre tree: small (12 pixels high) and big (26 x 20), light for a
// light tree and dark for a dark one. A list holds four pictures: index 0 unused, then off, on
// and mixed, so that a genre's state + 1 picks its picture.
#include <functional>
#include <vector>

#include <QPixmap>

#include "foundation/graphics/color.h"

namespace qv {

enum class TGenreImageList { SmallLight, BigLight, SmallDark, BigDark };

// By the tree colour's lightness (above 20 of 100 is light) and the tree's font size (above 13
// takes the big pictures).
TGenreImageList GenreImageListFor(TColor TreeColor, int FontSize);

using TGenreImageSource = std::function<std::vector<QPixmap>(TGenreImageList List)>;
// The platform's check box, drawn in the light or dark colours of the list.
std::vector<QPixmap> DrawnGenreImages(TGenreImageList List);

}  // namespace qv
