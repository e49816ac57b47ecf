/*
 * Loads the program file as data, decodes the icon resource in it and turns the pixels into a
 * window icon.
 */
#include "tvcard/setup/dialog/program_icon.h"

#include <QPixmap>

#include "foundation/graphics/image_decoders.h"
#include "platform/core/resource_module.h"
#include "platform/gui/bitmap.h"

namespace qv {

QIcon ProgramIcon(const std::string& programFile) {
  const std::unique_ptr<TResourceModule> module = TResourceModule::LoadAsDataFile(programFile);
  if (!module) return {};
  const auto bytes = module->FindResource(TResourceId::Named("ICON_TASKBAR_ON"), TResourceId::Named("ICO"));
  TPixelBuffer pixels;
  // A resource that is absent or cannot be decoded also gives a null icon, so the window opens
  // without one.
  if (!bytes || DecodeIco(*bytes, pixels) != TDecodeResult::Decoded) return {};
  TBitmap bitmap;
  bitmap.Assign(pixels);
  return QIcon(QPixmap::fromImage(bitmap.Image()));
}

}  // namespace qv
