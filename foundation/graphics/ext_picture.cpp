/*
 * Keeps an image file's bytes together with decoded pixels for drawing. LoadFromFile picks the
 * kind from the extension, reads the file and hands the bytes to LoadFromData, which runs that
 * kind's decoder and then stores kind, bytes and pixels together. Kinds without a decoder and
 * oversized pictures keep their bytes but have nothing to draw. FileName is separate from the
 * graphic: LoadFromData, Assign and Clear leave it alone.
 */
#include "foundation/graphics/ext_picture.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "foundation/graphics/image_decoders.h"
#include "platform/core/diagnostics.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

struct TKindExtension {
  std::string_view extension;
  TPictureKind kind;
};

// The first entry of a kind is the extension written for it.
constexpr std::array<TKindExtension, 9> KindExtensions{{
    {".BMP", TPictureKind::Bitmap},
    {".GIF", TPictureKind::Gif},
    {".JPG", TPictureKind::Jpeg},
    {".JPEG", TPictureKind::Jpeg},
    {".ICO", TPictureKind::Icon},
    {".WMF", TPictureKind::Metafile},
    {".EMF", TPictureKind::Metafile},
    {".PNG", TPictureKind::Png},
    {"", TPictureKind::None},
}};

// Changes ASCII letters only, whatever the locale, so the other bytes of a UTF-8 name pass through
// untouched.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

TDecodeResult Decode(TPictureKind kind, TImageBytes bytes, TPixelBuffer& pixels, const TPictureLimit& limit) {
  switch (kind) {
    case TPictureKind::Bitmap: return DecodeBmp(bytes, pixels, limit);
    case TPictureKind::Gif: return DecodeGif(bytes, pixels, limit);
    case TPictureKind::Jpeg: return DecodeJpeg(bytes, pixels, limit);
    case TPictureKind::Icon: return DecodeIco(bytes, pixels, limit);
    case TPictureKind::Png: return DecodePng(bytes, pixels, limit);
    case TPictureKind::None:
    case TPictureKind::Unknown:
    case TPictureKind::Metafile: break;
  }
  return TDecodeResult::Unsupported;
}

}  // namespace

std::string FileNamePart(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string UpperExtension(std::string_view fileName) {
  // Cutting the folder off first keeps a dot in it from counting: "a.b/logo" has no extension. The
  // last dot decides, so "x.tar.gz" gives ".GZ".
  const std::string name = FileNamePart(fileName);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(), AsciiUpper);
  return extension;
}

TPictureKind PictureKindOfExtension(std::string_view extension) {
  std::string upper(extension);
  std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
  // The dot is part of the match: ".png" is Png, while "png" is Unknown.
  const auto* found = std::find_if(KindExtensions.begin(), KindExtensions.end(),
                                   [&](const TKindExtension& e) { return e.extension == upper; });
  return found == KindExtensions.end() ? TPictureKind::Unknown : found->kind;
}

std::string_view ExtensionOfKind(TPictureKind kind) {
  const auto* found = std::find_if(KindExtensions.begin(), KindExtensions.end(),
                                   [&](const TKindExtension& e) { return e.kind == kind; });
  return found == KindExtensions.end() ? std::string_view{} : found->extension;
}

bool TExtPicture::LoadFromData(TPictureKind kind, std::vector<std::uint8_t> bytes, const TPictureLimit& limit) {
  // None counts as success and discards any bytes passed with it.
  if (kind == TPictureKind::None || (kind == TPictureKind::Unknown && bytes.empty())) {
    Clear();
    return true;
  }
  if (bytes.empty()) return false;
  TPixelBuffer pixels;
  const TDecodeResult result = Decode(kind, bytes, pixels, limit);
  // Only Damaged rejects the bytes. The members are assigned after this test, so a failed load
  // leaves the old graphic whole.
  if (result == TDecodeResult::Damaged) return false;
  if (result == TDecodeResult::TooLarge)
    PlatformLog(LogWarning, "picture \"" + FileName + "\" (" + std::to_string(bytes.size()) +
                                " bytes) is larger than any this program draws; it is kept without drawing it");
  kind_ = kind;
  data_ = std::move(bytes);
  pixels_ = std::move(pixels);
  return true;
}

void TExtPicture::Assign(const TExtPicture& source) {
  if (&source == this) return;
  kind_ = source.kind_;
  data_ = source.data_;
  pixels_ = source.pixels_;
}

void TExtPicture::AssignWithName(const TExtPicture& source, std::string_view fileName) {
  Assign(source);
  // FileNamePart builds a new string first, so fileName may be a view of this object's own
  // FileName.
  FileName = FileNamePart(fileName);
}

void TExtPicture::LoadFromFile(const std::string& path) {
  const TPictureKind kind = PictureKindOfExtension(UpperExtension(path));
  // None comes from a name without a dot. It is refused here because LoadFromData would accept it
  // and clear the picture.
  if (kind == TPictureKind::Unknown || kind == TPictureKind::None)
    throw std::runtime_error("Unknown picture file extension (" + UpperExtension(path) + ")");
  std::vector<std::uint8_t> bytes;
  if (!TryReadWholeFile(path, bytes)) throw std::runtime_error("Cannot open file \"" + path + "\"");
  if (!LoadFromData(kind, std::move(bytes))) throw std::runtime_error("Invalid picture \"" + path + "\"");
  // Set last, so the failures above throw with the old name and graphic still in place.
  FileName = FileNamePart(path);
}

void TExtPicture::Clear() {
  kind_ = TPictureKind::None;
  data_.clear();
  pixels_ = TPixelBuffer();
}

void TExtPicture::DrawToBitmap(TPixelBuffer& bitmap) const {
  if (!pixels_.Empty()) bitmap = pixels_;
}

void TExtPicture::StretchToBitmap(TPixelBuffer& bitmap, int width, int height) const {
  if (width <= 0 || height <= 0) return;
  bitmap.SetBitsPerPixel(24);
  // With no decoded picture this leaves bitmap as it is, and its own content is then what gets
  // resampled.
  DrawToBitmap(bitmap);
  if (bitmap.Empty()) return;
  TPixelBuffer stretched(width, height, 24);
  const double rowStep = static_cast<double>(bitmap.Height()) / height;
  const double columnStep = static_cast<double>(bitmap.Width()) / width;
  for (int y = 0; y < height; ++y) {
    // Positions are truncated: 100 rows drawn into 40 give a step of 2.5, so target row 3 reads
    // source row 7. The min keeps the index within the last row.
    const TBGRA* source = bitmap.Row(std::min(static_cast<int>(rowStep * y), bitmap.Height() - 1));
    TBGRA* target = stretched.Row(y);
    for (int x = 0; x < width; ++x) {
      const TBGRA p = source[std::clamp(static_cast<int>(columnStep * x), 0, bitmap.Width() - 1)];
      target[x] = {p.b, p.g, p.r, 255};
    }
  }
  // The result needs a buffer of its own because bitmap is the source until the loops end.
  bitmap = std::move(stretched);
}

}  // namespace qv
