#pragma once
// The program's side of the word processor: the automation object by its ProgID (the stand-in
// registered per user first) and a new document made ready for typing, as every export starts.
#include "platform/com/late_binding.h"

namespace qv {

// Raises EOleSysError when the word processor cannot be created.
TAutoObject CreateWordStandIn();
// Visible, a new document, the window unsplit and in the normal page view, the selection in the
// main text.
void PrepareWordDocument(const TAutoObject& Word);

}  // namespace qv
