#pragma once
// The content of a day file or seven-day file, inside the data-file container: a version byte
// and, when it is above 10, items up to the end of the data, each a type byte, a signed 32-bit
// little-endian payload length and the payload. Items of type 166 carry one broadcast in its
// tagged form; other types are passed over. No count, no end marker.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/memory_stream.h"
#include "foundation/listings/tv_dat.h"

namespace qv {

constexpr std::uint8_t DayFileVersion = 11;  // items are read only after a version above 10
constexpr std::uint8_t DayFileBroadcastItem = 166;

// The KANUM id of a channel, 0 when unknown.
using TGetKanumEvent = std::function<std::int32_t(std::int32_t ChannelId)>;

// The broadcast's id when its record carries none. Channel ids -2147..4294 keep the value
// stored copies already hold: Trunc(Start) shifted left by 32, plus ChannelId x 1000000
// computed in 32 bits and sign-extended, plus the millionths of the day. Beyond that range the
// wrapped product runs into other channels' values; those ids get values with bit 62 set,
// unique for channel ids up to 16777215 and days up to 262143.
std::int64_t MakeCastId(TDateTime Start, std::int32_t ChannelId);

// Appends one item to the content; std::length_error, with nothing written, for a payload whose
// length does not fit its field.
void WriteDayFileItem(TMemoryStream& Content, std::uint8_t Type, const TMemoryStream& Payload);
// Content of version DayFileVersion with one broadcast item per record, Stop included.
TMemoryStream BuildDayFileContent(const std::vector<const TTVDat*>& Records);

// Reads the items from the content's start and appends each broadcast, completed: local start
// and stop from the UTC times when given, a missing stop of the previous broadcast of the same
// channel from this one's start, the KANUM id through GetKanum when missing, Text19 moved
// into LongDescription, a CastId when missing, and its search text. Returns false when an item
// length exceeded the whole content; reading went on after that length field. Raises
// EReadError when a payload runs past the end; the records read before stay appended.
//
// Without OwnSearchTexts the records get none; MakeSearchTexts gives them theirs.
bool ReadDayFileContent(TMemoryStream& Content, std::vector<std::unique_ptr<TTVDat>>& Records,
                        const TGetKanumEvent& GetKanum, bool OwnSearchTexts = true);

// The search texts of the records folded in one pass into Block, each record viewing its part,
// and their signatures.
// Block is replaced, so no record may still view it, and must live as long as the records.
void MakeSearchTexts(const std::vector<std::unique_ptr<TTVDat>>& Records, std::string& Block);

}  // namespace qv
