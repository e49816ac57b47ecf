// Feeds arbitrary bytes to the skin reader: as a whole skin file (header only and in full), as
// the unpacked content of one, and as a settings text. The reader must never crash, and what it
// read must stay usable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/codecs/compressor.h"
#include "ui/skinfile/skin_data.h"
#include "ui/skinfile/skin_file_format.h"
#include "ui/skinfile/skin_transforms.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

void Use(qv::TSkinData& skin) {
  std::unique_ptr<qv::TExtPicture> picture;
  for (const auto& entry : skin.Entries) {
    skin.GetEntryPicture(picture, entry->Name);
    qv::SkinButtonLook(*entry, skin);
  }
  skin.FindSkinObj("btnDefaultStandard;FrameTop");
  skin.FreeSkinData();
}

// The bytes as the content record of a skin file, packed as the tool packs it.
TBytes AsContent(const TBytes& content) {
  TBytes packed = content;
  qv::TCompressor().PackStream(packed, qv::TCompressor::ModePlain);
  TBytes file{qv::SkinFormatNumber, qv::SkinRecContent};
  const auto length = static_cast<std::uint32_t>(packed.size());
  for (int k = 0; k < 4; ++k) file.push_back(static_cast<std::uint8_t>(length >> (8 * k)));
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const TBytes rest(data + 1, data + size);
  qv::TSkinData skin;
  switch (data[0] % 3) {
    case 0:
      skin.LoadSkinFromBytes(rest, true);
      skin.LoadSkinFromBytes(rest, false);
      break;
    case 1: skin.LoadSkinFromBytes(AsContent(rest), false); break;
    default: {
      std::string text(rest.begin(), rest.end());
      std::vector<std::string> lines;
      for (std::size_t start = 0, end; start <= text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
      }
      skin.SettingsText = lines;
      try {
        skin.ParseSettingsText();
      } catch (const std::invalid_argument&) {
      }
      qv::TPixelBuffer picture(16, 8, 24);
      bool noX = false, noY = false;
      qv::TransformPixels(picture, lines, skin, {1024, 768}, noX, noY);
      break;
    }
  }
  Use(skin);
  return 0;
}
