/*
 * Fills the shared image lists once, at construction: popup images, and the genre states in two
 * sizes, each light and dark.
 */
#include "shell/webactions/spread_kompo.h"

#include "shell/webactions/shared_images.h"

namespace qv {

TSpreadKompo::TSpreadKompo()
    : PopupImages(MakePopupImages()),
      imgSmallLight(MakeGenreStateImages({12, 12}, false)),
      imgSmallDark(MakeGenreStateImages({12, 12}, true)),
      imgBigLight(MakeGenreStateImages({26, 20}, false)),
      imgBigDark(MakeGenreStateImages({26, 20}, true)) {}

}  // namespace qv
