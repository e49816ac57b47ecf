/*
 * Checks the built edition module from outside: once as a loaded library, for its export, and
 * twice as a data file, for the pictures among its resources. The pictures are looked up by type
 * and name, decoded and measured, and a few format bytes are read directly.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/graphics/image_decoders.h"
#include "platform/core/library.h"
#include "platform/core/resource_module.h"

namespace qv {
namespace {

TEST(StructKV, ExportsModifierIdReturningZero) {
  std::string error;
  const auto library = TLibrary::Load(QV_STRUCT_KV_PATH, &error);
  ASSERT_NE(library, nullptr) << error;
  const auto modifierId = library->Bind<std::int32_t()>("ModifierID");
  ASSERT_NE(modifierId, nullptr);
  EXPECT_EQ(modifierId(), 0);
  EXPECT_EQ(library->GetProcAddress("NoSuchExport"), nullptr);
}

TEST(StructKV, CarriesEachPictureInItsFormatAndSize) {
  struct Expected {
    const char* type;
    const char* name;
    TDecodeResult (*decode)(TImageBytes, TPixelBuffer&, const TPictureLimit&);
    int width, height;
  };
  const Expected pictures[] = {
      {"JPG", "IMG_STARTWIN", DecodeJpeg, 470, 216},      {"PNG", "IMG_QUORVANE", DecodePng, 325, 97},
      {"PNG", "IMG_LOGO_ONBRIGHT", DecodePng, 106, 32},   {"PNG", "IMG_LOGO_ONDARK", DecodePng, 110, 36},
      {"PNG", "IMG_AFFILIATE", DecodePng, 88, 34},        {"ICO", "ICON_TASKBAR_ON", DecodeIco, 16, 16},
      {"ICO", "ICON_TASKBAR_OFF", DecodeIco, 16, 16},
  };
  const auto module = TResourceModule::LoadAsDataFile(QV_STRUCT_KV_PATH);
  ASSERT_NE(module, nullptr);
  // The seven pictures use three types, JPG, PNG and ICO, so a stray type would raise the count.
  EXPECT_EQ(module->ResourceTypes().size(), 3u);
  for (const Expected& picture : pictures) {
    const auto bytes = module->FindResource(TResourceId::Named(picture.name), TResourceId::Named(picture.type));
    ASSERT_TRUE(bytes) << picture.name;
    TPixelBuffer pixels;
    ASSERT_EQ(picture.decode(*bytes, pixels, AnyPicture), TDecodeResult::Decoded) << picture.name;
    EXPECT_EQ(pixels.Width(), picture.width) << picture.name;
    EXPECT_EQ(pixels.Height(), picture.height) << picture.name;
  }
}

TEST(StructKV, StartImageIsProgressiveAndIconsHave256Colours) {
  const auto module = TResourceModule::LoadAsDataFile(QV_STRUCT_KV_PATH);
  ASSERT_NE(module, nullptr);
  // Looked up in lower case, while the other test asks for the same picture in upper case, so both
  // pass only if the lookup ignores case.
  const auto jpeg = module->FindResource(TResourceId::Named("img_startwin"), TResourceId::Named("jpg"));
  ASSERT_TRUE(jpeg);
  bool progressive = false;  // a start-of-frame marker of the progressive kind (FF C2)
  for (std::size_t i = 0; i + 1 < jpeg->size(); ++i) progressive |= (*jpeg)[i] == 0xFF && (*jpeg)[i + 1] == 0xC2;
  EXPECT_TRUE(progressive);
  for (const char* name : {"ICON_TASKBAR_ON", "ICON_TASKBAR_OFF"}) {
    const auto icon = module->FindResource(TResourceId::Named(name), TResourceId::Named("ICO"));
    // The 22 bytes are the directory's 6 and its one entry's 16, so offsets 4 and 12 below lie
    // within the data. The low byte of the bit count is at 12, which is 6 into the entry.
    ASSERT_TRUE(icon && icon->size() > 22) << name;
    EXPECT_EQ((*icon)[4], 1) << name;   // one image
    EXPECT_EQ((*icon)[12], 8) << name;  // of 8 bits per pixel
  }
}

}  // namespace
}  // namespace qv
