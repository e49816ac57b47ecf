#pragma once
// The REGEDIT4 text form of one hive, as the hive files keep it:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Ostrel-Systems\Quorvane]
//   @="default value"
//   "Name"="text with \\ and \" escaped"
//   "LogWin"=dword:0000002a
//   "Blob"=hex:00,ff,10
//   "List"=hex(7):61,00,62,00,00
//
// Every key gets a section of its own, so empty keys survive. Texts are written as UTF-8 in
// quotes when they are well-formed UTF-8 without control characters; any other text (line
// breaks, a zero byte, bytes that are not UTF-8) is written as hex(1) with its raw bytes, and a
// DWORD that is not four bytes long as hex(4), so every value comes back with its type and
// bytes. Multi-strings (hex(7)) hold UTF-8 texts each closed by a zero byte, then one more zero.
// Long hex lists continue on the next line after ",\".
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/registry_tree.h"

namespace qv {

// What was wrong with a hive file that could be read only in part.
struct TRegedit4Damage {
  std::size_t line = 0;  // the first bad line, 1-based
  std::string reason;
  std::size_t skippedLines = 0;
};

struct TRegedit4Content {
  std::unique_ptr<TRegKey> root;
  std::optional<TRegedit4Damage> damage;  // empty when the whole text was read
};

// Reads everything that can be read; a line that cannot be read is skipped (with the values of a
// section whose header cannot be read), and a last line without its line end counts as cut off.
TRegedit4Content ParseRegedit4(std::string_view text, std::string_view hiveName);
std::string FormatRegedit4(const TRegKey& root, std::string_view hiveName);

}  // namespace qv
