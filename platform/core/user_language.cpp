/*
 * Derives the language id from the locale variables: the first one that is set is cut down to its
 * language code, looked up in a table and joined with the default sub-language. Nothing is cached,
 * so each call reads the environment again.
 */
#include "platform/core/user_language.h"

#include <cstdlib>
#include <string_view>

namespace qv {
namespace {

struct TLanguageCode {
  std::string_view iso;
  std::uint16_t primary;
};

constexpr TLanguageCode LanguageCodes[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", LANG_GERMAN}, {"el", 0x08}, {"en", LANG_ENGLISH}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16},
    {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D},
    {"th", 0x1E}, {"tr", 0x1F},
};

constexpr std::uint16_t SublangDefault = 1;

std::string_view LocaleName() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, and the next name is tried.
    if (value && *value) return value;
  }
  return "C";
}

}  // namespace

std::uint16_t GetUserDefaultLangID() {
  const std::string_view locale = LocaleName();
  // "de_DE.UTF-8" gives "de"; without a separator find_first_of returns npos and the whole name
  // stays.
  const auto language = locale.substr(0, locale.find_first_of("_.@"));
  std::uint16_t primary = 0;
  if (language == "C" || language == "POSIX") primary = LANG_ENGLISH;
  for (const auto& code : LanguageCodes) {
    if (code.iso == language) primary = code.primary;
  }
  // German gives 7 | 1 << 10 = 1031. An unknown language stays a plain 0 rather than 1024.
  return primary == 0 ? 0 : static_cast<std::uint16_t>(primary | SublangDefault << 10);
}

}  // namespace qv
