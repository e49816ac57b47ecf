#pragma once
// A picture as the bytes of a 24-bit BMP file, as a skin carries its pictures.
#include <string>

class QImage;

namespace qv {

std::string BmpBytes(const QImage& image);

}  // namespace qv
