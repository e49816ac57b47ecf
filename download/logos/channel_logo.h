#pragma once
// Where a channel's logo comes from. The channel file carries the logo's address in the
// channel record's text item 53 and the date of the current logo in its date item 47 (a file
// without a date gives 0: any logo file there is current). The logo file in the logo folder is
// named after the address's last path part.
#include <string>

#include "foundation/listings/channel.h"
#include "platform/core/clock.h"

namespace qv {

// A full address ("www.", "http://" or "https://"), or a bare file name.
std::string ChannelLogoURL(const TChannel& Channel);
TDateTime ChannelLogoDate(const TChannel& Channel);
// The logo's file name in the logo folder; empty for none (or "." and "..").
std::string ChannelLogoFileName(const TChannel& Channel);

// A full address splits into the folder it lies in and its file name; anything else is a file
// name alone with no address (such a logo can only come from the folder).
struct TLogoAddress {
  std::string BaseURL;
  std::string FileName;
};
TLogoAddress SplitLogoURL(const std::string& URL);

}  // namespace qv
