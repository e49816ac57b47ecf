/*
 * Converts texts and pictures between their fields and the payloads of tagged items. Writers build
 * the whole payload first, because the header before it carries its length.
 */
#include "foundation/listings/tagged_item.h"

#include "foundation/base/stored_length.h"
#include "foundation/graphics/picture_stream.h"
#include "platform/core/text.h"

namespace qv {

void ReadItemPayload(TMemoryStream& stream, std::int32_t length, std::string& field) {
  // A length beyond the end of the stream is cut to the bytes that remain.
  field = Win1252ToUtf8(stream.ReadView(std::min(static_cast<std::size_t>(length), stream.Remaining())));
}

void ReadItemPayload(TMemoryStream& stream, std::int32_t length, std::unique_ptr<TExtPicture>& field) {
  // The copy confines the picture reader to this item, so stream ends up right behind the payload
  // however much the reader consumes.
  TMemoryStream copy;
  copy.CopyFrom(stream, static_cast<std::size_t>(length));
  copy.SetPosition(0);
  std::string name;
  ReadPictureStream(&copy, field, name, ListingPicture);
}

void WriteItemHeader(TMemoryStream& stream, std::uint8_t tag, std::size_t length) {
  const std::int32_t stored = StoredLength(length, "item");
  stream.WriteValue(tag);
  stream.WriteValue(stored);
}

void WriteItem(TMemoryStream& stream, std::uint8_t tag, const std::string& text) {
  // The length must count converted bytes: "ä" is two bytes in UTF-8 but one when stored.
  const std::string stored = Utf8ToWin1252(text);
  WriteItemHeader(stream, tag, stored.size());
  stream.Write(stored.data(), stored.size());
}

void WriteItem(TMemoryStream& stream, std::uint8_t tag, const std::unique_ptr<TExtPicture>& picture) {
  TMemoryStream rendered;
  WritePictureStream(&rendered, picture.get());
  WriteItemHeader(stream, tag, rendered.Size());
  stream.Write(rendered.Bytes());
}

void CopyPicture(const std::unique_ptr<TExtPicture>& source, std::unique_ptr<TExtPicture>& target) {
  if (!source) {
    target.reset();
    return;
  }
  if (!target) target = std::make_unique<TExtPicture>();
  target->AssignWithName(*source, source->FileName);
}

}  // namespace qv
