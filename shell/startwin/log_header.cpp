/*
 * Turns the gathered facts into the lines of the log header, in a fixed order and without asking
 * the system or writing anything itself.
 */
#include "shell/startwin/log_header.h"

#include <cstdio>

#include "foundation/time/date_time_utils.h"

namespace qv {

std::vector<std::string> BuildLogHeader(const TLogHeaderFacts& Facts) {
  // Both divisions round down: 1,600,000 bytes give 1562 and then 1 MB. The exact byte count
  // stands beside it in the line.
  const std::int64_t megabytes = Facts.TotalMemory / 1024 / 1024;
  std::vector<std::string> lines = {
      "============================================================================",
      "Logfile " + Facts.ProductTitle,
      "",
      "QVR-version  : " + Facts.Version.Text + " " + std::to_string(Facts.Version.Build),
      "start time   : " + DateTimeText(Facts.Now),
      "system       : " + Facts.OSClassText + " " + Facts.OSVersionText,
      "modification : " + Facts.EditionName,
      "resolution : " + std::to_string(Facts.ScreenWidth) + " x " + std::to_string(Facts.ScreenHeight) + " x " +
          std::to_string(Facts.ColorDepth),
      "processors : " + std::to_string(Facts.Processors),
      "total mem  : " + std::to_string(Facts.TotalMemory) + " bytes  (" + std::to_string(megabytes) + " MB)",
  };
  // Without a known time zone the UTC time is left out too, since the whole line is replaced.
  lines.push_back(Facts.TimeZoneKnown ? "systemtime : " + DateTimeText(Facts.NowUtc) + "  / " + Facts.TimeZoneText
                                      : "could not retrieve time zone informations !");
  lines.push_back("");
  return lines;
}

}  // namespace qv
