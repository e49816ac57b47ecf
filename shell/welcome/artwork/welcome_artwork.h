#pragma once
// The pictures of the first start, drawn here at build time: the welcome window's background
// and the pictures its pages show, and the header of the window that imports an older
// installation. Each is named as the window's image component it fills.
#include <QImage>
#include <string>
#include <vector>

namespace qv {

struct TWelcomePicture {
  std::string Name;
  QImage Image;
};

std::vector<TWelcomePicture> DrawWelcomePictures();

}  // namespace qv
