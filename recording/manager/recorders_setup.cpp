// The recorder manager's set-up: the interface folders, recorder.ini, recorders.ini, the
// registry values and the first activation.
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/base/string_utils.h"
#include "platform/core/ini_file.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "recording/manager/recorder_kinds.h"
#include "recording/manager/recorders.h"

namespace qv {
namespace {

// Text that is neither form leaves the current value, so a key with the value "yes" changes
// nothing.
bool IniBoolean(const std::string& Value, bool Current) {
  if (Value == "1" || SameTextAscii(Value, "true")) return true;
  if (Value == "0" || SameTextAscii(Value, "false")) return false;
  return Current;
}

// Keys must arrive in lower case, as CreateRecorderFromIni passes them. Unknown keys are ignored.
void ApplyIniKey(TRecorder& Recorder, const std::string& Key, const std::string& Value) {
  if (Key == "name") {
    Recorder.Name = Value;
  } else if (Key == "named") {
    Recorder.Name = Value;
    Recorder.Named = true;
  } else if (Key == "version") {
    Recorder.Version = Value;
  } else if (Key == "description") {
    Recorder.Description = Value;
  } else if (Key == "vendorurl") {
    Recorder.VendorUrl = Value;
  } else if (Key == "dll") {
    Recorder.DllName = Value;
  } else if (Key == "setupfile") {
    Recorder.SetupFile = Value;
  } else if (Key == "debuginfo") {
    Recorder.DebugInfo = IniBoolean(Value, Recorder.DebugInfo);
  } else if (Key == "handleremind") {
    Recorder.HandleRemind = IniBoolean(Value, Recorder.HandleRemind);
  } else if (Key == "supp_sync_other") {
    Recorder.SupportsSyncToOther = IniBoolean(Value, Recorder.SupportsSyncToOther);
  } else if (Key == "supp_mult_rec") {
    Recorder.MultipleRecordings = IniBoolean(Value, Recorder.MultipleRecordings);
  } else if (Key == "supp_selectable") {
    Recorder.SupportsSelectable = IniBoolean(Value, Recorder.SupportsSelectable);
  } else if (Key == "supp_channelmap") {
    Recorder.SupportsChannelMap = IniBoolean(Value, Recorder.SupportsChannelMap);
  } else if (Key == "supp_readchannels") {
    Recorder.CanReadChannels = IniBoolean(Value, Recorder.CanReadChannels);
  }
}

// An empty folder stays empty; a slash added to it would turn it into the root folder.
std::string WithSlash(const std::string& Folder) {
  return Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/";
}

// The first active recorder counts as the primary one and gives 2, other active ones 1, the rest
// 0. ReadRecordersIni reads the same three values back. The caller holds TaskLock while the list
// is searched.
int ActiveValue(const TRecorder& Recorder, const std::vector<TRecorder*>& Active) {
  if (!Active.empty() && Active.front() == &Recorder) return 2;
  return std::find(Active.begin(), Active.end(), &Recorder) != Active.end() ? 1 : 0;
}

}  // namespace

void TRecorders::LoadInterfaces(HWND Notify) {
  // This comes before any recorder is made, because WireRecorder copies the window into each one.
  NotifyWindow = Notify;
  std::error_code error;
  if (InterfacesFolder.empty() || !std::filesystem::is_directory(InterfacesFolder, error)) return;
  for (const auto& entry : std::filesystem::directory_iterator(InterfacesFolder, error)) {
    if (!entry.is_directory(error)) continue;
    const std::string name = entry.path().filename().string();
    // A folder without a readable recorder.ini, or whose file names no known kind, gives null and
    // is passed over.
    if (std::unique_ptr<TRecorder> recorder = CreateRecorderFromIni(WithSlash(InterfacesFolder) + name, name))
      WireRecorder(std::move(recorder));
  }
}

// The recordertype line creates the recorder, so keys above it are lost. A second known type
// replaces the recorder along with the keys applied so far; an unknown type leaves things as they
// were. Without a known type the result is null.
std::unique_ptr<TRecorder> TRecorders::CreateRecorderFromIni(const std::string& FolderPath, const std::string& FolderName) {
  std::ifstream in(WithSlash(FolderPath) + "recorder.ini", std::ios::binary);
  if (!in) return nullptr;
  std::unique_ptr<TRecorder> recorder;
  std::string raw;
  while (std::getline(in, raw)) {
    std::string line = Win1252ToUtf8(raw);
    // Everything from the first semicolon on is a comment, so a value cannot contain one. "Name =
    // Box ; old" gives the key "name" and the value "Box".
    line = line.substr(0, line.find(';'));
    line = std::string(Trim(line));
    const auto equals = line.find('=');
    // This also skips blank lines and section headings.
    if (equals == std::string::npos || equals == 0) continue;
    const std::string key = LowerCaseAscii(Trim(line.substr(0, equals)));
    const std::string value(Trim(line.substr(equals + 1)));
    if (key == "recordertype") {
      std::unique_ptr<TRecorder> made = CreateRecorderOfKind(value, OnlineServiceWithheld);
      if (!made) continue;
      recorder = std::move(made);
      recorder->FolderName = FolderName;
      recorder->InterfaceFolder = FolderPath;
    } else if (recorder) {
      ApplyIniKey(*recorder, key, value);
    }
  }
  return recorder;
}

TRecorder* TRecorders::WireRecorder(std::unique_ptr<TRecorder> Recorder) {
  // The reference stays valid after the move below, since only the pointer changes hands and the
  // object stays where it is.
  TRecorder& recorder = *Recorder;
  recorder.OnDeleteRequest = [this](TSIFI& item, std::int32_t id) { return HandleDeleteRequest(item, id); };
  recorder.OnRecordRequest = [this](TSIFI& item, std::int32_t id) { return HandleRecordRequest(item, id); };
  recorder.OnChannelToKanum = [this](std::int32_t id) { return KanumOfChannel(id); };
  recorder.OnKanumToChannel = [this](std::int32_t kanum) { return ChannelOfKanum(kanum); };
  recorder.OnGetChannelInfo = [this](std::int32_t id, std::int32_t& kanum, std::string& first, std::string& second,
                                     double& position) { GetChannelInfo(id, kanum, first, second, position); };
  recorder.OnFindBroadcast = [this](std::int32_t id, std::int32_t mode, TDateTime time) {
    return FindBroadcastItem(id, mode, time);
  };
  // The proxy handler, window, debug switch, program version and user folder are taken over as
  // they are now. They must be set before LoadInterfaces; a later change does not reach recorders
  // already wired.
  recorder.OnGetProxy = OnGetProxy;
  recorder.NotifyWindow = NotifyWindow;
  // The program's switch can only turn debugging on; a recorder whose recorder.ini asked for it
  // keeps it.
  recorder.DebugInfo = recorder.DebugInfo || DebugSwitch;
  recorder.ProgramVersion = ProgramVersion;
  // Without a user folder the recorder has no settings folder and writes nothing.
  if (!UserFolder.empty()) recorder.SettingsFolder = WithSlash(UserFolder) + "Interfaces/" + recorder.FolderName;
  // Unlike the values copied above, this is asked afresh at each call, so the recorder sees the
  // ending when it happens.
  recorder.OnProgramEnding = [this] { return programEnding_.load(); };
  // The recorder shares the manager's own lock here, not a separate one. It must not be used after
  // the manager is gone.
  recorder.LineLock = &lists_.TaskLock;
  TCriticalSectionGuard guard(lists_.TaskLock);
  lists_.Recorders.push_back(std::move(Recorder));
  return &recorder;
}

// LoadInterfaces must have run, since only recorders already in the list can be activated. The
// registry values are read first, then recorders.ini, then IDs are settled, and only then are the
// requested recorders activated by ID.
void TRecorders::ActivateRecorders() {
  std::int32_t n = 0;
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (registry.OpenKey(RegistryKey, false) && registry.ValueExists("RecorderType")) {
      n = registry.ReadInteger("RecorderType");
      // The request holds for one start only. If the write throws, n already has its value and is
      // still used.
      if (n > 0) registry.WriteInteger("RecorderType", 0);
    }
  } catch (const ERegistryException&) {
  }
  std::string startList;
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (registry.OpenKey(RegistryKey, false) && registry.ValueExists("RecordersAutoStart")) {
      startList = registry.ReadString("RecordersAutoStart");
      if (!startList.empty()) {
        Log(2, "found HKEY_LOCAL_MACHINE/" + RegistryKey + ": RecordersAutoStart = " + startList);
        // The list is cleared once read, so it too works once. It stays in startList even when
        // this key cannot be written.
        registry.WriteString("RecordersAutoStart", "");
      }
    }
  } catch (const ERegistryException&) {
  }
  ReadRecordersIni();
  AssignMissingIDs();
  ActivateRecorder(n);
  if (DefaultRecorderId > 0) ActivateRecorder(DefaultRecorderId);
  ActivateNamedRecorders(startList);
  lists_.InitPassRequested = true;
}

