/*
 * Reads the logo's address and date from a channel record and cuts the address into a folder part
 * and a file name.
 */
#include "download/logos/channel_logo.h"

#include "foundation/files/path_utils.h"

namespace qv {

std::string ChannelLogoURL(const TChannel& Channel) { return Channel.ChannelText53; }

TDateTime ChannelLogoDate(const TChannel& Channel) { return Channel.ChannelDouble47; }

std::string ChannelLogoFileName(const TChannel& Channel) {
  std::string name = ExtractUrlFileName(ChannelLogoURL(Channel));
  // Either name would point at a folder instead of a file, so CheckLogos gets an empty name and
  // skips the channel.
  return name == "." || name == ".." ? std::string() : name;
}

TLogoAddress SplitLogoURL(const std::string& URL) {
  // The prefixes are matched in lower case only.
  if (!URL.starts_with("www.") && !URL.starts_with("http://") && !URL.starts_with("https://")) return {{}, URL};
  std::string name = ExtractUrlFileName(URL);
  return {URL.substr(0, URL.size() - name.size()), std::move(name)};
}

}  // namespace qv
