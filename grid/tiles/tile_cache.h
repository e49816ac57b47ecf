#pragma once
// The tiles of a grid in the order its layout made them, with their pictures: made fresh for
// rendering, dropped when what they show changed, trimmed out of sight by the platform's policy.
#include "grid/tiles/cache_site.h"
#include "platform/gui/rect_size.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

// Trimming policies (TTVBrowser::Platform): only tiles in sight keep their pictures; up to
// about 80 pictures are kept out of sight; no picture is kept.
constexpr std::uint8_t tpKeepInSight = 1, tpKeepEighty = 2, tpKeepNone = 0;

// The most pixels one tile's picture may hold (256 MB at four bytes a pixel).
constexpr std::int64_t MaxTilePixels = std::int64_t{1} << 26;

class TTileCache {
public:
  using TTiles = std::vector<std::unique_ptr<TCachesite>>;

  const TTiles& Tiles() const { return tiles_; }
  // Every tile with its picture. The memory of dropped and freed pictures (the latest, as many
  // as the policy keeps) serves new pictures of the same size until a trim: a refresh lays out
  // the same tiles again. A large picture of a size none of them has takes the memory of the
  // smallest that holds it.
  void FreeAll();
  // A new tile of those bounds appended.
  TCachesite* New(const TRect& bounds);
  // The tile's picture dropped and a fresh 24-bit bitmap as large as its bounds made; nothing
  // for a missing tile. Throws std::length_error for a tile larger than a bitmap can be (a side
  // above TBitmap::MaxSide or more than MaxTilePixels); the tile is then left without picture.
  TCachesite* Prepare(TCachesite* tile);
  // The same with the bitmap's sides cut to at most `limit`: room for an error picture of a
  // tile too large for one of its own.
  void PrepareCut(TCachesite& tile, TSize limit);
  // The tile's picture dropped, every tile's for a missing one.
  void DropPicture(TCachesite* tile);
  // Frees pictures of tiles whose bounds do not meet `visible` (content coordinates), begun
  // ones too.
  void Trim(const TRect& visible, std::uint8_t policy);
  // Room for one more picture under the policy that keeps about 80: while that many tiles hold
  // one, pictures of tiles outside `keep` are freed in list order. False when `keep` alone
  // holds that many.
  bool MakeRoomBeside(const TRect& keep);

  bool Holds(const TCachesite* tile) const { return IndexOf(tile) >= 0; }
  // The tile's place in the list, -1 when it is not one of these tiles.
  int IndexOf(const TCachesite* tile) const;
  int RenderedCount() const;
  // The memory the tiles' bitmaps hold.
  std::int64_t Bytes() const;

private:
  // Drops the tile's picture and keeps its memory for a later one.
  void Spare(TCachesite& tile);
  // Frees the smallest spare picture of at least `bytes`, or every large spare when none is that
  // large, for a new picture of another size on large pages (TBitmap::LargePictureBytes or
  // more): memory filled before fills much faster than new memory.
  void ReleaseSpareFor(std::int64_t bytes);
  // Frees pictures outside `keep` in list order until fewer than about 80 tiles hold one;
  // whether it got there.
  bool DropOutsideBelowKept(const TRect& keep);
  // Tiles holding a picture, rendered or begun: a begun one takes as much memory.
  int PictureCount() const;

  TTiles tiles_;
  // Pictures of freed tiles: filling memory already in use costs a fraction of new memory.
  std::vector<QImage> spare_;
};

// True when the rectangles share at least one pixel.
bool RectsMeet(const TRect& a, const TRect& b);

}  // namespace qv
