/*
 * Owns the grid's tiles and hands out their bitmaps, reusing pixel memory between them. A picture
 * leaves its tile in two ways: Spare moves the image into spare_, where Prepare can pick it up for
 * a tile of equal size, while Drop frees it outright. A refresh through FreeAll, New and Prepare
 * thus runs on the same memory, until Trim empties the spares. The limit of KeptPictures counts
 * tiles with a Bitmap, whether or not Rendered is set.
 */
#include "grid/tiles/tile_cache.h"

#include "platform/gui/rect_size.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace qv {
namespace {

// Out of sight, pictures are freed only while at least this many tiles hold one.
constexpr int KeptPictures = 80;

// CellsDone must go with the bitmap: RenderTile takes a set CellsDone as a begun picture and would
// draw on without preparing one.
void Drop(TCachesite& tile) {
  tile.Rendered = false;
  tile.Bitmap.reset();
  tile.CellsDone.reset();
}

// Rendered or begun.
bool HasPicture(const TCachesite& tile) { return tile.Bitmap != nullptr; }

}  // namespace

// Right and bottom edges are exclusive: spans 0 to 10 and 10 to 20 only touch, since 10 < 10
// fails.
bool RectsMeet(const TRect& a, const TRect& b) {
  return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) && std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// Each tile is its own heap object, so the pointer stays valid while the list grows, until
// FreeAll.
TCachesite* TTileCache::New(const TRect& bounds) {
  tiles_.push_back(std::make_unique<TCachesite>());
  tiles_.back()->Bounds = bounds;
  return tiles_.back().get();
}

void TTileCache::FreeAll() {
  for (const auto& tile : tiles_) Spare(*tile);
  tiles_.clear();
}

void TTileCache::Spare(TCachesite& tile) {
  // The image is moved out before Drop destroys the bitmap that owns it. A tile without pixels
  // adds no spare.
  if (tile.Bitmap && !tile.Bitmap->Empty()) spare_.push_back(std::move(tile.Bitmap->Image()));
  Drop(tile);
  // No more than the policy keeps pictures, the latest.
  if (spare_.size() > KeptPictures) spare_.erase(spare_.begin());
}

// For 5 MB, spares of 4, 6 and 9 MB lose the one of 6.
void TTileCache::ReleaseSpareFor(std::int64_t bytes) {
  auto smallest = spare_.end();
  for (auto each = spare_.begin(); each != spare_.end(); ++each)
    if (each->sizeInBytes() >= bytes && (smallest == spare_.end() || each->sizeInBytes() < smallest->sizeInBytes()))
      smallest = each;
  if (smallest != spare_.end()) {
    spare_.erase(smallest);
    return;
  }
  // None is large enough: the large ones go together, so that neighbours merge into room.
  std::erase_if(spare_, [](const QImage& each) { return each.sizeInBytes() >= TBitmap::LargePictureBytes; });
}

TCachesite* TTileCache::Prepare(TCachesite* tile) {
  if (!tile) return nullptr;
  const int width = std::max(0, RectWidth(tile->Bounds)), height = std::max(0, RectHeight(tile->Bounds));
  // Done before the size check, so a tile that throws has no picture left, and before the search,
  // so an unchanged tile can get its own memory back.
  Spare(*tile);
  // The product is taken in 64 bits. 8192 x 8192 is exactly MaxTilePixels and passes this part,
  // 8192 x 8193 does not.
  if (width > TBitmap::MaxSide || height > TBitmap::MaxSide || std::int64_t{width} * height > MaxTilePixels)
    throw std::length_error("tile of " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels is larger than a bitmap can be");
  const auto same = std::find_if(spare_.begin(), spare_.end(),
                                 [&](const QImage& each) { return each.width() == width && each.height() == height; });
  if (same == spare_.end()) {
    const std::int64_t bytes = std::int64_t{width} * height * 4;
    if (bytes >= TBitmap::LargePictureBytes) ReleaseSpareFor(bytes);
    tile->Bitmap = std::make_unique<TBitmap>(width, height, 24);
    return tile;
  }
  // A fresh canvas on the old memory, as white as a new bitmap.
  tile->Bitmap = std::make_unique<TBitmap>(0, 0, 24);
  // Moved out before the erase, which destroys the element and invalidates the iterator.
  tile->Bitmap->Image() = std::move(*same);
  spare_.erase(same);
  tile->Bitmap->Image().fill(0xFFFFFFFFu);
  return tile;
}

// Cuts where Prepare throws: bounds of 300 x 40000 under a limit of 800 x 48 give 300 x 48.
void TTileCache::PrepareCut(TCachesite& tile, TSize limit) {
  Drop(tile);
  const int width = std::clamp(RectWidth(tile.Bounds), 0, std::min(limit.cx, TBitmap::MaxSide));
  const int height = std::clamp(RectHeight(tile.Bounds), 0, std::min(limit.cy, TBitmap::MaxSide));
  tile.Bitmap = std::make_unique<TBitmap>(width, height, 24);
}

void TTileCache::DropPicture(TCachesite* tile) {
  if (tile) {
    Spare(*tile);
    return;
  }
  for (const auto& each : tiles_) Spare(*each);
}

void TTileCache::Trim(const TRect& visible, std::uint8_t policy) {
  // Spares go under every policy, before tiles are looked at.
  spare_.clear();
  if (policy == tpKeepNone) {
    for (const auto& tile : tiles_)
      if (HasPicture(*tile)) Drop(*tile);
    return;
  }
  if (policy == tpKeepInSight) {
    for (const auto& tile : tiles_)
      if (HasPicture(*tile) && !RectsMeet(tile->Bounds, visible)) Drop(*tile);
    return;
  }
  // 80 pictures are left alone; 81 are brought down to 79 if enough lie out of sight.
  if (PictureCount() > KeptPictures) DropOutsideBelowKept(visible);
}

bool TTileCache::MakeRoomBeside(const TRect& keep) {
  return PictureCount() < KeptPictures || DropOutsideBelowKept(keep);
}

bool TTileCache::DropOutsideBelowKept(const TRect& keep) {
  // Counted once and lowered with each drop. Both callers come here with at least 80 pictures.
  int pictures = PictureCount();
  for (const auto& tile : tiles_) {
    if (HasPicture(*tile) && !RectsMeet(tile->Bounds, keep)) {
      Drop(*tile);
      --pictures;
    }
    if (pictures < KeptPictures) return true;
  }
  return false;
}

int TTileCache::PictureCount() const {
  return static_cast<int>(std::count_if(tiles_.begin(), tiles_.end(), [](const auto& tile) { return HasPicture(*tile); }));
}

// Compares addresses without reading through the pointer; null gives -1.
int TTileCache::IndexOf(const TCachesite* tile) const {
  const auto found = std::find_if(tiles_.begin(), tiles_.end(), [tile](const auto& each) { return each.get() == tile; });
  return found == tiles_.end() ? -1 : static_cast<int>(found - tiles_.begin());
}

// Begun tiles are left out here, though PictureCount and Bytes include them.
int TTileCache::RenderedCount() const {
  return static_cast<int>(std::count_if(tiles_.begin(), tiles_.end(), [](const auto& tile) { return tile->Rendered; }));
}

std::int64_t TTileCache::Bytes() const {
  std::int64_t bytes = 0;
  for (const auto& tile : tiles_)
    if (tile->Bitmap) bytes += tile->Bitmap->SizeInBytes();
  return bytes;
}

}  // namespace qv
