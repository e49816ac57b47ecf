#pragma once
// How far a running broadcast has come, for the progress shown in its cell. A broadcast
// without a stop time ends one hour after its start, as everywhere else in the program.
#include "foundation/listings/tv_dat.h"

namespace qv {

// (now - Start) / (end - Start), with the end of TTVDat::GetEndTime, kept within 0..1; 0 for a
// broadcast whose end is not after its start.
double ElapsedFraction(const TTVDat& dat, TDateTime now);

}  // namespace qv
