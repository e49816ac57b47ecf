#pragma once
// The user marks store of a heavy user over a set of broadcasts: 1000 favourites that matched
// five broadcasts each, 2000 reminders and 2000 planned recordings on three recorders, spread
// evenly over the broadcasts and linked to the favourites.
#include <span>
#include <vector>

#include "recording/marks/remarks.h"

namespace qv::bench {

constexpr int HeavyFavorites = 1000;
constexpr int HeavyReminders = 2000;
constexpr int HeavyRecordings = 2000;

inline void FillHeavyMarks(TRemarks& remarks, std::span<const TTVDat* const> casts) {
  const std::size_t step = casts.size() / (HeavyReminders + HeavyRecordings);
  std::vector<TFav*> favorites;
  for (int i = 0; i < HeavyFavorites; ++i) {
    auto* fav = new TFav;
    fav->SearchText = "Sendung " + std::to_string(i);
    for (int m = 0; m < 5; ++m) fav->MatchedCasts.Add(casts[static_cast<std::size_t>(i * 5 + m) % casts.size()]->CastId);
    remarks.AddFavorite(fav);
    favorites.push_back(fav);
  }
  for (int i = 0; i < HeavyReminders; ++i) {
    auto* rem = new TRem;
    rem->Cast->Assign(casts[static_cast<std::size_t>(i) * 2 * step]);
    rem->DueTime = rem->Cast->Start - 5.0 / 1440;
    remarks.AddReminder(favorites[static_cast<std::size_t>(i % HeavyFavorites)], rem);
  }
  for (int i = 0; i < HeavyRecordings; ++i) {
    TRec rec;
    rec.Cast->Assign(casts[(static_cast<std::size_t>(i) * 2 + 1) * step]);
    rec.Start = rec.Cast->Start - 2.0 / 1440;
    rec.Stop = rec.Cast->Stop + 5.0 / 1440;
    rec.RecorderId = 1 + i % 3;
    remarks.AddRecord(rec, rec.RecorderId, false, favorites[static_cast<std::size_t>(i % HeavyFavorites)]->Id);
  }
}

}  // namespace qv::bench
