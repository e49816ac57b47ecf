#pragma once
// The user's defaults for a new favourite: its four option flags (config.dat tags 31, 30, 58
// and 57 hold SearchDescriptions, ExactTitle, Remind and UseTimeWindow) and its time window,
// written when a favourite is confirmed in its dialog.
namespace qv {

class TFav;
class TUser;

void ApplyFavDefaults(const TUser& Settings, TFav& Fav);
void StoreFavDefaults(TUser& Settings, const TFav& Fav);

}  // namespace qv
