// Feeds arbitrary bytes to the readers of the settings files: the XML document (window positions,
// recorder set-ups, service answers), config.dat and the registry hives. The first byte picks the
// reader. Readers must never crash, and a hive read back from what it wrote must write the same
// text again.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/settings/user.h"
#include "foundation/support/xml_parser.h"
#include "platform/core/regedit4.h"

namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void FuzzXml(std::string_view text) {
  qv::TxmlParser xml;
  xml.ParseLines(Lines(text));
  if (!xml.Root()) return;
  // Walk the top level the way the settings readers do.
  xml.SelectPath("");
  for (bool found = xml.FindFirstChild(""); found; found = xml.FindNextChild()) {
    xml.ReadString("pos/winX");
    xml.ReadInteger("winY");
    xml.ReadFloat("");
    xml.GetChildAttribute("id");
  }
  xml.ForcePath("settings/v4/windows/main/pos");
  xml.WriteInteger("winX", 7, true);
}

// The user settings file is read from a file only, so the bytes go to one first.
void FuzzUserFile(std::string_view bytes) {
  static const std::string folder = [] {
    std::string pattern = "/tmp/qv-fuzz-settings-XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  const std::string path = folder + "/config.dat";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  qv::TUser user;
  user.SecretKeyFileName = folder + "/missing.key";
  user.LoadFromFile(path);
}

void FuzzHive(std::string_view text) {
  const qv::TRegedit4Content content = qv::ParseRegedit4(text, "HKEY_CURRENT_USER");
  const std::string written = qv::FormatRegedit4(*content.root, "HKEY_CURRENT_USER");
  const qv::TRegedit4Content again = qv::ParseRegedit4(written, "HKEY_CURRENT_USER");
  if (again.damage || qv::FormatRegedit4(*again.root, "HKEY_CURRENT_USER") != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: FuzzXml(rest); break;
    case 1: FuzzUserFile(rest); break;
    default: FuzzHive(rest); break;
  }
  return 0;
}
