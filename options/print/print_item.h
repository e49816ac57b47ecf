#pragma once
// One text of a printout, placed in printer pixels from the printable area's top-left corner.
#include <cstdint>
#include <string>

#include "foundation/graphics/color.h"
#include "platform/gui/font.h"

namespace qv {

struct TPrintItem {
  std::int32_t Page = 1;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  TFontStyles Style = 0;
  TColor Color = clBlack;
  std::string FontName;
  std::int32_t Size = 0;  // points
  std::string Text;
};

}  // namespace qv
