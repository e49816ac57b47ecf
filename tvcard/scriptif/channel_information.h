#pragma once
// The channel and video-input objects the script interface hands out: copies of the hardware
// object's records.
#include <cstdint>

#include "platform/com/com_ptr.h"
#include "tvcard/hardware/channel_record.h"
#include "tvcard/scriptif/script_interfaces.h"

namespace qv {

// `IsScrambled` stays false: the records do not say.
TComPtr<ChannelInformation> MakeChannelInformation(const ChannelRecord& record);

// The name of a physical connector type; "Unknown" for a number without one.
const char* VideoSourceName(std::int32_t type);
TComPtr<VideoSourceInformation> MakeVideoSourceInformation(std::int32_t type);

}  // namespace qv
