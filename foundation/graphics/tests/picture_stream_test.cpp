/*
 * Writes pictures to memory streams in a long and a short form, compares the bytes with hand-built
 * ones and reads them back. The long form stores just an extension and creates or clears the
 * picture it returns; the short form stores the full file name and loads into a picture the caller
 * already has. The two also differ on bad data: the long reader gives back no picture, the short
 * one keeps the old graphic. The last test covers the PNG encoder alone.
 */
#include "foundation/graphics/picture_stream.h"

#include <gtest/gtest.h>

#include "foundation/graphics/image_decoders.h"
#include "foundation/graphics/image_encoders.h"
#include "foundation/graphics/tests/test_images.h"

namespace qv {
namespace {

using test::TBytes;

// The long form has a 4-byte name length, so the data starts at 8 plus the length of the name.
TBytes LongForm(const std::string& name, std::int32_t size, const TBytes& data) {
  return test::StoredPicture(name, size, data);
}

// The short form differs in its 2-byte name length, which also caps how long a name can be.
TBytes ShortForm(const std::string& name, std::int32_t size, const TBytes& data) {
  return test::StoredPicture(name, size, data, 2);
}

std::unique_ptr<TExtPicture> Picture(TPictureKind kind, const TBytes& data, const std::string& fileName) {
  auto picture = std::make_unique<TExtPicture>();
  EXPECT_TRUE(picture->LoadFromData(kind, data));
  picture->FileName = fileName;
  return picture;
}

TEST(PictureStream, NilPictureIsEightZeroBytesAndReadsBackAsNil) {
  TMemoryStream stream;
  WritePictureStream(&stream, nullptr);
  // Four bytes for an empty name's length and four for a size of 0.
  EXPECT_EQ(stream.Bytes(), TBytes(8, 0));
  stream.SetPosition(0);
  // The reader starts with a live picture and an old name to prove that it clears both and does
  // not merely leave them unset.
  auto picture = std::make_unique<TExtPicture>();
  std::string name = "old";
  ReadPictureStream(&stream, picture, name);
  EXPECT_EQ(picture, nullptr);
  EXPECT_EQ(name, "");
  EXPECT_EQ(stream.Position(), 8u);
}

TEST(PictureStream, NameIsTheUpperCaseExtensionAndDataTheKeptBytes) {
  const TBytes jpeg = test::EncodeJpeg(4, 4, {1, 2, 3, 255});
  const TBytes png = test::EncodePng(test::PositionPicture(2, 2));
  struct TCase {
    TPictureKind kind;
    TBytes data;
    std::string fileName;
    std::string written;
  } cases[] = {
      {TPictureKind::Jpeg, jpeg, "photo.jpeg", ".JPEG"},
      {TPictureKind::Png, png, "logo.png", ".PNG"},
      {TPictureKind::Png, png, "", ".PNG"},            // no name: the graphic's kind names it
      {TPictureKind::Png, png, "noextension", ".PNG"},
      {TPictureKind::Jpeg, jpeg, "wrong.png", ".JPG"},  // a name of another kind would not read back
      {TPictureKind::Metafile, {7, 7, 7}, "chart.emf", ".EMF"},
      {TPictureKind::Unknown, {5, 6}, "scan.tif", ".TIF"},
  };
  // The extension of the file name wins while it suits the graphic's kind, so "photo.jpeg" keeps
  // .JPEG. Otherwise the kind supplies one, as .JPG for "wrong.png".
  for (const TCase& c : cases) {
    const auto picture = Picture(c.kind, c.data, c.fileName);
    TMemoryStream stream;
    WritePictureStream(&stream, picture.get());
    EXPECT_EQ(stream.Bytes(), LongForm(c.written, static_cast<std::int32_t>(c.data.size()), c.data)) << c.fileName;
    stream.SetPosition(0);
    std::unique_ptr<TExtPicture> read;
    std::string name;
    ReadPictureStream(&stream, read, name);
    EXPECT_EQ(name, c.written);
    ASSERT_NE(read, nullptr) << c.fileName;
    // The base name is lost on the way: "logo.png" comes back as just ".PNG".
    EXPECT_EQ(read->FileName, c.written);
    EXPECT_EQ(read->GetGraphicKind(), c.kind == TPictureKind::Unknown ? TPictureKind::Unknown : c.kind);
    EXPECT_EQ(read->Data(), c.data);
  }
}

TEST(PictureStream, LongFormEdgeCases) {
  const TBytes png = test::EncodePng(test::PositionPicture(2, 2));
  // Twenty bytes hold the PNG signature and part of the first chunk. After 4 + 4 + 4 bytes of
  // lengths and name, the stream ends at 32.
  const TBytes halfPng(png.begin(), png.begin() + 20);
  struct TCase {
    const char* what;
    TBytes stream;
    bool picture;
    // Damaged or not, the reader must stop at the end of what is there and must not throw. A name
    // length of 9 with two bytes left ends at 4 + 2 = 6.
    std::size_t endPosition;
  } cases[] = {
      {"size beyond the end takes what is there and fails to decode", LongForm(".PNG", 1000, halfPng), false, 32},
      {"negative size takes the rest", LongForm(".PNG", -1, png), true, 12 + png.size()},
      {"unknown extension without data: an empty picture", LongForm(".XYZ", 0, {}), true, 12},
      {"known extension without data is damaged", LongForm(".PNG", 0, {}), false, 12},
      {"name past the end", TBytes{9, 0, 0, 0, '.', 'P'}, false, 6},
      {"cut inside the name length", TBytes{4, 0}, false, 2},
  };
  for (const TCase& c : cases) {
    TMemoryStream stream(c.stream);
    std::unique_ptr<TExtPicture> picture;
    std::string name;
    ReadPictureStream(&stream, picture, name);
    EXPECT_EQ(picture != nullptr, c.picture) << c.what;
    EXPECT_EQ(stream.Position(), c.endPosition) << c.what;
  }
}

TEST(PictureStream, ShortFormReadsIntoAnExistingPicture) {
  const TBytes png = test::EncodePng(test::PositionPicture(2, 2));
  // One picture goes through all the steps below, so its data must remain the PNG of this first
  // load until the end.
  TExtPicture picture;
  TMemoryStream good(ShortForm("button.png", static_cast<std::int32_t>(png.size()), png));
  ReadShortPictureStream(&picture, &good);
  EXPECT_EQ(picture.FileName, "button.png");
  EXPECT_EQ(picture.Data(), png);

  TMemoryStream tooLong(ShortForm("other.png", 5000, {1, 2}));
  ReadShortPictureStream(&picture, &tooLong);
  // The name is taken over before the size is found to be too long, so name and graphic no longer
  // belong together after this.
  EXPECT_EQ(picture.FileName, "other.png");
  EXPECT_EQ(picture.Data(), png) << "a size past the end leaves the graphic";

  TMemoryStream damaged(ShortForm("third.png", 2, {1, 2}));
  ReadShortPictureStream(&picture, &damaged);
  EXPECT_EQ(picture.Data(), png) << "damaged data is ignored";

  TMemoryStream unknown(ShortForm("x.tif", 2, {1, 2}));
  ReadShortPictureStream(&picture, &unknown);
  // An extension without a known graphic kind clears the name but keeps the graphic.
  EXPECT_EQ(picture.FileName, "");
  EXPECT_EQ(picture.Data(), png);

  // The length promises 8 characters and one follows. A cut name throws, while an empty stream or
  // a null one is passed over quietly.
  TMemoryStream cut(TBytes{8, 0, 'a'});
  EXPECT_THROW(ReadShortPictureStream(&picture, &cut), EReadError);
  TMemoryStream empty;
  ReadShortPictureStream(&picture, &empty);
  ReadShortPictureStream(&picture, nullptr);
}

TEST(PictureStream, ShortFormWrittenReadsBack) {
  const TPixelBuffer pixels = test::PositionPicture(3, 2);
  TExtPicture written;
  ASSERT_TRUE(written.LoadFromData(TPictureKind::Png, EncodePng(pixels)));
  // The name is UTF-8 in memory, where C3 B6 is one letter; in the stream that letter is the
  // single byte F6. The stored length therefore counts 10 bytes, not 11.
  written.FileName = "Kn\xC3\xB6pfe.png";
  TMemoryStream stream;
  WriteShortPictureStream(&stream, written);
  const std::string stored = "Kn\xF6pfe.png";
  EXPECT_EQ(stream.Bytes(), ShortForm(stored, static_cast<std::int32_t>(written.Data().size()), written.Data()))
      << "the name is stored in the code page";
  // Reading starts at the current position, which writing left at the end.
  stream.SetPosition(0);
  TExtPicture read;
  ReadShortPictureStream(&read, &stream);
  EXPECT_EQ(read.FileName, written.FileName);
  EXPECT_EQ(read.Pixels(), pixels);

  TExtPicture longName;
  // 70004 characters do not fit a 2-byte length, whose largest value is 65535, so the writer must
  // refuse and not store a shortened count.
  longName.FileName = std::string(70000, 'a') + ".png";
  EXPECT_THROW(WriteShortPictureStream(&stream, longName), std::length_error);
}

TEST(PngEncoder, KeepsEveryPixelAndTheAlphaOfThirtyTwoBits) {
  TPixelBuffer withAlpha(4, 3, 32, {10, 20, 30, 128});
  // A fully transparent pixel must keep its colour too, so the encoder may not blank or
  // premultiply it.
  withAlpha.At(3, 2) = {1, 2, 3, 0};
  for (const TPixelBuffer& picture : {test::PositionPicture(5, 4), withAlpha}) {
    TPixelBuffer decoded;
    ASSERT_EQ(DecodePng(EncodePng(picture), decoded), TDecodeResult::Decoded);
    EXPECT_EQ(decoded, picture) << picture.BitsPerPixel();
  }
  EXPECT_THROW(EncodePng(TPixelBuffer()), std::invalid_argument);
}

}  // namespace
}  // namespace qv
