// Feeds arbitrary bytes to the set-up program's skin reader as skin.zip: the archive, its
// pictures and its Skin.ini. Reading must never crash, and what it read must stay usable.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "tvcard/setup/skin/skin.h"

namespace {

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/qv-fuzz-skinzip-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  folder = pattern;
  // The skin's own folders for its settings go below it.
  setenv("QUORVANE_TEMP", folder.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = folder + "/skin.zip";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  qv::CSkin skin;
  if (!skin.LoadArchive(path)) return 0;
  skin.GetBitmap("DialogBackground");
  qv::CFrameMap frames;
  skin.CollectFrames("Button_Normal", frames);
  skin.GetColor("Dialog", "ControlBackgroundColor", 0);
  skin.GetBool("Dialog", "ResizeButtons", true);
  skin.GetString("Dialog", "FontName", "");
  skin.GetInt("Dialog", "FontSize", 8);
  return 0;
}
