/*
 * Answers a batch with three single look-ups per broadcast; Marks needs an element for each of
 * Casts.
 */
#include "foundation/listings/remark_queries.h"

namespace qv {

void TRemarkQueries::FindMarksOfCasts(std::span<const TTVDat* const> Casts, std::span<TCastMarks> Marks) {
  for (std::size_t i = 0; i < Casts.size(); ++i)
    Marks[i] = {FindFavoriteOfCast(*Casts[i]), FindReminderOfCast(*Casts[i]), FindRecordOfCast(*Casts[i])};
}

}  // namespace qv
