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

// The most pixels that LZW data of that many bytes can give: a code takes at least 2 bits, the
// k-th code after a clear stands for at most k pixels (each table entry is one longer than an
// earlier one), and none for more than the table's 4096 entries.
std::uint64_t LzwPixelCapacity(std::size_t bytes) {
  constexpr std::uint64_t Longest = 4096;
  const std::uint64_t codes = std::uint64_t{bytes} * 4 + 1;
  if (codes <= Longest) return codes * (codes + 1) / 2;
  return Longest * (Longest + 1) / 2 + (codes - Longest) * Longest;
}

// The part of a frame that lies on the logical screen, in screen coordinates.
struct TArea {
  int left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
};

TArea VisiblePart(const GifFileType& gif) {
  const GifImageDesc& desc = gif.Image;
  return {std::max(desc.Left, 0), std::max(desc.Top, 0), std::min(desc.Left + desc.Width, gif.SWidth),
          std::min(desc.Top + desc.Height, gif.SHeight)};
}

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

// The first frame's part on the logical screen; only that much is allocated, however large the
// screen claims to be.
TDecodeResult DecodeGif(TImageBytes data, TPixelBuffer& out, const TPictureLimit& limit) {
  TGifSource source{data};
  int error = 0;
  const TGifFile gif(DGifOpen(&source, ReadGifBytes, &error));
  if (!gif || gif->SWidth < 1 || gif->SHeight < 1) return TDecodeResult::Damaged;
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
    const TArea area = VisiblePart(*gif);
    if (!colours || desc.Width < 1 || desc.Height < 1 || area.Empty() ||
        static_cast<std::uint64_t>(desc.Width) * static_cast<std::uint64_t>(desc.Height) >
            LzwPixelCapacity(data.size() - source.position))
      return TDecodeResult::Damaged;
    if (const TDecodeResult size = CheckPictureSize(desc.Width, desc.Height, limit); size != TDecodeResult::Decoded)
      return size;
    std::vector<GifPixelType> indexes;
    if (!ReadFrameIndexes(gif.get(), indexes)) return TDecodeResult::Damaged;
    TPixelBuffer pixels(area.right - area.left, area.bottom - area.top, 32, TBGRA{0, 0, 0, 0});
    for (int sy = area.top; sy < area.bottom; ++sy) {
      const GifPixelType* row = indexes.data() + static_cast<std::size_t>(sy - desc.Top) * desc.Width;
      for (int sx = area.left; sx < area.right; ++sx) {
        const int index = row[sx - desc.Left];
        if (index == transparent || index >= colours->ColorCount) continue;
        const GifColorType c = colours->Colors[index];
        pixels.At(sx - area.left, sy - area.top) = {c.Blue, c.Green, c.Red, 255};
      }
    }
    out = std::move(pixels);
    return TDecodeResult::Decoded;
  }
  return TDecodeResult::Damaged;
}

}  // namespace qv
