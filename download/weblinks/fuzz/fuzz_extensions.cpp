// Feeds arbitrary bytes to the channel web links as Extensions.xml: the document is read and
// the links of two channels go into a channel menu one after the other, enciphered addresses
// deciphered. Nothing may crash, and the menu holds only the links of the channel last asked.
#include <stdlib.h>

#include <QApplication>
#include <QMenu>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "download/weblinks/extensions.h"
#include "foundation/fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "qv_fuzz_extensions";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = qv::fuzz::WriteRunFile("Extensions.xml", {reinterpret_cast<const char*>(data), size});
  // The menu outlives the links, as the main window's menus do.
  QMenu menu;
  qv::TExtensions extensions;
  extensions.FileName = file;
  extensions.OnGetImage = [](int) { return QIcon(); };
  if (!extensions.Load()) std::abort();
  for (const std::int32_t channel : {1, 2}) {
    extensions.AddChannelMenuItems(channel, &menu);
    const std::size_t links = extensions.Links ? extensions.Links->size() : 0;
    if (static_cast<std::size_t>(menu.actions().size()) != links) std::abort();
  }
  return 0;
}
