#pragma once
// Class and interface identifiers: the 16-byte GUID in its platform layout, with the text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hexadecimal digits, written in upper case, read in
// either case). Constants are written from their text at compile time with Guid("{...}").
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/hresult.h"

namespace qv {

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::array<std::uint8_t, 8> Data4{};

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
  friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// The GUID of a text in the braced form; nothing for any other text.
constexpr std::optional<GUID> ParseGuid(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  constexpr std::array<int, 32> positions = {1,  2,  3,  4,  5,  6,  7,  8,  10, 11, 12,
                                             13, 15, 16, 17, 18, 20, 21, 22, 23, 25, 26,
                                             27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
  for (const std::size_t dash : {9u, 14u, 19u, 24u}) {
    if (text[dash] != '-') return std::nullopt;
  }
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const char c = text[static_cast<std::size_t>(positions[i])];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] << 4 | digit);
  }
  GUID guid;
  guid.Data1 = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
               static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
  guid.Data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
  guid.Data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
  for (std::size_t i = 0; i < 8; ++i) guid.Data4[i] = bytes[8 + i];
  return guid;
}

// A constant from its text; a malformed text does not compile.
consteval GUID Guid(std::string_view text) {
  const std::optional<GUID> guid = ParseGuid(text);
  if (!guid) throw "malformed GUID text";
  return *guid;
}

constexpr GUID GUID_NULL{};

std::string GuidToString(const GUID& guid);
// The platform's calls: the text into a buffer of at least 39 UTF-16 characters (returns the
// characters written with the terminator, 0 when the buffer is too small), and back.
int StringFromGUID2(const GUID& guid, char16_t* buffer, int size);
HRESULT IIDFromString(std::string_view text, IID* iid);

}  // namespace qv
