/*
 * Builds a text of exactly the wanted number of bytes from tab-separated listing lines, with
 * fields picked from fixed tables by a small generator. The generator starts from a constant and
 * the calls run in a fixed order, so equal sizes give equal text; one call more or less changes
 * all that follows.
 */
#pragma once
// Deterministic programme-listing text for codec tests and benchmarks: lines as a day file's
// texts look (time, channel, title, genre, a sentence of description), German words.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::sample_data {

inline std::string ListingText(std::size_t size) {
  static const char* const channels[] = {"Das Erste", "ZDF", "arte", "3sat", "WDR", "BR", "NDR", "SWR",
                                         "Phoenix", "KiKA", "ONE", "tagesschau24"};
  static const char* const titles[] = {"Tagesschau", "Tatort", "Sportschau", "Wetter vor acht",
                                       "Lindenstraße", "Heute-Journal", "Die Sendung mit der Maus",
                                       "Terra X", "Kulturzeit", "Markus Lanz", "Brisant", "Rote Rosen"};
  static const char* const genres[] = {"Nachrichten", "Krimi", "Sport", "Dokumentation", "Serie",
                                       "Magazin", "Kinder", "Spielfilm"};
  static const char* const words[] = {"der", "die", "das", "und", "Kommissar", "ermittelt", "in",
                                      "einem", "Fall", "über", "Stadt", "Menschen", "neue", "Folge",
                                      "zwischen", "Grenze", "Geschichte", "Wahrheit", "München",
                                      "Hamburg", "während", "Familie", "Abend", "Zeit", "schön"};
  std::uint32_t state = 12345;
  // Takes the upper 16 bits because the low bits of such a generator repeat after short periods.
  // The ranges passed below equal the table lengths (12, 12, 8, 25) and must change with them.
  auto next = [&state](std::uint32_t range) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % range;
  };
  std::string text;
  text.reserve(size + 200);
  int minutes = 5 * 60;
  while (text.size() < size) {
    // Steps 5 to 94 minutes and wraps at midnight. The first draw is 56, so the first line has 300
    // + 5 + 56 = 361 minutes, written "06:01".
    minutes = (minutes + 5 + static_cast<int>(next(90))) % (24 * 60);
    // Adding 100 and dropping the first digit pads to two digits: 6 gives "106", then "06".
    text += std::to_string(100 + minutes / 60).substr(1) + ":" + std::to_string(100 + minutes % 60).substr(1);
    text += "\t";
    text += channels[next(12)];
    text += "\t";
    text += titles[next(12)];
    text += "\t";
    text += genres[next(8)];
    text += "\t";
    const std::uint32_t count = 6 + next(14);
    for (std::uint32_t k = 0; k < count; ++k) {
      if (k > 0) text += ' ';
      text += words[next(25)];
    }
    text += ".\r\n";
  }
  // The last line is cut wherever the size falls, even inside a two-byte letter.
  text.resize(size);
  return text;
}

}  // namespace qv::sample_data
