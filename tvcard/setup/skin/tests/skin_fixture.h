#pragma once
// Skin archives made for a test: solid-colour pictures and a Skin.ini, packed into a zip in
// the test's own folder, which is also the skin's temporary folder.
#include <stdlib.h>

#include <string>

#include <QImage>

#include "foundation/graphics/color.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/qt_color.h"
#include "tvcard/setup/skin/bmp_bytes.h"
#include "tvcard/setup/skin/zip_writer.h"

namespace qv {

inline std::string SolidBmp(int width, int height, TColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(ToQColor(colour));
  return BmpBytes(image);
}

class SkinFixture {
public:
  SkinFixture() { setenv("QUORVANE_TEMP", folder_.Path().c_str(), 1); }
  ~SkinFixture() { unsetenv("QUORVANE_TEMP"); }

  // The archive of the entries, written into the test's folder.
  std::string Archive(const CZipEntries& entries, const std::string& name = "skin.zip") {
    const std::string path = folder_.Path() + "/" + name;
    WriteZipArchive(path, entries);
    return path;
  }
  const std::string& Folder() const { return folder_.Path(); }

private:
  TempFolder folder_;
};

}  // namespace qv
