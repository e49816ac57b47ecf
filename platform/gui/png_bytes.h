#pragma once
// A picture drawn with Qt as the bytes of a PNG file, as the program's pictures arrive from
// files and streams.
#include <cstdint>
#include <vector>

class QImage;

namespace qv {

// Empty when the picture cannot be encoded (an empty one).
std::vector<std::uint8_t> PngBytes(const QImage& image);

}  // namespace qv
