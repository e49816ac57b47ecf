#pragma once
// Writes .qvrskin files (ui/skinfile/skin_file_format.h), for the tool that makes skins and for
// the skin the program ships.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/graphics/ext_picture.h"
#include "platform/core/clock.h"

namespace qv {

struct TSkinFileHeader {
  double RequiredVersion = 0;
  TDateTime SkinDate = 0;
  std::string SkinName;
  std::string SkinAuthor;
  std::string Note;  // written enciphered; no record when empty
  std::uint16_t EditionId = 0;
  const TExtPicture* Preview = nullptr;  // no record without one
};

struct TSkinImage {
  std::string Name;     // what the settings text names it by
  TExtPicture Picture;  // stored in the short-name form under its FileName
};

// The file's bytes: format byte, the header records, then the content (the settings text and
// one record per image) packed into a compressed container. Texts are written in code page
// 1252. Raises std::length_error for a record beyond the format's 32-bit lengths.
std::vector<std::uint8_t> WriteSkinFile(const TSkinFileHeader& header, const std::string& settingsText,
                                        const std::vector<TSkinImage>& images);

}  // namespace qv
