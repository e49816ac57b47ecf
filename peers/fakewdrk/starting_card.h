#pragma once
// The card a driver library starts with in a process no test scripts: the channels of the
// UTF-8 text file FAKEWDRK_CHANNELS names, one "<id> <name>" a line, on a tuner. Without the
// variable, or where the file cannot be read, the card stays empty; lines without an id are
// skipped.
#include "peers/fakewdrk/fake_wdrk_script.h"

namespace qv {

void LoadStartingCard(TFakeWdrkScript& script);

}  // namespace qv
