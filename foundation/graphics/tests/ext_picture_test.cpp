/*
 * Checks how a picture object ties together a file name, the original file bytes and the decoded
 * pixels. Loads are tried from memory and from disk, with attention to what a refused load leaves
 * behind, and the last tests cover scaling and drawing into a bitmap.
 */
#include "foundation/graphics/ext_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/graphics/tests/test_images.h"

namespace qv {
namespace {

TEST(ExtPicture, ExtensionsAndKinds) {
  struct TCase {
    const char* fileName;
    const char* extension;
    // None means there is no extension, Unknown one that is not supported. A dot in a folder name
    // does not count, as "/a.b/plain" shows.
    TPictureKind kind;
  } cases[] = {
      {"photo.jpeg", ".JPEG", TPictureKind::Jpeg}, {"logo.png", ".PNG", TPictureKind::Png},
      {"C:\\x.y\\pic.Gif", ".GIF", TPictureKind::Gif}, {"/a.b/plain", "", TPictureKind::None},
      {"a.JPG", ".JPG", TPictureKind::Jpeg},       {"b.bmp", ".BMP", TPictureKind::Bitmap},
      {"c.ico", ".ICO", TPictureKind::Icon},       {"d.emf", ".EMF", TPictureKind::Metafile},
      {"e.wmf", ".WMF", TPictureKind::Metafile},   {"f.tif", ".TIF", TPictureKind::Unknown},
      {"", "", TPictureKind::None},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(UpperExtension(c.fileName), c.extension) << c.fileName;
    EXPECT_EQ(PictureKindOfExtension(UpperExtension(c.fileName)), c.kind) << c.fileName;
  }
  // Two extensions can share a kind, so the way back is not exact: .JPEG returns as .JPG and .EMF
  // as .WMF.
  EXPECT_EQ(ExtensionOfKind(TPictureKind::Jpeg), ".JPG");
  EXPECT_EQ(ExtensionOfKind(TPictureKind::Metafile), ".WMF");
  EXPECT_EQ(FileNamePart("/data/logos/ard.png"), "ard.png");
}

TEST(ExtPicture, NewPictureHasNoGraphicAndKindUnknown) {
  TExtPicture picture;
  EXPECT_FALSE(picture.HasGraphic());
  // Without a graphic the kind is Unknown, not None, so code comparing kinds has to ask HasGraphic
  // first, as WritePictureStream does.
  EXPECT_EQ(picture.GetGraphicKind(), TPictureKind::Unknown);
  EXPECT_TRUE(picture.FileName.empty());
}

TEST(ExtPicture, LoadFromDataKeepsBytesAndRefusesDamagedData) {
  const test::TBytes png = test::EncodePng(test::PositionPicture(3, 2));
  TExtPicture picture;
  ASSERT_TRUE(picture.LoadFromData(TPictureKind::Png, png));
  EXPECT_EQ(picture.GetGraphicKind(), TPictureKind::Png);
  EXPECT_EQ(picture.Data(), png);
  EXPECT_EQ(picture.Pixels(), test::PositionPicture(3, 2));
  // The bytes are valid but of another kind, and the content is not used to guess the right one.
  // Empty data is refused too.
  EXPECT_FALSE(picture.LoadFromData(TPictureKind::Jpeg, png));
  EXPECT_FALSE(picture.LoadFromData(TPictureKind::Png, {}));
  EXPECT_EQ(picture.Data(), png) << "a refused load leaves the picture as it was";
  // Kinds that cannot be drawn keep their bytes all the same.
  ASSERT_TRUE(picture.LoadFromData(TPictureKind::Metafile, {1, 2, 3}));
  EXPECT_EQ(picture.GetGraphicKind(), TPictureKind::Metafile);
  EXPECT_EQ(picture.Data(), (test::TBytes{1, 2, 3}));
  EXPECT_TRUE(picture.Pixels().Empty());
}

TEST(ExtPicture, AssignCopiesGraphicAndAssignWithNameTakesNamePart) {
  TExtPicture source;
  source.FileName = "source.png";
  ASSERT_TRUE(source.LoadFromData(TPictureKind::Png, test::EncodePng(test::PositionPicture(2, 2))));
  TExtPicture copy;
  copy.FileName = "mine.gif";
  // Assign copies the graphic but leaves the target's own name; AssignWithName also sets the name,
  // without its folder.
  copy.Assign(source);
  EXPECT_EQ(copy.FileName, "mine.gif");
  EXPECT_EQ(copy.Data(), source.Data());
  copy.AssignWithName(source, "/some/folder/other.png");
  EXPECT_EQ(copy.FileName, "other.png");
}

TEST(ExtPicture, LoadFromFileByExtension) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "ext_picture_test";
  std::filesystem::create_directories(folder);
  const auto path = (folder / "Logo.Png").string();
  const test::TBytes png = test::EncodePng(test::PositionPicture(2, 3));
  // Binary mode matters on Windows, where text mode would alter the line-feed bytes in the PNG.
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  TExtPicture picture;
  picture.LoadFromFile(path);
  EXPECT_EQ(picture.FileName, "Logo.Png");
  EXPECT_EQ(picture.GetGraphicKind(), TPictureKind::Png);
  EXPECT_EQ(picture.Data(), png);
  // Loading from a file reports failure by throwing, unlike LoadFromData, which returns false. An
  // unsupported extension and a missing file both count.
  EXPECT_THROW(picture.LoadFromFile((folder / "x.tif").string()), std::runtime_error);
  EXPECT_THROW(picture.LoadFromFile((folder / "missing.png").string()), std::runtime_error);
  const auto renamed = (folder / "notreally.jpg").string();
  // A PNG under a .jpg name must fail, because the extension picks the decoder. Overwriting allows
  // for a file left by an interrupted run.
  std::filesystem::copy_file(path, renamed, std::filesystem::copy_options::overwrite_existing);
  EXPECT_THROW(picture.LoadFromFile(renamed), std::runtime_error);
  // None of the three failed loads has changed the name.
  EXPECT_EQ(picture.FileName, "Logo.Png");
  std::filesystem::remove_all(folder);
}

TEST(ExtPicture, StretchTakesEverySecondRowAndColumnFromTheFirst) {
  TExtPicture picture;
  ASSERT_TRUE(picture.LoadFromData(TPictureKind::Png, test::EncodePng(test::PositionPicture(20, 10))));
  TPixelBuffer bitmap;
  picture.StretchToBitmap(bitmap, 10, 5);
  ASSERT_EQ(bitmap.Width(), 10);
  ASSERT_EQ(bitmap.Height(), 5);
  EXPECT_EQ(bitmap.BitsPerPixel(), 24);
  const TPixelBuffer source = test::PositionPicture(20, 10);
  // Halving the size maps column x to 2 * x, so the first of each pair is taken and nothing is
  // averaged.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(bitmap.At(x, y), source.At(2 * x, 2 * y)) << x << "," << y;
  // An enlargement repeats pixels; a size of 0 leaves the bitmap alone.
  picture.StretchToBitmap(bitmap, 40, 10);
  // Column 3 of 40 comes from 3 * 20 / 40 = 1, rounded down.
  EXPECT_EQ(bitmap.At(3, 0), source.At(1, 0));
  picture.StretchToBitmap(bitmap, 0, 7);
  EXPECT_EQ(bitmap.Width(), 40);
}

TEST(ExtPicture, DrawingAPictureWithoutPixelsLeavesTheBitmap) {
  TExtPicture picture;
  ASSERT_TRUE(picture.LoadFromData(TPictureKind::Metafile, {1}));
  TPixelBuffer bitmap(3, 3);
  picture.DrawToBitmap(bitmap);
  // The comparison covers size, depth and pixels, so the bitmap must still be 32-bit and opaque
  // black.
  EXPECT_EQ(bitmap, TPixelBuffer(3, 3));
}

}  // namespace
}  // namespace qv