// "DaViDeo;Outlook" is cut at position 7, then the search goes on from 8 and the last name ends
// the loop. Names are not trimmed, and those matching no folder are passed over.
void TRecorders::ActivateNamedRecorders(const std::string& List) {
  std::size_t from = 0;
  while (from < List.size()) {
    const std::size_t semicolon = List.find(';', from);
    const std::string name = List.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from);
    if (const TRecorder* recorder = FindRecorderByFolder(name)) ActivateRecorder(recorder->RecorderID);
    if (semicolon == std::string::npos) break;
    from = semicolon + 1;
  }
}

void TRecorders::ReadRecordersIni() {
  std::error_code error;
  if (!RecordersIniPath.empty() && std::filesystem::exists(RecordersIniPath, error)) {
    TIniFile ini(RecordersIniPath);
    std::vector<std::string> sections = ini.ReadSections();
    for (const auto& each : lists_.Recorders) {
      TRecorder& recorder = *each;
      if (recorder.FolderName.empty()) continue;
      const std::string& section = recorder.FolderName;
      if (ini.SectionExists(section)) {
        // The ID is set before the calls below, which go by it. A section without one gets
        // FirstAssignedId; if several recorders end up sharing it, AssignMissingIDs parts them.
        recorder.RecorderID = ini.ReadInteger(section, "ID", FirstAssignedId);
        const std::int32_t active = ini.ReadInteger(section, "active", 0);
        if (active == 1) ActivateRecorder(recorder.RecorderID);
        if (active == 2) SetPrimaryRecorder(recorder.RecorderID);
        // The user's choice counts only where the recorder supports it. Without an entry a
        // recorder is selectable but does not sync.
        recorder.Selectable = recorder.SupportsSelectable && ini.ReadInteger(section, "selectable", 1) != 0;
        recorder.SyncToOther = recorder.SupportsSyncToOther && ini.ReadInteger(section, "sync_to_other", 0) != 0;
      } else {
        // A recorder seen for the first time gets a section marked inactive.
        ini.WriteInteger(section, "active", 0);
      }
      // Names handled here are struck off regardless of case, so what remains after the loop
      // belongs to no loaded recorder.
      std::erase_if(sections, [&](const std::string& name) { return SameTextAscii(name, section); });
    }
    // A section whose folder is still there belongs to a kind this build does not know: kept.
    for (const std::string& stale : sections) {
      const bool folderThere =
          !InterfacesFolder.empty() && std::filesystem::is_directory(WithSlash(InterfacesFolder) + stale, error);
      if (!folderThere) ini.EraseSection(stale);
    }
    ini.UpdateFile();
  }
  UpdatePrimaryFlags();
}

