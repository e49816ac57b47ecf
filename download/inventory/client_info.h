#pragma once
// The client information string that the download run appends to the brand pack's report
// address: "<key=value>" fields of the user's settings, compressed and then enciphered into
// letters 'a'..'p' under the edition's client information key.
#include <cstdint>
#include <string>

#include "foundation/listings/tv_dat.h"

namespace qv {

class TUser;

// The fields before compression: dt (Today as "dd:mm:yyyy"), vs, uc, uz, cc, cu, cn, cr, md.
std::string ClientInfoText(const TUser& User, std::uint8_t EditionNumber, TDateTime Today);
std::string BuildClientInfo(const TUser& User, std::uint8_t EditionNumber, const std::string& Key);

}  // namespace qv
