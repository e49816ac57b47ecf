/*
 * Turns a packed index into its file list, texts and number. LoadFromStream empties the object,
 * unpacks a copy of the stream and walks its items by tag; an enciphered list is set aside and
 * goes through DecodeFileList once the walk is over. Texts arrive as Windows-1252 and are kept as
 * UTF-8. A container that fails to unpack leaves the object empty.
 */
#include "foundation/settings/ext_dirlist.h"

#include "foundation/codecs/blowfish.h"
#include "foundation/codecs/compressor.h"
#include "foundation/settings/wide_tag_items.h"
#include "platform/core/text.h"

#include <optional>

namespace qv {
namespace {

enum TIndexTag : std::uint16_t {
  FileListTag = 1,
  MessageTag = 3,
  Text5Tag = 5,
  VersionTag = 6,
  KeyModifierTag = 7,
  EncipheredListTag = 8,
  Value9Tag = 9,
  BannerTag = 10,
};

std::vector<std::string> TextLines(std::span<const std::uint8_t> payload) {
  return SplitLines(Win1252ToUtf8(PayloadText(payload)));
}

}  // namespace

void TExtDirlist::Clear() {
  FileLines.clear();
  BannerLines.clear();
  MessageText.clear();
  Text5.clear();
  VersionText.clear();
  Value9 = 0;
}

void TExtDirlist::LoadFromStream(const std::vector<std::uint8_t>* Stream, const TIndexKey& Key) {
  if (Stream == nullptr) return;
  Clear();
  std::vector<std::uint8_t> content = *Stream;
  try {
    TCompressor().UnpackStream(content);
  } catch (const std::exception&) {
    return;
  }
  std::int32_t keyModifier = 0;
  std::optional<std::string> enciphered;
  TWideTagItemReader reader(content, 1);  // after the version byte
  TWideTagItem item;
  while (reader.Next(item)) {
    // An empty item changes nothing, so an earlier item of the same tag keeps its value.
    if (item.Payload.empty()) continue;
    switch (item.Tag) {
      case FileListTag: FileLines = TextLines(item.Payload); break;
      case MessageTag: MessageText = Win1252ToUtf8(PayloadText(item.Payload)); break;
      case Text5Tag: Text5 = Win1252ToUtf8(PayloadText(item.Payload)); break;
      case VersionTag: VersionText = Win1252ToUtf8(PayloadText(item.Payload)); break;
      case KeyModifierTag: TakeLowBytes(item.Payload, keyModifier); break;
      case EncipheredListTag: enciphered = std::string(PayloadText(item.Payload)); break;
      case Value9Tag: TakeLowBytes(item.Payload, Value9); break;
      case BannerTag: BannerLines = TextLines(item.Payload); break;
      default: break;
    }
  }
  // Done after the walk because the modifier item may follow the list. The result replaces a plain
  // list even when decoding failed and gave no text.
  if (enciphered) FileLines = SplitLines(Win1252ToUtf8(DecodeFileList(*enciphered, Key, keyModifier)));
}

std::string TExtDirlist::DecodeFileList(std::string_view Text, const TIndexKey& Key, std::int32_t KeyModifier) {
  std::vector<std::uint8_t> bytes(Text.begin(), Text.end());
  TIndexKey key = Key;
  // Modifier 0x1A5 gives 0xA5, which goes into all 16 key bytes; the key is a copy, so the
  // caller's stays as it was.
  for (std::uint8_t& b : key) b ^= static_cast<std::uint8_t>(KeyModifier & 0xFF);
  BlowfishDecryptStream(bytes, key);
  try {
    TCompressor().UnpackStream(bytes);
  } catch (const std::exception&) {
    return {};
  }
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace qv
