#pragma once
// The second line of a fast-view cell: the channel's name, when the broadcast ends, and the
// short description, up to the first line break.
#include "foundation/listings/channel.h"
#include "foundation/listings/tv_dat.h"
#include "grid/drawing/grid_texts.h"

#include <string>

namespace qv {

// "<name>, bis hh:nn  <short description>" (", bis ..." only with a stop time; no name for an
// unknown channel), cut before the first line break: before its CR when a CR LF pair breaks
// the line, before the LF alone otherwise.
std::string FastViewSecondLine(const TChannel* channel, const TTVDat& dat, const TGetTextEvent& texts);

}  // namespace qv
