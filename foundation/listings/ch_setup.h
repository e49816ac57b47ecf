#pragma once
// The channel line-up: every channel of the loaded channel files by channel id, their logos,
// and the user's channel groups (named lists of channel ids), one of which is current. Its
// registered windows hear WM_QV_CHANNELSETUP: wParam 0 sent before the set-up changes, 1 posted
// after it changed.
//
// Channel file: the older data-file container around a version byte and, when the version is
// above 10, tagged items: 1 and 2 header texts, 62 a channel record, 65 a logo in the
// long-name picture form; others are passed over.
// Group lines: "group=[Favoriten]=12;7;" per group, the ids in list order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/listings/channel.h"
#include "foundation/base/common_db.h"
#include "foundation/graphics/ext_picture.h"
#include "foundation/base/int_obj_list.h"
#include "foundation/base/memory_stream.h"

namespace qv {

struct TChannelGroup {
  std::string Name;
  // Channel ids with their TChannel objects (owned by the set-up's channel list); unsorted.
  std::unique_ptr<TIntObjList> Channels;
};

class TChSetup : public TCommonDB {
public:
  TChSetup();
  // Clears the set-up (OnCleared fires) and frees everything it owns.
  ~TChSetup() override;

  std::function<void(TChSetup& sender)> OnCleared;
  bool Modified = false;  // set by every change; cleared after the channel files were loaded
  std::string ExtraText;
  std::vector<std::string> ChannelFiles;       // full paths of the channel files to load
  std::vector<std::string> AllowedFileGroups;  // file groups whose channels are kept
  std::string HeaderText1;                     // item 1 of the last channel file read
  std::string HeaderText2;                     // item 2 of the last channel file read
  bool Loading = false;                        // while channel files or groups load

  // Notification: false sends (0, 0) to the windows before a change, true posts (1, 0) after.
  void NotifyChannelSetup(bool changed);
  void SetModified(bool value) { Modified = value; }

  // Loading.
  void Clear();          // ClearChannels, ClearLogos, then OnCleared
  void ClearChannels();  // every channel and every group freed
  void ClearLogos();
  // Clears and loads every file of ChannelFiles in order; true when at least one loaded.
  bool LoadChannelFiles();
  // False when the file does not exist or does not read.
  bool LoadChannelFile(const std::string& fileName);
  // Clears, reads one channel file's bytes, empties ExtraText and ChannelFiles.
  bool LoadFromStream(TMemoryStream* stream);
  // Reads one channel file's bytes into the set-up. A bad container or item is reported through
  // ChangeList and OnChanged and gives false; what was read before stays.
  bool ReadChannelStream(TMemoryStream* stream, const std::string& fileName);
  // Frees every channel whose file group is not allowed (letter case ignored).
  void RemoveUnlistedChannels();

  // Look-ups.
  const TIntObjList& GetChannels() const { return channels_; }
  TChannel* GetChannel(int index) const { return static_cast<TChannel*>(channels_.GetObject(index)); }
  int GetChannelCount() const { return channels_.GetCount(); }
  // By channel id when it is 1 or more, else by KANUM id when that is; none otherwise.
  TChannel* FindChannel(std::int32_t channelId, std::int32_t kanumId) const;
  std::string GetChannelName(std::int32_t channelId) const;  // NameShort; empty when unknown
  std::int32_t GetKanumOf(std::int32_t channelId) const;      // 0 when unknown
  std::int32_t GetChannelIdOf(std::int32_t kanumId) const;    // 0 when unknown
  const std::vector<std::unique_ptr<TExtPicture>>& GetLogos() const { return logos_; }
  // The logo numbered index (none where a logo item did not decode); logo unchanged when
  // index is out of range. Every channel of the set-up fetches its logos here.
  void GetLogo(TChannel& sender, std::int32_t index, const TExtPicture*& logo) const;

  // Groups.
  const std::vector<TChannelGroup>& GetGroups() const { return groups_; }
  TIntObjList* AddGroup(const std::string& name);  // a new empty group at the end
  bool DeleteGroup(const std::string& name);       // the first of that name, letter case ignored
  // By position, as two groups may share a name; false for an index outside the groups.
  bool DeleteGroupAt(int index);
  bool RenameGroup(int index, const std::string& name);
  bool ExchangeGroups(int a, int b);
  void ClearGroups();
  // Group index; -1 for an index outside the groups, with every channel of the set-up, or
  // the empty no-group list while there is no group at all.
  void SelectGroup(int index);
  // The selected group's list; group 0 is selected first when none is.
  TIntObjList* GetCurrentGroup();
  int GetCurrentGroupIndex() const { return currentGroupIndex_; }
  void ResetGroupCache();  // drops the grouped channels and the current group's selection
  bool IsChannelGrouped(std::int32_t channelId) const;
  int CountGroupsOf(std::int32_t channelId) const;
  int FindGroupOfChannel(std::int32_t channelId) const;  // first group holding it, -1 for none
  // Position in the current group, -1 when absent; 0 while the current group is empty.
  int IndexInCurrentGroup(std::int32_t channelId);
  // Every group's list appended in group order, built on first use.
  const TIntObjList& GetGroupedChannels();
  // Unless some group holds a channel: one group of every channel of the country whose kind is
  // not 10, 15 or 16, sorted by KANUM id, replaces the groups and becomes current.
  bool CreateDefaultGroup(const std::string& name, std::uint16_t country);
  void SaveGroups(std::vector<std::string>& lines) const;
  // Ids that are not numbers or name no channel of the set-up are dropped.
  void LoadGroups(const std::vector<std::string>& lines);

  // Copies.
  void AssignChannels(const TChSetup& source);
  void AssignLogos(const TChSetup& source);
  // Channels, logos, ExtraText, HeaderText2 and the groups, with source's group selected.
  void Assign(const TChSetup& source);

private:
  void AddChannel(std::unique_ptr<TChannel> channel);
  bool IsGroupIndex(int index) const;
  void FreeGroups();
  void RemoveFromGroups(const TChannel* channel);

  TIntObjList channels_;  // unsorted; owns its TChannel objects
  std::vector<TChannelGroup> groups_;
  TIntObjList* currentGroup_ = nullptr;  // a group's list, allChannels_ or noGroupList_
  int currentGroupIndex_ = -1;
  std::unique_ptr<TIntObjList> groupedCache_;
  // Every channel in the set-up's order, filled when it is selected: a list of its own, so
  // that a caller working on the current group never touches the owning channel list.
  TIntObjList allChannels_;
  TIntObjList noGroupList_;  // always empty
  std::vector<std::unique_ptr<TExtPicture>> logos_;
};

}  // namespace qv
