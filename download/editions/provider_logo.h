#pragma once
// The data provider's 20 x 20 logo that the grids show beside channels of that provider,
// drawn here rather than shipped as artwork.
#include <memory>

#include "foundation/graphics/ext_picture.h"

namespace qv {

// A new picture ("ProviderLogo_KV.png") each call; the caller owns it.
std::unique_ptr<TExtPicture> MakeProviderLogo();

}  // namespace qv
