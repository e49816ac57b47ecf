#pragma once
// Texts of the program's own settings files (config.dat): the Windows code page wherever it
// holds the whole text, so that older files and other readers stay compatible, and otherwise a
// form that reads back exactly, told apart by a leading UTF-8 byte-order mark.
//
// Writing: a text that CodePageHolds and whose code-page bytes do not begin with EF BB BF is
// stored as those bytes; any other text (a character outside the code page, bytes that are not
// well-formed UTF-8, or a code-page text beginning with "ï»¿") is stored as EF BB BF followed by
// the text's own bytes. Reading: bytes beginning with EF BB BF are the rest, unchanged; any other
// bytes are Windows-1252.
#include <string>
#include <string_view>

namespace qv {

// True when the text is well-formed UTF-8 and every character is in Windows-1252, so that the
// conversion to the code page loses nothing.
bool CodePageHolds(std::string_view text);

std::string ToStoredText(std::string_view text);
std::string FromStoredText(std::string_view stored);

}  // namespace qv
