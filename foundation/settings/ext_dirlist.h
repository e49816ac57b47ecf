#pragma once
// TExtDirlist: a downloaded index file read from memory: the data files the server offers
// (plain, or enciphered with the edition's index key), a message for the user, the newest
// program version and the banner sources. A container around a version byte and 2-byte-tag
// items; a damaged index yields what could be read, and no error.
#include "foundation/settings/index_key.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TExtDirlist {
public:
  std::vector<std::string> FileLines;    // item 1, or the deciphered item 8
  std::string MessageText;               // item 3
  std::string Text5;                     // item 5
  std::string VersionText;               // item 6
  std::vector<std::string> BannerLines;  // item 10
  std::int32_t Value9 = 0;               // item 9

  // Empties both lists and the texts, and Value9, so nothing of an earlier index survives.
  void Clear();
  // Reads the index in Stream; nothing happens without a stream.
  void LoadFromStream(const std::vector<std::uint8_t>* Stream, const TIndexKey& Key);

  // The plain file list of an enciphered one: Blowfish with Key, each byte XORed with the low
  // byte of KeyModifier, then unpacked.
  static std::string DecodeFileList(std::string_view Text, const TIndexKey& Key, std::int32_t KeyModifier);
};

}  // namespace qv
