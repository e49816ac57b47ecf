// Feeds arbitrary bytes to the readers of the recorder files. The first byte picks the file:
// 0 an interface folder's recorder.ini, as the manager finds the interfaces; 1 recorders.ini,
// for interfaces of two kinds; 2 a recorder's setup.xml, read by every kind; 3 a channel map,
// ChannelMap.xml, which must save and read back to the same presets and allocation; 4 the
// TV-card software's channels.dat, as the TV-card recorder looks channels up in it. Nothing may
// crash or leak.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/fuzz/fuzz_folder.h"
#include "recording/manager/recorder_kinds.h"
#include "recording/manager/recorders.h"
#include "recording/recorders/channel_map.h"
#include "recording/tvcard/recorder_wendrake.h"

namespace {

// The folder of that name in the run's folder, made when missing, with the file in it; the
// folder's path.
std::string FolderWith(const std::string& name, const std::string& file, const std::string& text) {
  std::filesystem::create_directories(qv::fuzz::RunFolder() + "/" + name);
  qv::fuzz::WriteRunFile(name + "/" + file, text);
  return qv::fuzz::RunFolder() + "/" + name;
}

// Every kind a recorder.ini may name.
constexpr const char* Kinds[] = {"rct_script",    "rct_dll",     "rct_wendrake", "rct_IRdeoX", "rct_outlook",
                                 "rct_magix2005", "rct_tellmar", "rct_davideo",  qv::OnlineServiceKind};

void ReadInterfaces(const std::string& text) {
  FolderWith("read-interfaces/Fuzz", "recorder.ini", text);
  qv::TRecorders manager;
  manager.InterfacesFolder = qv::fuzz::RunFolder() + "/read-interfaces";
  manager.LoadInterfaces(0);
  manager.ReadRecordersIni();
  manager.AssignMissingIDs();
}

void ReadRecordersIni(const std::string& text) {
  qv::TRecorders manager;
  manager.InterfacesFolder = qv::fuzz::RunFolder() + "/interfaces";
  manager.RecordersIniPath = qv::fuzz::WriteRunFile("recorders.ini", text);
  manager.LoadInterfaces(0);
  manager.ReadRecordersIni();
  manager.AssignMissingIDs();
  manager.WriteRecordersIni();
}

void ReadSetup(const std::string& text) {
  const std::string settings = FolderWith("settings", "setup.xml", text);
  for (const char* kind : Kinds) {
    std::unique_ptr<qv::TRecorder> recorder = qv::CreateRecorderOfKind(kind, false);
    recorder->SettingsFolder = settings;
    recorder->ReadSetup();
  }
}

struct TMapCounts {
  int Presets = 0, Allocation = 0;
  std::int64_t Numbers = 0;  // the presets' programme numbers and tuner ids, summed
  friend bool operator==(const TMapCounts&, const TMapCounts&) = default;
};

TMapCounts CountMap(const qv::TRecorder& recorder) {
  TMapCounts counts;
  if (recorder.ChannelPresets) {
    counts.Presets = recorder.ChannelPresets->GetCount();
    for (int i = 0; i < counts.Presets; ++i)
      counts.Numbers += std::int64_t{recorder.ChannelPresets->Entry(i)->posI} + recorder.ChannelPresets->Entry(i)->TunID;
  }
  if (recorder.ChannelAllocation) counts.Allocation = recorder.ChannelAllocation->GetCount();
  return counts;
}

void ReadChannelMap(const std::string& text) {
  const std::string file = qv::fuzz::WriteRunFile("ChannelMap.xml", text);
  const std::string again = qv::fuzz::RunFolder() + "/ChannelMapAgain.xml";
  qv::TRecorder recorder;
  if (recorder.LoadChannelMap(file) != 0) return;
  if (recorder.SaveChannelMap(again) != 0) std::abort();
  qv::TRecorder reread;
  if (reread.LoadChannelMap(again) != 0 || !(CountMap(reread) == CountMap(recorder))) std::abort();
}

void LookUpChannels(const std::string& text) {
  const std::string tapewell = FolderWith("tapewell", "channels.dat", text);
  qv::TRecorderWendrake recorder;
  recorder.SetTapewellPath(tapewell + "/" + qv::TRecorderWendrake::TapewellFileName);
  for (const std::int32_t device : {0, 11})
    for (const std::int32_t channel : {0, 1, 42}) recorder.LookupKanum(device, channel);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Whatever a recorder looks up among the user's own files (a password's key) is looked for here.
  setenv("HOME", qv::fuzz::RunFolder().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (qv::fuzz::RunFolder() + "/config").c_str(), 1);
  // Two interfaces whose sections recorders.ini may hold.
  FolderWith("interfaces/Skript", "recorder.ini", "recordertype=rct_script\nsupp_selectable=1\n");
  FolderWith("interfaces/Kalender", "recorder.ini", "recordertype=rct_outlook\nsupp_sync_other=1\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: ReadInterfaces(text); break;
    case 1: ReadRecordersIni(text); break;
    case 2: ReadSetup(text); break;
    case 3: ReadChannelMap(text); break;
    default: LookUpChannels(text); break;
  }
  return 0;
}
