#pragma once
// The program's picture: one image file's bytes with the file name they came under, decoded
// for drawing where this program can draw the kind. The bytes are kept as they were read, so a
// picture written back gives exactly the data it was read from.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/graphics/image_decoders.h"
#include "foundation/graphics/pixel_buffer.h"

namespace qv {

// The numbers are those the picture streams and GetGraphicKind use.
enum class TPictureKind : std::uint8_t {
  None = 0,     // no file name
  Unknown = 1,  // an extension of no kind below, or no graphic
  Bitmap = 2,
  Gif = 3,
  Jpeg = 4,
  Icon = 5,
  Metafile = 6,
  Png = 7,
};

// The extension of the name part with its dot, in upper case: ".JPEG" for "photo.jpeg"; empty
// when the name part has no dot.
std::string UpperExtension(std::string_view fileName);
// None for an empty extension, Unknown for one of no kind; any case.
TPictureKind PictureKindOfExtension(std::string_view extension);
// The extension the program writes for a kind's graphic; empty for None and Unknown.
std::string_view ExtensionOfKind(TPictureKind kind);
// The file-name part of a path ("logo.png" for "/a/b/logo.png"); "\" separates as well,
// since names come from files written on Windows.
std::string FileNamePart(std::string_view path);

class TExtPicture {
public:
  // The file-name part only, without folder; UTF-8.
  std::string FileName;

  bool HasGraphic() const { return kind_ != TPictureKind::None; }
  // Unknown without a graphic or for bytes of an unknown kind.
  TPictureKind GetGraphicKind() const { return HasGraphic() ? kind_ : TPictureKind::Unknown; }
  // The image file's bytes as read.
  const std::vector<std::uint8_t>& Data() const { return data_; }
  // The decoded picture; empty for kinds and variants this program cannot draw (metafiles,
  // compressed bitmaps, unknown kinds, pictures above the limit), whose bytes are kept all the same.
  const TPixelBuffer& Pixels() const { return pixels_; }

  // Takes an image file's bytes as the graphic of a kind. False when they are not a valid
  // image of that kind (empty bytes included); the picture is then unchanged. Bytes of an
  // unknown kind are kept undecoded; none of them leave the picture without a graphic. A
  // picture above the limit is kept undecoded too, with a log line naming FileName.
  bool LoadFromData(TPictureKind kind, std::vector<std::uint8_t> bytes, const TPictureLimit& limit = AnyPicture);
  // The graphic only, as the platform picture's assignment copies it.
  void Assign(const TExtPicture& source);
  // The graphic, then FileName := the file-name part of fileName.
  void AssignWithName(const TExtPicture& source, std::string_view fileName);
  // Loads the file as the kind of its extension; FileName := its file-name part. Raises
  // std::runtime_error for an unknown extension, an unreadable file or damaged image data.
  void LoadFromFile(const std::string& path);
  void Clear();

  // Bitmap := a copy of the decoded picture; unchanged when there is nothing to draw.
  void DrawToBitmap(TPixelBuffer& bitmap) const;
  // Bitmap := the picture resampled to width x height by nearest neighbour, 24 bits per pixel;
  // unchanged when width or height is 0 or less.
  void StretchToBitmap(TPixelBuffer& bitmap, int width, int height) const;

private:
  TPictureKind kind_ = TPictureKind::None;
  std::vector<std::uint8_t> data_;
  TPixelBuffer pixels_;
};

}  // namespace qv
