/*
 * Copies the tiles under a window region onto the canvas, rendering a missing picture just before
 * its copy. The clip is narrowed to the region meanwhile and put back at the end.
 */
#include "grid/tiles/paint_loop.h"

#include "platform/core/clock.h"

#include <vector>

namespace qv {
namespace {

TRect OnWindow(const TCachesite& tile, TPoint scroll) {
  return {tile.Bounds.Left - scroll.X, tile.Bounds.Top - scroll.Y, tile.Bounds.Right - scroll.X, tile.Bounds.Bottom - scroll.Y};
}

}  // namespace

void PaintTileRegion(TCanvas& canvas, const TTileCache& cache, TPoint scroll, const TRegion& region,
                     const std::function<void(TCachesite&)>& render) {
  // Only the tiles that meet the region are visited; picking among all of them would move the
  // whole list for every tile.
  std::vector<TCachesite*> left;
  for (const auto& tile : cache.Tiles())
    if (region.Intersects(OnWindow(*tile, scroll))) left.push_back(tile.get());
  const std::optional<TRegion> previousClip = canvas.ClipRegion();
  canvas.SetClipRegion(previousClip ? TRegion::FromQRegion(previousClip->ToQRegion() & region.ToQRegion()) : region);
  while (!left.empty()) {
    // The low byte of the tick count, brought into range by subtraction: with 10 tiles left, 23
    // becomes 13, then 3.
    std::size_t i = GetTickCount() & 255;
    while (i > left.size() - 1) i -= left.size();
    TCachesite& tile = *left[i];
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    const TRect r = OnWindow(tile, scroll);
    if (!tile.Rendered) render(tile);
    // Checked again because render may leave the picture unfinished; such a tile is not copied.
    if (tile.Rendered && tile.Bitmap) canvas.Draw(r.Left, r.Top, *tile.Bitmap);
  }
  if (previousClip)
    canvas.SetClipRegion(*previousClip);
  else
    canvas.ClearClip();
}

}  // namespace qv
