#pragma once
// One frame of the simulation on a 15-bit surface: dust as points, light and heavy bodies as
// discs, the stars in between as a glowing sprite.
#include "shell/gravi/bitmap64.h"
#include "shell/gravi/gravi_world.h"

namespace qv {

inline constexpr std::uint32_t DustColour = 0x7FF9;

struct TFrameSwitches {
  bool clearFirst = true;  // off: the bodies leave trails
  bool vectors = false;    // a line along each body's velocity
};

void DrawFrame(const TGravitation& world, TBitmap64& screen, const TBitmap64& star, const TFrameSwitches& switches);

// The colour band of the new body's size: column x of width shows mass x / width * MaxNewSize.
void DrawSizeColours(TBitmap64& band);

}  // namespace qv
