#pragma once
// The seam between a programme grid and its tile cache: the tile layer owns the tiles, renders
// them and copies them onto the window; the grid tells it when tiles go, lose their pictures or
// may be trimmed. A grid without a tile layer paints only its background.
#include <cstdint>

#include "foundation/base/geometry.h"

namespace qv {

class TCachesite;
class TCanvas;
class TRegion;

// Commands of TGridTileLayer::TileCache.
constexpr std::uint8_t tcFreeAll = 0;      // every tile freed
constexpr std::uint8_t tcPrepare = 1;      // a fresh picture for the tile
constexpr std::uint8_t tcDropPicture = 2;  // the tile's picture dropped, every tile's without one
constexpr std::uint8_t tcNew = 3;          // a new tile appended
constexpr std::uint8_t tcTrim = 4;         // pictures of tiles out of sight freed

class TGridTileLayer {
public:
  virtual ~TGridTileLayer() = default;

  // Runs a command; returns the tile it made or worked on, nullptr for tcFreeAll and tcTrim.
  virtual TCachesite* TileCache(std::uint8_t Command, TCachesite* Tile) = 0;
  // tcNew for a tile of the given bounds (content coordinates), as the layouts make them.
  virtual TCachesite* NewTile(const TRect& Bounds) = 0;
  // Whether the tile is one of the current tiles (a cell may still name a freed one).
  virtual bool HoldsTile(const TCachesite* Tile) const = 0;
  // The paint loop once the grid is laid out and its background painted: renders what is
  // missing and copies the tiles that touch Update (client coordinates) onto Canvas while the
  // grid shows cells, then draws the hover title box. The grid then fires OnScreenRefreshed.
  virtual void PaintTiles(TCanvas& Canvas, const TRegion& Update) = 0;
  virtual int GetRenderedTileCount() const = 0;
  virtual std::int64_t GetTileCacheBytes() const = 0;
};

}  // namespace qv
