/*
 * Copies a reminder's values into an existing record, so that each of the two keeps a separate
 * broadcast object.
 */
#include "recording/marks/rem.h"

namespace qv {

void TRem::Assign(const TRem& Source) {
  if (&Source == this) return;
  Id = Source.Id;
  DueTime = Source.DueTime;
  RemindAgain = Source.RemindAgain;
  FirstAlertGiven = Source.FirstAlertGiven;
  StartAlertGiven = Source.StartAlertGiven;
  Flag4 = Source.Flag4;
  Cast->Assign(Source.Cast.get());
  Spare = Source.Spare;
}

}  // namespace qv
