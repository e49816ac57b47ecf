#pragma once
// A broadcast as a TV tip, handed to the user's mail client to edit and send: the subject
// names the title, the body greets, gives time, channel, title, the texts the broadcast has and
// its web link, and closes with the product's web address.
#include <cstdint>
#include <functional>
#include <string>

namespace qv {

class TTVDat;

constexpr std::int32_t ErrorMailNotReady = 281030001;

struct TTvTipSources {
  std::string PartnerName;      // the edition's partner, named in the greeting; may be empty
  std::string ProductAddress;   // the product's web address, in the closing line
  std::string Caption;          // of the error box
  std::function<std::string(std::int32_t ChannelId)> ChannelName;  // the channel's first name
};

std::string TvTipSubject(const TTVDat& Dat);
std::string TvTipBody(const TTVDat& Dat, const TTvTipSources& Sources);

// Sent or cancelled: 0. Any other failure shows "MAPI interface not ready." and returns its
// error code. Nothing for a missing broadcast.
std::int32_t MailTvTip(const TTVDat* Dat, const TTvTipSources& Sources);

}  // namespace qv
