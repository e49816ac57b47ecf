#pragma once
// The options window as its callers open it: one at a time, in the cell OptionsWindow while it
// runs, with the caller's window as owner, freed when it closes.
#include <cstdint>

#include "options/dialog/frm_options.h"

namespace qv {

// The options window while it is open; null otherwise.
inline TfrmOptions* OptionsWindow = nullptr;

// Execute (PageId, RestrictPages) in a fresh window; ChangeFlags, when given, receives its
// change flags. False without running when one is open already.
bool RunOptionsWindow(QWidget* Owner, std::uint8_t PageId, bool RestrictPages, TOptionsServices Services,
                      std::uint8_t* ChangeFlags = nullptr);

}  // namespace qv
