// Feeds arbitrary bytes to the readers of the TV-card channel files. The first byte picks the
// file: 0 channels.dat, read as the set-up program and the console recorder read it, which must
// save and read back to the same entries and give the set-up program's pairs; 1 names.dat, as
// the console recorder reads it. Nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/fuzz/fuzz_folder.h"
#include "tvcard/recorder/name_list.h"
#include "tvcard/setup/channel_mapping.h"
#include "tvcard/setup/channel_table.h"
#include "tvcard/setup/name_table.h"

namespace {

void ReadChannels(const std::string& file) {
  qv::CChannelTable table;
  if (!table.Load(file)) {
    if (!table.Entries().empty()) std::abort();
    return;
  }
  const std::string again = qv::fuzz::RunFolder() + "/again.dat";
  if (!table.Save(again)) std::abort();
  const qv::CChannelTable reread(again);
  if (reread.Entries() != table.Entries()) std::abort();
  if (table.Entries().empty()) return;
  const qv::TChannelTableEntry& first = table.Entries().front();
  table.Find(first.Kanum);
  qv::TChannelMapping mapping;
  mapping.SetCardChannels({{"Das Erste", 1}, {"ZDF", 2}, {"Eigener", first.ChannelId}});
  mapping.Load(table, first.DeviceType);
  mapping.ChannelTable(first.DeviceType);
}

void ReadNames(const std::string& file) {
  qv::NameList names;
  names.Load(file);
  for (const std::int32_t id : {0, 1, 2, -1}) names.Name(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool channels = data[0] % 2 == 0;
  const std::string file = qv::fuzz::WriteRunFile(channels ? qv::ChannelsFileName : qv::NamesFileName,
                                                  {reinterpret_cast<const char*>(data) + 1, size - 1});
  if (channels)
    ReadChannels(file);
  else
    ReadNames(file);
  return 0;
}