void TRecorders::WriteRecordersIni() {
  if (RecordersIniPath.empty()) return;
  TIniFile ini(RecordersIniPath);
  // The lock covers both lists, so the IDs and the active values written belong to the same
  // moment.
  TCriticalSectionGuard guard(lists_.TaskLock);
  for (const auto& recorder : lists_.Recorders) {
    const std::string& section = recorder->FolderName;
    ini.WriteInteger(section, "ID", recorder->RecorderID);
    ini.WriteInteger(section, "active", ActiveValue(*recorder, lists_.ActiveRecorders));
    ini.WriteInteger(section, "selectable", recorder->Selectable ? 1 : 0);
    ini.WriteInteger(section, "sync_to_other", recorder->SyncToOther ? 1 : 0);
  }
  ini.UpdateFile();
}

// Recorders are changed one at a time and compared with the IDs as they then stand. If two share
// 5, the earlier one gets a new ID, and the later one, now alone with 5, keeps it.
void TRecorders::AssignMissingIDs() {
  auto& recorders = lists_.Recorders;
  for (std::size_t i = 0; i < recorders.size(); ++i) {
    const std::int32_t id = recorders[i]->RecorderID;
    const bool shared = std::any_of(recorders.begin(), recorders.end(), [&](const auto& other) {
      return other.get() != recorders[i].get() && other->RecorderID == id;
    });
    if (id == 0 || shared) recorders[i]->RecorderID = NextFreeRecorderID();
  }
}

// Gives the lowest unused ID from FirstAssignedId up, filling gaps. Nothing is reserved: the
// result must be assigned before the next call, or the same ID comes back.
std::int32_t TRecorders::NextFreeRecorderID() const {
  std::set<std::int32_t> taken;
  for (const auto& recorder : lists_.Recorders) taken.insert(recorder->RecorderID);
  std::int32_t id = FirstAssignedId;
  while (taken.count(id) != 0) ++id;
  return id;
}

}  // namespace qv
