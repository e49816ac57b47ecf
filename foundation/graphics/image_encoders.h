#pragma once
// Encoders from a pixel buffer into an image file's bytes, for the pictures the program and
// its tools write themselves (skin images, glyphs, previews).
#include <cstdint>
#include <vector>

#include "foundation/graphics/pixel_buffer.h"

namespace qv {

// A PNG file of the picture: RGBA for 32 bits per pixel, RGB for 24. An empty picture raises
// std::invalid_argument; a failure of the encoder std::runtime_error.
std::vector<std::uint8_t> EncodePng(const TPixelBuffer& picture);

}  // namespace qv
