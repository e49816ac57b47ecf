#pragma once
// What the TV-card recorder hands the console recorder Tapewell and reads back: the command
// lines of an add and a delete, Tapewell's exit codes as program error codes, and the channel
// lines of channels.dat that turn the TV-card software's channels back into KANUMs.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/time/date_time_utils.h"

namespace qv {

// "yyyy:mm:dd:hh:nn", every part zero-padded.
std::string FormatTapewellTime(TDateTime Time);
std::string TapewellAddArguments(std::int32_t Kanum, const std::string& Title, const std::string& StartText,
                                 std::int32_t Seconds);
std::string TapewellDeleteArguments(std::int32_t Kanum, const std::string& StartText);
// The program error code of an exit code (its text is in the program's error table).
std::int32_t MapTapewellExitCode(std::uint32_t ExitCode);

// The KANUM of the first line "KANUM device-type channel-id" that names this device type and
// channel; lines whose words are not numbers are skipped. 0 when none matches.
std::int32_t LookupKanum(const std::vector<std::string>& Lines, std::int32_t DeviceType, std::int32_t ChannelId);

}  // namespace qv
