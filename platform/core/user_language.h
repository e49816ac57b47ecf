#pragma once
// The user's default language as the program knows it from its original platform: a language
// id whose low 10 bits are the primary language (7 German, 9 English, 12 French, ...), taken
// from the locale variables LC_ALL, LC_MESSAGES and LANG, first one set wins.
#include <cstdint>

namespace qv {

constexpr std::uint16_t LANG_GERMAN = 0x07, LANG_ENGLISH = 0x09;

// Primary language in the low 10 bits, the default sub-language above them. "C" and "POSIX"
// count as English; a language without a known id gives 0.
std::uint16_t GetUserDefaultLangID();

constexpr std::uint16_t PrimaryLangId(std::uint16_t langId) { return langId & 0x3FF; }

}  // namespace qv
