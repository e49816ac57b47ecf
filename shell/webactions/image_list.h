#pragma once
// A list of pictures of one size, chosen by index, as menus and trees take their images.
#include <vector>

#include <QIcon>
#include <QImage>
#include <QSize>

namespace qv {

struct TImageList {
  QSize Size;
  std::vector<QImage> Images;

  int Count() const { return static_cast<int>(Images.size()); }
  // An empty icon for an index outside the list.
  QIcon Icon(int Index) const {
    return Index >= 0 && Index < Count() ? QIcon(QPixmap::fromImage(Images[static_cast<std::size_t>(Index)])) : QIcon();
  }
};

}  // namespace qv
