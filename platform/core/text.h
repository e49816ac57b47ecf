#pragma once
// Text at the boundary between the UTF-8 strings held in memory and the Windows-1252 bytes of
// stored records and files, and character counts for fields measured in characters.
//
// Windows-1252 to UTF-8 is total and reversible for all 256 bytes: the five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same number.
// UTF-8 to Windows-1252 writes "?" for a character the code page cannot hold and for every byte
// that does not begin a well-formed UTF-8 sequence (overlong forms, surrogates, truncated
// sequences and stray continuation bytes), so damaged input never stops a conversion.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

std::string Win1252ToUtf8(std::string_view bytes);
std::string Utf8ToWin1252(std::string_view text);

// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Characters in the text; a byte that begins no well-formed sequence counts as one character.
std::size_t Utf8Length(std::string_view text);

// Byte offset at which character number `characters` (0-based) begins; the text's size when it
// has fewer characters. Never lands inside a well-formed sequence.
std::size_t Utf8ByteOffset(std::string_view text, std::size_t characters);

// The first `characters` characters of the text (all of it when it is shorter).
std::string Utf8Left(std::string_view text, std::size_t characters);

// The ASCII letters folded to lower case, every other byte as it is: names of files,
// resources and keys, which the program compares without regard to case.
std::string LowerCaseAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);

}  // namespace qv
