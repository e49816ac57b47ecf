#pragma once
// Saving the set-up program's result: channels.dat and names.dat beside the program, then the
// registry values that make the main program use the console recorder.
#include <cstdint>
#include <string>

#include "tvcard/setup/channel_mapping.h"
#include "tvcard/setup/channel_table.h"
#include "tvcard/setup/name_table.h"

namespace qv {

// The first step that failed, or Done; what the steps before it wrote stays.
enum class TSaveStep { ChannelsFile, NamesFile, Registry, Done };

TSaveStep SaveMapping(const TChannelMapping& mapping, std::int32_t deviceType,
                      const std::string& setupProgramFile);

}  // namespace qv
