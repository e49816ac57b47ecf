/*
 * Copies the option flags and the time window between the user's settings and a favourite, in both
 * directions; recording, channels and texts are not among the defaults.
 */
#include "recording/markdialogs/fav_defaults.h"

#include "foundation/settings/user.h"
#include "recording/marks/fav.h"

namespace qv {

void ApplyFavDefaults(const TUser& Settings, TFav& Fav) {
  Fav.SearchDescriptions = Settings.FavDefaultOption31;
  Fav.ExactTitle = Settings.FavDefaultOption30;
  Fav.Remind = Settings.FavDefaultOption58;
  Fav.UseTimeWindow = Settings.FavDefaultOption57;
  Fav.WindowFrom = Settings.FavDefaultFrom;
  Fav.WindowTo = Settings.FavDefaultTo;
}

void StoreFavDefaults(TUser& Settings, const TFav& Fav) {
  Settings.FavDefaultOption31 = Fav.SearchDescriptions != 0;
  Settings.FavDefaultOption30 = Fav.ExactTitle != 0;
  Settings.FavDefaultOption58 = Fav.Remind != 0;
  Settings.FavDefaultOption57 = Fav.UseTimeWindow != 0;
  // Cuts off the whole days, so 45000.75 is kept as 0.75, the time of day alone.
  Settings.FavDefaultFrom = Fav.WindowFrom - static_cast<long>(Fav.WindowFrom);
  Settings.FavDefaultTo = Fav.WindowTo - static_cast<long>(Fav.WindowTo);
}

}  // namespace qv
