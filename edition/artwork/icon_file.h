#pragma once
// An icon file with one image of 8 bits per pixel (256-colour palette, transparency mask),
// the form the edition's tray icons are shipped in.
#include <cstdint>
#include <vector>

class QImage;

namespace qv {

// Pixels with alpha below 128 become transparent; the picture must have at most 256 colours.
std::vector<std::uint8_t> EncodeIcon8(const QImage& image);

}  // namespace qv
