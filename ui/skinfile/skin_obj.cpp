/*
 * Fills the two structures of a skin from their stored form. LoadFromRecords walks an image's
 * payload record by record until no bytes remain and keeps its name and data. SetItem takes one
 * "key=value" item of an entry: the font name and the glyph are handled by hand, and other keys
 * are looked up in a table whose item type selects the conversion. Glyph data is copied from the
 * image that the caller's lookup returns, so an entry does not depend on the image afterwards.
 */
#include "ui/skinfile/skin_obj.h"

#include <array>
#include <variant>

#include "foundation/base/number_utils.h"
#include "foundation/base/str_to_int.h"
#include "foundation/base/string_utils.h"
#include "platform/core/text.h"
#include "ui/skinfile/skin_file_format.h"

namespace qv {
namespace {

struct TIntegerItem {
  std::int32_t TSkinObj::*field;
};
struct TColourItem {
  TColor TSkinObj::*field;
};
struct TFlagItem {  // "1" is true, any other number false
  bool TSkinObj::*field;
};
struct TClampedItem {
  std::uint8_t TSkinObj::*field;
  int maximum;
};

struct TItemKey {
  std::string_view key;
  std::variant<TIntegerItem, TColourItem, TFlagItem, TClampedItem> item;
};

// A key whose value converts in one of the four ways needs only a row here. The wrapper type, not
// the field's type, picks the conversion.
const std::array<TItemKey, 19> ItemKeys{{
    {"w", TIntegerItem{&TSkinObj::Width}},
    {"h", TIntegerItem{&TSkinObj::Height}},
    {"glNum", TIntegerItem{&TSkinObj::GlyphCount}},
    {"glSpacing", TIntegerItem{&TSkinObj::GlyphSpacing}},
    {"fontsize", TIntegerItem{&TSkinObj::FontSize}},
    {"FixedAreaX", TIntegerItem{&TSkinObj::FixedAreaX}},
    {"FixedAreaY", TIntegerItem{&TSkinObj::FixedAreaY}},
    {"FontColor", TColourItem{&TSkinObj::FontColor}},
    {"FontColPress", TColourItem{&TSkinObj::FontColorPressed}},
    {"Color", TColourItem{&TSkinObj::Color}},
    {"glStretch", TFlagItem{&TSkinObj::GlyphStretch}},
    {"glTransp", TFlagItem{&TSkinObj::GlyphTransparent}},
    {"OffsetDown", TFlagItem{&TSkinObj::OffsetDown}},
    {"Opaque", TFlagItem{&TSkinObj::Opaque}},
    {"Transparent", TFlagItem{&TSkinObj::Transparent}},
    {"FontBold", TClampedItem{&TSkinObj::FontBold, 1}},
    {"FontItalic", TClampedItem{&TSkinObj::FontItalic, 1}},
    {"glLayout", TClampedItem{&TSkinObj::GlyphLayout, 5}},
    {"bevel", TClampedItem{&TSkinObj::Bevel, 2}},
}};

std::unique_ptr<TMemoryStream> CopyOfStream(const TMemoryStream& source) {
  return std::make_unique<TMemoryStream>(source.Bytes());
}

}  // namespace

void TSkinResource::LoadFromRecords(TMemoryStream& records) {
  while (records.Remaining() > 0) {
    const auto type = records.ReadValue<std::uint8_t>();
    const auto length = records.ReadValue<std::int32_t>();
    // Tested before the cast below, which would turn a negative length into a huge one. Such a
    // record has no payload, so the next byte is read as a type.
    if (length <= 0) continue;
    if (static_cast<std::size_t>(length) > records.Remaining()) throw EReadError();
    if (type == SkinRecImageName) {
      Name = Win1252ToUtf8(records.ReadString(static_cast<std::size_t>(length)));
    } else if (type == SkinRecImageData) {
      Data = std::make_unique<TMemoryStream>();
      Data->CopyFrom(records, static_cast<std::size_t>(length));
      // Rewound so that a later reader starts at the first byte.
      Data->SetPosition(0);
    } else {
      records.Seek(length);
    }
  }
}

void TSkinObj::SetItem(std::string_view key, std::string_view value, const TImageLookup& images) {
  if (SameText(key, "fontname")) {
    FontName = std::string(value);
    return;
  }
  if (SameText(key, "glyphImg")) {
    const TSkinResource* image = images ? images(value) : nullptr;
    // An unknown image, or one without data, leaves the glyph as it was.
    if (image && image->Data) Glyph = CopyOfStream(*image->Data);
    return;
  }
  for (const TItemKey& item : ItemKeys) {
    if (!SameText(key, item.key)) continue;
    std::visit(
        [&](const auto& kind) {
          using TKind = std::decay_t<decltype(kind)>;
          // The last branch serves TClampedItem. It clamps before narrowing to eight bits:
          // "bevel=9" gives 2 and "glLayout=-1" gives 0, while a bare cast would turn 256 into 0.
          if constexpr (std::is_same_v<TKind, TIntegerItem>)
            this->*kind.field = StrToInt(value);
          else if constexpr (std::is_same_v<TKind, TColourItem>)
            this->*kind.field = StringToColor(value);
          else if constexpr (std::is_same_v<TKind, TFlagItem>)
            this->*kind.field = StrToInt(value) == 1;
          else
            this->*kind.field = static_cast<std::uint8_t>(ClampInt(StrToInt(value), 0, kind.maximum));
        },
        item.item);
    return;
  }
}

}  // namespace qv
