#include "grid/drawing/fast_view_line.h"

#include "foundation/time/format_date_time.h"

#include <stdexcept>

namespace qv {

std::string FastViewSecondLine(const TChannel* channel, const TTVDat& dat, const TGetTextEvent& texts) {
  std::string line = channel ? channel->NameShort : std::string();
  if (dat.Stop > 0) {
    line += ", " + GridText(texts, TextUntil) + " ";
    try {
      line += FormatDateTime("hh\":\"nn", dat.Stop);
    } catch (const std::invalid_argument&) {
      // A stop beyond the calendar shows no time.
    }
  }
  line += "  " + dat.ShortDescription;
  // Only a CR that belongs to the break is dropped with it; the character before a bare LF is
  // part of the text.
  const std::size_t feed = line.find('\n');
  if (feed != std::string::npos) line.resize(feed > 0 && line[feed - 1] == '\r' ? feed - 1 : feed);
  return line;
}

}  // namespace qv
