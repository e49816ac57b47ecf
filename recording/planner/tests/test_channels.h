#pragma once
// A channel set-up of made-up channels, read from a channel file as the program reads its own,
// with every channel in one group, the channels a planner scans.
#include <fstream>
#include <string>
#include <vector>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tests/channel_files.h"
#include "platform/core/tests/temp_folder.h"

namespace qv::test {

// Channel i has id i, KANUM 1000 + i and the first name of Names[i - 1].
inline void LoadChannels(TChSetup& Setup, const TempFolder& Folder, const std::vector<std::string>& Names) {
  std::vector<TChannelEntry> entries;
  for (std::size_t i = 0; i < Names.size(); ++i) {
    TChannelEntry entry;
    entry.id = static_cast<std::int32_t>(i + 1);
    entry.kanum = static_cast<std::int32_t>(1001 + i);
    entry.nameShort = Names[i];
    entries.push_back(entry);
  }
  const std::string path = Folder.Path() + "/channels.dat";
  const TBytes bytes = ChannelFile(entries);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Setup.LoadChannelFile(path);
  TIntObjList* all = Setup.AddGroup("Alle");
  for (int i = 0; i < Setup.GetChannelCount(); ++i) all->AddObject(Setup.GetChannel(i)->ID, Setup.GetChannel(i));
}

}  // namespace qv::test
