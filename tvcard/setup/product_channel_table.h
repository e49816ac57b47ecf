#pragma once
// The guide's own channels as the set-up program offers them: a fixed table of KANUM text,
// short name and long name. The row order decides every tie (the three "CNN" rows).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qv {

struct TProductChannel {
  const char* Kanum;
  const char* ShortName;
  const char* LongName;
};

std::span<const TProductChannel> ProductChannelTable();

// "<short name>, (<long name>)", the text of the guide channel list and the mapping table.
std::string FormatProgramChannel(std::size_t row);
// The first row of exactly that KANUM text.
std::optional<std::size_t> FindRowByKanum(std::string_view kanum);
// The first row of exactly that short name: case and blanks count.
std::optional<std::size_t> FindRowByShortName(std::string_view name);

}  // namespace qv
