/*
 * Reads and writes pictures in a short-name and a long-name form, converting names between UTF-8
 * in memory and Windows-1252 in the stream. Both readers take name, size and data in that order
 * and let the name's extension choose the decoder. The short reader gives up at a bad size, while
 * the long one clamps lengths to what is left and carries on.
 */
#include "foundation/graphics/picture_stream.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "foundation/base/stored_length.h"
#include "platform/core/text.h"

namespace qv {
namespace {

// Both callers compare count with Remaining() first, so a damaged size field cannot cause a huge
// allocation here.
std::vector<std::uint8_t> ReadBytes(TMemoryStream& stream, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  stream.ReadBuffer(bytes.data(), count);
  return bytes;
}

// A 32-bit field that may be cut off by the end of the stream; the missing bytes read as 0.
std::int32_t ReadInt32OrZero(TMemoryStream& stream) {
  std::int32_t value = 0;
  // A partial read is dropped whole: a field cut after two bytes gives 0, not the value of those
  // two.
  if (stream.Read(&value, sizeof value) != sizeof value) value = 0;
  return value;
}

// The 32-bit size of the image data, then the data.
void WriteSizedData(TMemoryStream& stream, const std::vector<std::uint8_t>& data) {
  stream.WriteValue(StoredLength(data.size(), "picture"));
  stream.Write(data);
}

}  // namespace

void ReadShortPictureStream(TExtPicture* picture, TMemoryStream* stream) {
  if (!picture || !stream || stream->Remaining() == 0) return;
  const auto nameLength = stream->ReadValue<std::uint16_t>();
  picture->FileName = Win1252ToUtf8(stream->ReadString(nameLength));
  const auto size = stream->ReadValue<std::int32_t>();
  // FileName has already been replaced at this point, and the stream stays just behind the size
  // field.
  if (size < 1 || static_cast<std::size_t>(size) > stream->Remaining()) return;
  // The data is read before the kind is judged, so the stream stands behind the picture even when
  // the extension is unknown.
  std::vector<std::uint8_t> bytes = ReadBytes(*stream, static_cast<std::size_t>(size));
  const TPictureKind kind = PictureKindOfExtension(UpperExtension(picture->FileName));
  if (kind == TPictureKind::Unknown || kind == TPictureKind::None) {
    picture->FileName.clear();
    return;
  }
  picture->LoadFromData(kind, std::move(bytes));
}

void WriteShortPictureStream(TMemoryStream* stream, const TExtPicture& picture) {
  const std::string storedName = Utf8ToWin1252(picture.FileName);
  // The limit applies to the converted name, whose length can differ: an umlaut takes two bytes in
  // UTF-8 and one in the stream.
  if (storedName.size() > std::numeric_limits<std::uint16_t>::max()) throw std::length_error("picture name too long to store");
  stream->WriteValue(static_cast<std::uint16_t>(storedName.size()));
  stream->Write(storedName.data(), storedName.size());
  WriteSizedData(*stream, picture.Data());
}

void ReadPictureStream(TMemoryStream* stream, std::unique_ptr<TExtPicture>& picture, std::string& name,
                       const TPictureLimit& limit) {
  name.clear();
  if (!stream || stream->Remaining() == 0) return;
  const std::int32_t nameLength = ReadInt32OrZero(*stream);
  // A length of 0 or below leaves the name empty and reading goes on with the size field. After a
  // length past the end, the size field reads as 0.
  if (nameLength > 0 && static_cast<std::size_t>(nameLength) <= stream->Remaining())
    name = Win1252ToUtf8(stream->ReadString(static_cast<std::size_t>(nameLength)));
  else if (nameLength > 0)
    stream->SetPosition(stream->Size());  // the name runs past the end: nothing usable follows
  const std::string extension = UpperExtension(name);
  if (extension.empty()) {
    picture.reset();
  } else {
    if (!picture) picture = std::make_unique<TExtPicture>();
    picture->FileName = name;
  }
  const std::int32_t size = ReadInt32OrZero(*stream);
  // A negative size also takes all that remains. With 120 bytes left, a size of 500 gives 120. The
  // bytes are consumed even when there is no picture to fill.
  const std::size_t count =
      size < 0 || static_cast<std::size_t>(size) > stream->Remaining() ? stream->Remaining() : static_cast<std::size_t>(size);
  std::vector<std::uint8_t> bytes = ReadBytes(*stream, count);
  // Only the picture is dropped on failure; name keeps what was read.
  if (picture && !picture->LoadFromData(PictureKindOfExtension(extension), std::move(bytes), limit)) picture.reset();
}

void WritePictureStream(TMemoryStream* stream, const TExtPicture* picture) {
  if (!stream) return;
  std::string extension = picture ? UpperExtension(picture->FileName) : std::string();
  // The reader decodes by extension, so a JPEG graphic named logo.png has to be stored as ".JPG"
  // or it would be lost on reading.
  if (picture && picture->HasGraphic() && PictureKindOfExtension(extension) != picture->GetGraphicKind())
    extension = ExtensionOfKind(picture->GetGraphicKind());
  const bool withData = picture && !extension.empty();
  const std::vector<std::uint8_t> none;
  const std::string storedName = Utf8ToWin1252(extension);
  stream->WriteValue(StoredLength(storedName.size(), "picture name"));
  stream->Write(storedName.data(), storedName.size());
  WriteSizedData(*stream, withData ? picture->Data() : none);
}

}  // namespace qv
