#pragma once
// Small image files made on the spot for the picture tests.
#include <gif_lib.h>
#include <jpeglib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/graphics/image_encoders.h"
#include "foundation/graphics/pixel_buffer.h"

namespace qv::test {

using TBytes = std::vector<std::uint8_t>;

// A picture whose pixels tell their position: red = x * 10, green = y * 10, blue = 100.
inline TPixelBuffer PositionPicture(int width, int height) {
  TPixelBuffer p(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.At(x, y) = {100, static_cast<std::uint8_t>(y * 10), static_cast<std::uint8_t>(x * 10), 255};
  return p;
}

inline TBytes EncodePng(const TPixelBuffer& pixels) { return qv::EncodePng(pixels); }

// A JPEG of one colour at top quality, so the decoded pixels stay within a step or two of it.
inline TBytes EncodeJpeg(int width, int height, TBGRA colour) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  for (std::size_t x = 0; x < row.size(); x += 3) {
    row[x] = colour.r;
    row[x + 1] = colour.g;
    row[x + 2] = colour.b;
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  TBytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

// A GIF of the given palette indexes (row by row), colour 0 transparent when asked; the number
// of colours must be a power of two.
inline TBytes EncodeGif(int width, int height, const std::vector<GifPixelType>& indexes,
                        std::initializer_list<GifColorType> colours, bool firstTransparent, bool interlaced) {
  TBytes bytes;
  auto write = [](GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<TBytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, write, &error);
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.begin());
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  if (firstTransparent) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, 0};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
  }
  EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
  constexpr int Start[] = {0, 4, 2, 1}, Step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
    for (int y = interlaced ? Start[pass] : 0; y < height; y += interlaced ? Step[pass] : 1)
      EGifPutLine(gif, const_cast<GifPixelType*>(indexes.data()) + y * width, width);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

// A 35-byte GIF whose logical screen claims 16384 x 4096 pixels around one red 1 x 1 frame at
// (left, top).
inline TBytes HugeScreenGif(std::uint8_t left = 0, std::uint8_t top = 0) {
  return {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x40, 0x00, 0x10, 0x80, 0, 0,  // screen, 2 colours
          0, 0, 0, 255, 0, 0,                                                 // black, red
          0x2C, left, 0, top, 0, 1, 0, 1, 0, 0,                               // the frame
          2, 2, 0x4C, 0x01, 0,                                                // clear, 1, end
          0x3B};
}

// A PNG that claims width x height grey pixels (8 bits) and holds no image data: 65 bytes with
// valid checksums, which a reader accepts until it looks for the pixels.
inline TBytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  TBytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto chunk = [&](const char* type, const TBytes& data) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start)));
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(crc >> shift));
  };
  TBytes header;
  for (const std::uint32_t side : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(side >> shift));
  header.insert(header.end(), {8, 0, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  chunk("IEND", {});
  return png;
}

inline void PutLE(TBytes& bytes, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A picture as the picture streams store it: the name's length in NameWidth bytes, the name, a
// 32-bit size (any value, to build damaged pictures) and the data.
inline TBytes StoredPicture(const std::string& name, std::int32_t size, const TBytes& data, int NameWidth = 4) {
  TBytes bytes;
  PutLE(bytes, static_cast<std::uint32_t>(name.size()), NameWidth);
  bytes.insert(bytes.end(), name.begin(), name.end());
  PutLE(bytes, static_cast<std::uint32_t>(size), 4);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// One tagged item: a tag byte, a 32-bit length (any value, to build damaged items), the payload.
inline void PutItem(TBytes& bytes, std::uint8_t tag, std::int32_t length, const TBytes& payload) {
  bytes.push_back(tag);
  PutLE(bytes, static_cast<std::uint32_t>(length), 4);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
}

inline void PutItem(TBytes& bytes, std::uint8_t tag, const TBytes& payload) {
  PutItem(bytes, tag, static_cast<std::int32_t>(payload.size()), payload);
}

// A device-independent bitmap with a 40-byte header; rows as given (bottom row first unless
// height is negative), each already padded to 4 bytes.
inline TBytes MakeDib(int width, int height, int bitCount, std::uint32_t compression,
                      const std::vector<TBGRA>& palette, const TBytes& rows) {
  TBytes dib;
  PutLE(dib, 40, 4);
  PutLE(dib, static_cast<std::uint32_t>(width), 4);
  PutLE(dib, static_cast<std::uint32_t>(height), 4);
  PutLE(dib, 1, 2);
  PutLE(dib, static_cast<std::uint32_t>(bitCount), 2);
  PutLE(dib, compression, 4);
  PutLE(dib, static_cast<std::uint32_t>(rows.size()), 4);
  PutLE(dib, 0, 4);
  PutLE(dib, 0, 4);
  PutLE(dib, static_cast<std::uint32_t>(palette.size()), 4);
  PutLE(dib, 0, 4);
  for (const TBGRA& c : palette) dib.insert(dib.end(), {c.b, c.g, c.r, 0});
  dib.insert(dib.end(), rows.begin(), rows.end());
  return dib;
}

inline TBytes MakeBmp(const TBytes& dib, std::size_t paletteBytes) {
  TBytes bmp{'B', 'M'};
  PutLE(bmp, static_cast<std::uint32_t>(14 + dib.size()), 4);
  PutLE(bmp, 0, 4);
  PutLE(bmp, static_cast<std::uint32_t>(14 + 40 + paletteBytes), 4);
  bmp.insert(bmp.end(), dib.begin(), dib.end());
  return bmp;
}

// An icon file holding the given images, each listed with its width and height.
inline TBytes MakeIco(const std::vector<std::pair<int, TBytes>>& images) {
  TBytes ico;
  PutLE(ico, 0, 2);
  PutLE(ico, 1, 2);
  PutLE(ico, static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const auto& [side, data] : images) {
    ico.insert(ico.end(), {static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(side), 0, 0});
    PutLE(ico, 1, 2);
    PutLE(ico, 32, 2);
    PutLE(ico, static_cast<std::uint32_t>(data.size()), 4);
    PutLE(ico, offset, 4);
    offset += static_cast<std::uint32_t>(data.size());
  }
  for (const auto& image : images) ico.insert(ico.end(), image.second.begin(), image.second.end());
  return ico;
}

}  // namespace qv::test
