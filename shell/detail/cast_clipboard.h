#pragma once
// A broadcast as plain text on the clipboard: day, date, time and channel, its code, title and
// texts, and its duration with the stop time. Lines end with a carriage return alone, as the
// programs the text is pasted into expect.
#include <cstdint>
#include <functional>
#include <string>

namespace qv {

class TChSetup;
class TTVDat;

// Text(Id) gives the language's texts of the formats and labels.
std::string CastClipboardText(const TTVDat& Cast, const std::string& ChannelName,
                              const std::function<std::string(std::int32_t Id)>& Text);

// The text of Cast (with its channel's name from Channels, when known) on the clipboard;
// nothing for a missing broadcast.
void CopyCastToClipboard(const TTVDat* Cast, const TChSetup* Channels);

}  // namespace qv
