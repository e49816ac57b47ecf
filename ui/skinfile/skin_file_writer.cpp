/*
 * Builds a skin file in memory, in the record layout the reader walks through. Header records go
 * straight into the file stream, while the settings text and images are first gathered in a stream
 * of their own, packed as a whole and added as the last record. Images nest once more, each
 * payload being a small record list with a name and a picture.
 */
#include "ui/skinfile/skin_file_writer.h"

#include <limits>
#include <stdexcept>

#include "foundation/base/memory_stream.h"
#include "foundation/codecs/compressor.h"
#include "foundation/codecs/pc1.h"
#include "foundation/graphics/picture_stream.h"
#include "platform/core/text.h"
#include "ui/skinfile/skin_file_format.h"

namespace qv {
namespace {

// The size is checked before anything is written, so a refused record leaves the stream unchanged.
// The limit is the signed 32-bit length, 2147483647 bytes.
void WriteRecord(TMemoryStream& stream, std::uint8_t type, const void* payload, std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("skin record too large");
  stream.WriteValue(type);
  stream.WriteValue(static_cast<std::int32_t>(size));
  stream.Write(payload, size);
}

void WriteRecord(TMemoryStream& stream, std::uint8_t type, const std::vector<std::uint8_t>& payload) {
  WriteRecord(stream, type, payload.data(), payload.size());
}

// The length is that of the converted text, which can be shorter than the UTF-8 form: "é" takes
// two bytes there and one in code page 1252.
void WriteTextRecord(TMemoryStream& stream, std::uint8_t type, const std::string& text) {
  const std::string stored = Utf8ToWin1252(text);
  WriteRecord(stream, type, stored.data(), stored.size());
}

std::vector<std::uint8_t> ImageRecords(const TSkinImage& image) {
  TMemoryStream records;
  WriteTextRecord(records, SkinRecImageName, image.Name);
  TMemoryStream picture;
  WriteShortPictureStream(&picture, image.Picture);
  WriteRecord(records, SkinRecImageData, picture.Bytes());
  return records.Bytes();
}

}  // namespace

std::vector<std::uint8_t> WriteSkinFile(const TSkinFileHeader& header, const std::string& settingsText,
                                        const std::vector<TSkinImage>& images) {
  TMemoryStream file;
  file.WriteValue(SkinFormatNumber);
  WriteRecord(file, SkinRecRequiredVersion, &header.RequiredVersion, sizeof header.RequiredVersion);
  WriteRecord(file, SkinRecDate, &header.SkinDate, sizeof header.SkinDate);
  WriteTextRecord(file, SkinRecName, header.SkinName);
  WriteTextRecord(file, SkinRecAuthor, header.SkinAuthor);
  WriteRecord(file, SkinRecEditionId, &header.EditionId, sizeof header.EditionId);
  if (!header.Note.empty()) {
    // Converted before it is enciphered, because the reader deciphers first and converts
    // afterwards.
    const std::string letters = PC1EncryptString(Utf8ToWin1252(header.Note), TCodePageBytes::FromBytes(SkinRecordKey));
    WriteRecord(file, SkinRecNote, letters.data(), letters.size());
  }
  if (header.Preview) {
    TMemoryStream preview;
    WritePictureStream(&preview, header.Preview);
    WriteRecord(file, SkinRecPreview, preview.Bytes());
  }
  TMemoryStream content;
  WriteTextRecord(content, SkinRecSettingsText, settingsText);
  for (const TSkinImage& image : images) WriteRecord(content, SkinRecImage, ImageRecords(image));
  // PackStream replaces the bytes it is given, so it works on a vector of its own.
  std::vector<std::uint8_t> packed = content.Bytes();
  TCompressor().PackStream(packed, TCompressor::ModeCompressed);
  WriteRecord(file, SkinRecContent, packed);
  return file.Bytes();
}

}  // namespace qv
