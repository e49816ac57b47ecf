// setup.xml and ChannelMap.xml of a recorder's settings folder.

#include "foundation/support/xml_parser.h"
#include "foundation/files/path_utils.h"
#include "recording/recorders/recorder.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {

namespace {

constexpr char SetupFileName[] = "setup.xml";
constexpr char ChannelMapFileName[] = "ChannelMap.xml";
constexpr char GenericPath[] = "recorder/settings/generic";
constexpr char PrivatePath[] = "recorder/settings/private";
constexpr char ChannelMapPath[] = "recorder/channelmap";
constexpr char AllocationPath[] = "recorder/channelmap/allocation";

// An empty folder gives an empty path instead of a file in the root; "a" and "a/" both give
// "a/setup.xml".
std::string InFolder(const std::string& folder, const char* name) {
  if (folder.empty()) return {};
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

// A missing file is no error and leaves the settings as they are. A file that cannot be read is
// only noted as a pending error; the result is that of ReadPrivateSettings, or 0 if it was not
// called.
std::int32_t TRecorder::ReadSetup() {
  const std::string file = InFolder(SettingsFolder, SetupFileName);
  if (!PathExists(file)) return 0;
  TxmlParser document;
  if (document.LoadFromFile(file) == 0) {
    AddPendingError("error loading interface setup.xml", RecSetupFileBroken);
  }
  std::int32_t result = 0;
  // The three retry values change together, and only if the file has the generic node.
  if (document.SelectPath(GenericPath)) {
    TimeRetryOnError = document.ReadInteger("TimeRetryOnError");
    TimeRetryAfterBoot = document.ReadInteger("TimeRetryAfterBoot");
    MaxRetriesOnError = document.ReadInteger("MaxRetriesOnError");
  }
  if (document.SelectPath(PrivatePath)) result = ReadPrivateSettings(document);
  return result;
}

// Updates the retry values inside the existing file and lets WritePrivateSettings fill the private
// node. A failed save is noted as a pending error; the result is that of WritePrivateSettings.
std::int32_t TRecorder::WriteSetup() {
  // Without a settings folder there is nowhere to write (never the root folder).
  const std::string file = InFolder(GetSettingsFolder(), SetupFileName);
  TxmlParser document;
  if (PathExists(file)) document.LoadFromFile(file);  // keeps what others wrote
  document.ForcePath(GenericPath);
  document.WriteInteger("TimeRetryOnError", TimeRetryOnError, true);
  document.WriteInteger("TimeRetryAfterBoot", TimeRetryAfterBoot, true);
  document.WriteInteger("MaxRetriesOnError", MaxRetriesOnError, true);
  document.ForcePath(PrivatePath);
  const std::int32_t result = WritePrivateSettings(document);
  if (file.empty() || !document.SaveToFile(file, true)) {
    AddPendingError("error saving interface setup.xml", RecSetupFileBroken);
  }
  return result;
}

// An empty FileName means the map in the recorder's own settings folder. A missing map is noted
// with code 0 and counts as success, and the present lists stay.
std::int32_t TRecorder::LoadChannelMap(const std::string& FileName) {
  const std::string file =
      FileName.empty() ? InFolder(GetSettingsFolder(), ChannelMapFileName) : FileName;
  if (!PathExists(file)) {
    AddPendingError("no channelmap found in " + file, 0);
    return 0;
  }
  // The file is parsed before the lists are locked and cleared, so a broken one leaves the old map
  // in place and the lock is not held while reading.
  TxmlParser document;
  if (document.LoadFromFile(file) == 0) {
    AddPendingError("error reading channelmap (" + file + ")", RecLoadSettingsFailed);
    return RecLoadSettingsFailed;
  }
  const TSharedListsGuard guard(*this);
  if (document.SelectPath(ChannelMapPath)) {
    // The allocation points into the presets: it goes with them.
    if (ChannelAllocation) ChannelAllocation->ClearAll();
    if (!ChannelPresets) ChannelPresets = std::make_unique<TChnMapTable>(true);
    ChannelPresets->ClearAll();
    // Keys are the positions in the file: the third preset gets key 2, and an allocation with
    // CMEid 2 means that one.
    std::int32_t key = 0;
    for (bool found = document.FindFirstChild("preset"); found; found = document.FindNextChild()) {
      auto entry = std::make_unique<TChannelMappingEntry>();
      entry->posI = document.ReadInteger("posI");
      entry->posF = document.ReadFloat("posF");
      entry->posS = document.ReadString("posS");
      entry->ChnS = document.ReadString("ChnS");
      entry->ChnL = document.ReadString("ChnL");
      entry->Tuner = document.ReadString("Tuner");
      entry->TunID = document.ReadInteger("TunID");
      entry->user = document.ReadBool("user");
      // release() hands the entry to the presets table; the allocation below gets the same pointer
      // without owning it.
      ChannelPresets->AddEntry(key++, entry.release());
    }
  }
  // Has to follow the presets, because each CMEid is looked up among their new keys.
  if (document.SelectPath(AllocationPath)) {
    if (!ChannelAllocation) ChannelAllocation = std::make_unique<TChnMapTable>(false);
    ChannelAllocation->ClearAll();
    for (bool found = document.FindFirstChild("alloc"); found; found = document.FindNextChild()) {
      const std::int32_t channelId = document.ReadInteger("ChannelID");
      const std::int32_t presetKey = document.ReadInteger("CMEid");
      if (channelId == 0 || presetKey < 0 || !ChannelPresets) continue;
      // A key without a preset gives no position, and that allocation is dropped.
      const int index = ChannelPresets->IndexOf(presetKey);
      if (index >= 0) ChannelAllocation->AddEntry(channelId, ChannelPresets->Entry(index));
    }
  }
  return 0;
}

// Builds the document afresh from the lists. Unlike WriteSetup it does not load the old file
// first, so anything else in there is lost.
std::int32_t TRecorder::SaveChannelMap(const std::string& FileName) {
  const std::string file =
      FileName.empty() ? InFolder(GetSettingsFolder(), ChannelMapFileName) : FileName;
  TxmlParser document;
  document.ForcePath(ChannelMapPath);
  const TSharedListsGuard guard(*this);
  if (ChannelPresets) {
    for (int i = 0; i < ChannelPresets->GetCount(); ++i) {
      const TChannelMappingEntry& entry = *ChannelPresets->Entry(i);
      // AddNode moves the document to the new node. Without going back first, the next preset
      // would be nested inside the previous one.
      document.SelectPath(ChannelMapPath);
      document.AddNode("preset");
      document.WriteInteger("posI", entry.posI, true);
      document.WriteFloat("posF", entry.posF, true);
      document.WriteString("posS", entry.posS, true);
      document.WriteString("ChnS", entry.ChnS, true);
      document.WriteString("ChnL", entry.ChnL, true);
      document.WriteString("Tuner", entry.Tuner, true);
      document.WriteInteger("TunID", entry.TunID, true);
      document.WriteBool("user", entry.user, true);
    }
    // Allocations are written only along with presets, since they refer to them by position.
    if (ChannelAllocation) {
      document.ForcePath(AllocationPath);
      for (int i = 0; i < ChannelAllocation->GetCount(); ++i) {
        document.SelectPath(AllocationPath);
        document.AddNode("alloc");
        document.WriteInteger("ChannelID", ChannelAllocation->GetKey(i), true);
        // Writes the position in the presets, not their key, because LoadChannelMap numbers the
        // presets from 0 in file order.
        document.WriteInteger("CMEid", ChannelPresets->IndexOfObject(ChannelAllocation->Entry(i)),
                              true);
      }
    }
  }
  // The path is empty when neither a FileName nor a settings folder is given.
  if (file.empty() || !document.SaveToFile(file, true)) {
    AddPendingError("error saving channelmap (" + file + ")", RecStoreSettingsFailed);
    return RecStoreSettingsFailed;
  }
  return 0;
}

}  // namespace qv
