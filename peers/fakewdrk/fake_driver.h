#pragma once
// The fake driver object: a capture filter with a crossbar and the maker's interfaces, answering
// from the module's script.
#include "platform/com/unknown.h"

namespace qv {

struct TFakeWdrkScript;
// The module's one script, holding the starting card (starting_card.h) at first.
TFakeWdrkScript& Script();

HRESULT CreateFakeDriver(REFIID riid, void** object);

}  // namespace qv
