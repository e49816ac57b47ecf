/*
 * Runs one options window at a time on the stack and hands its result and change flags back to the
 * caller.
 */
#include "options/dialog/options_window.h"

namespace qv {

bool RunOptionsWindow(QWidget* Owner, std::uint8_t PageId, bool RestrictPages, TOptionsServices Services,
                      std::uint8_t* ChangeFlags) {
  if (OptionsWindow) return false;
  TfrmOptions window(std::move(Services), Owner);
  OptionsWindow = &window;
  // Declared after window and so destroyed before it: the cell is empty by the time the window
  // goes, also when Execute throws.
  struct TEmptyCell {
    ~TEmptyCell() { OptionsWindow = nullptr; }
  } emptied;
  const bool accepted = window.Execute(PageId, RestrictPages);
  if (ChangeFlags) *ChangeFlags = window.ChangeFlags;
  return accepted;
}

}  // namespace qv
