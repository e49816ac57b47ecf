#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/graphics/image_decoders.h"

namespace qv {
namespace {

struct TGifSource {
  TImageBytes data;
  std::size_t position = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* buffer, int count) {
  auto& source = *static_cast<TGifSource*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), source.data.size() - source.position);
  if (n > 0) std::memcpy(buffer, source.data.data() + source.position, n);
  source.position += n;
  return static_cast<int>(n);
}

struct TGifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using TGifFile = std::unique_ptr<GifFileType, TGifCloser>;

// Reads the frame's index rows in display order, undoing the interlaced row order.
bool ReadFrameIndexes(GifFileType* gif, std::vector<GifPixelType>& indexes) {
  const GifImageDesc& desc = gif->Image;
  indexes.resize(static_cast<std::size_t>(desc.Width) * static_cast<std::size_t>(desc.Height));
  const auto row = [&](int y) { return indexes.data() + static_cast<std::size_t>(y) * desc.Width; };
  if (!desc.Interlace) {
    for (int y = 0; y < desc.Height; ++y)
      if (DGifGetLine(gif, row(y), desc.Width) != GIF_OK) return false;
    return true;
  }
  constexpr int Start[] = {0, 4, 2, 1};
  constexpr int Step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = Start[pass]; y < desc.Height; y += Step[pass])
      if (DGifGetLine(gif, row(y), desc.Width) != GIF_OK) return false;
  return true;
}

}  // namespace

// The first frame over a transparent logical screen, as a still picture shows it.
TDecodeResult DecodeGif(TImageBytes data, TPixelBuffer& out) {
  TGifSource source{data};
  int error = 0;
  const TGifFile gif(DGifOpen(&source, ReadGifBytes, &error));
  if (!gif || !PictureSizeAllowed(gif->SWidth, gif->SHeight)) return TDecodeResult::Damaged;
  int transparent = NO_TRANSPARENT_COLOR;
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  while (DGifGetRecordType(gif.get(), &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return TDecodeResult::Damaged;
      for (bool first = true; block != nullptr; first = false) {
        GraphicsControlBlock control;
        if (first && code == GRAPHICS_EXT_FUNC_CODE && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
          transparent = control.TransparentColor;
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return TDecodeResult::Damaged;
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return TDecodeResult::Damaged;
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours || !PictureSizeAllowed(desc.Width, desc.Height)) return TDecodeResult::Damaged;
    std::vector<GifPixelType> indexes;
    if (!ReadFrameIndexes(gif.get(), indexes)) return TDecodeResult::Damaged;
    TPixelBuffer pixels(gif->SWidth, gif->SHeight, 32, TBGRA{0, 0, 0, 0});
    for (int y = 0; y < desc.Height; ++y) {
      const int sy = desc.Top + y;
      if (sy < 0 || sy >= pixels.Height()) continue;
      for (int x = 0; x < desc.Width; ++x) {
        const int sx = desc.Left + x;
        const int index = indexes[static_cast<std::size_t>(y) * desc.Width + x];
        if (sx < 0 || sx >= pixels.Width() || index == transparent || index >= colours->ColorCount) continue;
        const GifColorType c = colours->Colors[index];
        pixels.At(sx, sy) = {c.Blue, c.Green, c.Red, 255};
      }
    }
    out = std::move(pixels);
    return TDecodeResult::Decoded;
  }
  return TDecodeResult::Damaged;
}

}  // namespace qv
