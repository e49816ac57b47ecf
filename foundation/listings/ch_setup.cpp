/*
 * Keeps the channel line-up: unpacks channel files into channel and logo objects and holds the
 * groups as lists that point at those channels. Only channels_ owns the channel objects; the group
 * lists, allChannels_ and groupedCache_ borrow them, so code that deletes a channel must also drop
 * it from those lists. The current group is a plain pointer to one of the lists and is reset when
 * the groups are freed. Channels must be loaded before groups, because LoadGroups turns ids into
 * objects through FindChannel.
 */
#include "foundation/listings/ch_setup.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "foundation/listings/channel_record.h"
#include "foundation/codecs/compressor.h"
#include "platform/core/program_messages.h"
#include "platform/core/whole_file.h"
#include "foundation/listings/tagged_item.h"

namespace qv {
namespace {

constexpr std::uint8_t HeaderText1Tag = 1, HeaderText2Tag = 2, ChannelTag = 62, LogoTag = 65;
constexpr std::uint8_t LastVersionWithoutItems = 10;
constexpr std::string_view GroupPrefix = "group", GroupNameStart = "group=[", GroupNameEnd = "]=";

// Group lists keep the order in which ids are added, the order SaveGroups writes them in.
std::unique_ptr<TIntObjList> NewUnsortedList() {
  auto list = std::make_unique<TIntObjList>();
  list->SetSorted(false);
  return list;
}

// Folds only A to Z, independent of the locale, so letters outside ASCII must match byte for byte.
bool SameTextAscii(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsLeftOutOfDefaultGroup(std::uint8_t charakter) { return charakter == 10 || charakter == 15 || charakter == 16; }

// Orders two positions by the Kanum of their channels: 3 against 7 gives -1, and equal ids give 0.
int CompareKanum(const TKeyedObjectList<std::int32_t>& list, int index1, int index2) {
  const auto kanum = [&](int i) { return static_cast<const TChannel*>(list.GetObject(i))->Kanum; };
  return kanum(index1) < kanum(index2) ? -1 : kanum(index1) > kanum(index2) ? 1 : 0;
}

}  // namespace

TChSetup::TChSetup() {
  channels_.SetSorted(false);
  allChannels_.SetSorted(false);
  noGroupList_.SetSorted(false);
}

// The channel objects are held as plain pointers, so the lists' own destructors cannot be relied
// on to free them.
TChSetup::~TChSetup() { Clear(); }

void TChSetup::NotifyChannelSetup(bool changed) {
  if (changed)
    PostToWindows(WM_QV_CHANNELSETUP, 1, 0);
  else
    SendToWindows(WM_QV_CHANNELSETUP, 0, 0);
}

void TChSetup::Clear() {
  ClearChannels();
  ClearLogos();
  if (OnCleared) OnCleared(*this);
}

void TChSetup::ClearChannels() {
  // The groups go first, as their lists point at the channels deleted below.
  FreeGroups();
  for (int i = 0; i < channels_.GetCount(); ++i) delete GetChannel(i);
  channels_.Clear();
  // These entries point at the channels just deleted, so they are only forgotten, not deleted
  // again.
  allChannels_.Clear();
  Modified = true;
}

void TChSetup::ClearLogos() {
  logos_.clear();
  Modified = true;
}

bool TChSetup::LoadChannelFiles() {
  Loading = true;
  Clear();
  bool anyLoaded = false;
  // The call stands left of the "or" so that every file is loaded; the other way round, loading
  // would stop at the first success.
  for (const std::string& file : ChannelFiles) anyLoaded = LoadChannelFile(file) || anyLoaded;
  // Clear has set the flag, so it is reset last and a freshly loaded set-up counts as unchanged.
  Modified = false;
  Loading = false;
  return anyLoaded;
}

bool TChSetup::LoadChannelFile(const std::string& fileName) {
  std::error_code error;
  // With the error code passed in, a path that cannot be examined gives false instead of an
  // exception.
  if (!std::filesystem::is_regular_file(fileName, error)) return false;
  std::vector<std::uint8_t> bytes;
  if (!TryReadWholeFile(fileName, bytes)) return false;
  TMemoryStream stream(std::move(bytes));
  return ReadChannelStream(&stream, fileName);
}

// The old contents are gone even when the stream is null, empty or unreadable. The file list is
// emptied too, as the channels no longer come from those files.
bool TChSetup::LoadFromStream(TMemoryStream* stream) {
  Clear();
  const bool result = ReadChannelStream(stream, {});
  ExtraText.clear();
  ChannelFiles.clear();
  Modified = true;
  return result;
}

bool TChSetup::ReadChannelStream(TMemoryStream* stream, const std::string& fileName) {
  if (!stream || stream->Size() == 0) return false;
  try {
    // Unpacking works on a copy, so the caller's stream keeps its bytes.
    TCompressor::TBytes bytes = stream->Bytes();
    TCompressor compressor;
    if (!compressor.UnpackLegacyStream(bytes)) {
      // The compressor's own errors are listed first; the handler below then adds the general
      // message and reports the change once.
      ChangeList.insert(ChangeList.end(), compressor.Errors.begin(), compressor.Errors.end());
      throw ECompressionException("invalid compression");
    }
    TMemoryStream content(std::move(bytes));
    // A version of 10 or less succeeds without adding anything; 11 is the first whose items are
    // read.
    if (content.ReadValue<std::uint8_t>() <= LastVersionWithoutItems) return true;
    TItemHeader item;
    while (ReadItemHeader(content, item)) {
      // A negative length counts as 0; cast to an unsigned size it would become a huge one.
      const std::int32_t length = std::max(item.length, 0);
      switch (item.tag) {
        case HeaderText1Tag: ReadItemPayload(content, length, HeaderText1); break;
        case HeaderText2Tag: ReadItemPayload(content, length, HeaderText2); break;
        case ChannelTag: {
          // The record gets a stream of its own, so a record reader that stops early cannot shift
          // the start of the next item. It is rewound after the copy, as reading must start at its
          // first byte.
          TMemoryStream record;
          record.CopyFrom(content, static_cast<std::size_t>(length));
          record.SetPosition(0);
          auto channel = std::make_unique<TChannel>();
          ReadChannelRecord(record, *channel);
          AddChannel(std::move(channel));
          break;
        }
        case LogoTag: {
          // Kept even when it does not decode, so that the logos keep their numbers.
          std::unique_ptr<TExtPicture> logo;
          ReadItemPayload(content, length, logo);
          logos_.push_back(std::move(logo));
          break;
        }
        // Passes over the payload of an unknown tag, so the next read starts at an item header.
        default: content.Seek(length);
      }
    }
    return true;
  } catch (const std::exception& e) {
    // A file gives "invalid compression: " followed by its name, a bare stream only the message.
    ChangeList.push_back(fileName.empty() ? std::string(e.what()) : std::string(e.what()) + ": " + fileName);
    Changed();
    return false;
  }
}

// Goes backwards because a deletion moves the later channels down by one. With an empty
// AllowedFileGroups no channel is allowed and all are removed.
void TChSetup::RemoveUnlistedChannels() {
  for (int i = channels_.GetCount() - 1; i >= 0; --i) {
    TChannel* channel = GetChannel(i);
    const bool allowed = std::any_of(AllowedFileGroups.begin(), AllowedFileGroups.end(),
                                     [&](const std::string& group) { return SameTextAscii(group, channel->FileGrpID); });
    if (allowed) continue;
    // Must come before the delete, or the groups would keep pointers to a freed channel.
    RemoveFromGroups(channel);
    channels_.Delete(i);
    delete channel;
  }
}

// A channel id of 1 or more decides alone: FindChannel(5, 7) finds nothing without a channel 5,
// even if a channel has Kanum 7. In the search by Kanum the first match in list order wins.
TChannel* TChSetup::FindChannel(std::int32_t channelId, std::int32_t kanumId) const {
  if (channelId >= 1) {
    const int index = channels_.IndexOf(channelId);
    return index < 0 ? nullptr : GetChannel(index);
  }
  if (kanumId >= 1)
    for (int i = 0; i < channels_.GetCount(); ++i)
      if (GetChannel(i)->Kanum == kanumId) return GetChannel(i);
  return nullptr;
}

std::string TChSetup::GetChannelName(std::int32_t channelId) const {
  const TChannel* channel = FindChannel(channelId, 0);
  return channel ? channel->NameShort : std::string();
}

std::int32_t TChSetup::GetKanumOf(std::int32_t channelId) const {
  const TChannel* channel = FindChannel(channelId, 0);
  return channel ? channel->Kanum : 0;
}

std::int32_t TChSetup::GetChannelIdOf(std::int32_t kanumId) const {
  const TChannel* channel = FindChannel(0, kanumId);
  return channel ? channel->ID : 0;
}

void TChSetup::GetLogo(TChannel&, std::int32_t index, const TExtPicture*& logo) const {
  if (index >= 0 && static_cast<std::size_t>(index) < logos_.size()) logo = logos_[static_cast<std::size_t>(index)].get();
}

// The returned list lives on the heap, so the pointer stays good while groups_ grows and ends with
// its group.
TIntObjList* TChSetup::AddGroup(const std::string& name) {
  groups_.push_back(TChannelGroup{name, NewUnsortedList()});
  Modified = true;
  return groups_.back().Channels.get();
}

bool TChSetup::DeleteGroup(const std::string& name) {
  const auto found =
      std::find_if(groups_.begin(), groups_.end(), [&](const TChannelGroup& g) { return SameTextAscii(g.Name, name); });
  return found != groups_.end() && DeleteGroupAt(static_cast<int>(found - groups_.begin()));
}

bool TChSetup::DeleteGroupAt(int index) {
  if (!IsGroupIndex(index)) return false;
  // The selection must not keep pointing at the freed list, nor slip to another group.
  if (groups_[static_cast<std::size_t>(index)].Channels.get() == currentGroup_ || index == currentGroupIndex_) {
    currentGroup_ = nullptr;
    currentGroupIndex_ = -1;
  } else if (index < currentGroupIndex_) {
    // With group 3 selected, deleting group 1 makes the selection 2; the list pointer needs no
    // change.
    --currentGroupIndex_;
  }
  groups_.erase(groups_.begin() + index);
  // The joined list may still hold entries of the deleted group, so it is rebuilt on the next
  // request.
  groupedCache_.reset();
  Modified = true;
  return true;
}

bool TChSetup::RenameGroup(int index, const std::string& name) {
  if (!IsGroupIndex(index)) return false;
  groups_[static_cast<std::size_t>(index)].Name = name;
  Modified = true;
  return true;
}

bool TChSetup::ExchangeGroups(int a, int b) {
  if (!IsGroupIndex(a) || !IsGroupIndex(b)) return false;
  std::swap(groups_[static_cast<std::size_t>(a)], groups_[static_cast<std::size_t>(b)]);
  // The selected list stays selected where it went.
  if (currentGroupIndex_ == a) {
    // Only the index changes: the swap moves the owning pointers, while the lists stay where they
    // are and currentGroup_ remains right. With group 0 selected, exchanging 0 and 2 leaves index
    // 2.
    currentGroupIndex_ = b;
  } else if (currentGroupIndex_ == b) {
    currentGroupIndex_ = a;
  }
  // The joined list follows the order of the groups, which has just changed.
  groupedCache_.reset();
  Modified = true;
  return true;
}

bool TChSetup::IsGroupIndex(int index) const { return index >= 0 && static_cast<std::size_t>(index) < groups_.size(); }

void TChSetup::ClearGroups() {
  FreeGroups();
  Modified = true;
}

void TChSetup::SelectGroup(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < groups_.size()) {
    currentGroup_ = groups_[static_cast<std::size_t>(index)].Channels.get();
    currentGroupIndex_ = index;
  } else if (groups_.empty()) {
    // Without groups the current list is empty, even when the set-up has channels.
    currentGroup_ = &noGroupList_;
    currentGroupIndex_ = -1;
  } else {
    // Refilled at each such selection, since channels added while another list was current are not
    // in it.
    allChannels_.Assign(channels_);
    currentGroup_ = &allChannels_;
    currentGroupIndex_ = -1;
  }
}

// Each branch of SelectGroup sets a list, so the result is never null.
TIntObjList* TChSetup::GetCurrentGroup() {
  if (!currentGroup_) SelectGroup(0);
  return currentGroup_;
}

void TChSetup::ResetGroupCache() {
  groupedCache_.reset();
  // With the pointer null, the next GetCurrentGroup call selects group 0.
  currentGroup_ = nullptr;
}

bool TChSetup::IsChannelGrouped(std::int32_t channelId) const { return FindGroupOfChannel(channelId) >= 0; }

int TChSetup::CountGroupsOf(std::int32_t channelId) const {
  return static_cast<int>(std::count_if(groups_.begin(), groups_.end(),
                                        [&](const TChannelGroup& g) { return g.Channels->IndexOf(channelId) >= 0; }));
}

int TChSetup::FindGroupOfChannel(std::int32_t channelId) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].Channels->IndexOf(channelId) >= 0) return static_cast<int>(i);
  return -1;
}

int TChSetup::IndexInCurrentGroup(std::int32_t channelId) {
  const TIntObjList* group = GetCurrentGroup();
  return group->GetCount() == 0 ? 0 : group->IndexOf(channelId);
}

// The reference holds only until the cache is next dropped, as DeleteGroupAt and ExchangeGroups
// do.
const TIntObjList& TChSetup::GetGroupedChannels() {
  if (!groupedCache_) {
    groupedCache_ = NewUnsortedList();
    for (const TChannelGroup& group : groups_) groupedCache_->AddList(*group.Channels);
  }
  return *groupedCache_;
}

// Existing groups stand in the way only when one of them holds a channel; groups that are all
// empty are replaced.
bool TChSetup::CreateDefaultGroup(const std::string& name, std::uint16_t country) {
  if (std::any_of(groups_.begin(), groups_.end(), [](const TChannelGroup& g) { return g.Channels->GetCount() > 0; }))
    return false;
  Loading = true;
  ClearGroups();
  TIntObjList* group = AddGroup(name);
  // The group can be selected while still empty, as the selection points at the very list that is
  // filled below.
  SelectGroup(0);
  for (int i = 0; i < channels_.GetCount(); ++i) {
    TChannel* channel = GetChannel(i);
    if (channel->Country == country && !IsLeftOutOfDefaultGroup(channel->Charakter)) group->AddObject(channel->ID, channel);
  }
  group->CustomSort(&CompareKanum);
  groupedCache_.reset();
  Loading = false;
  return true;
}

// An empty group still gets its line, "group=[News]=", so it survives saving and loading.
void TChSetup::SaveGroups(std::vector<std::string>& lines) const {
  lines.clear();
  for (const TChannelGroup& group : groups_) {
    std::string line = std::string(GroupNameStart) + group.Name + std::string(GroupNameEnd);
    for (int i = 0; i < group.Channels->GetCount(); ++i) line += std::to_string(group.Channels->GetKey(i)) + ";";
    lines.push_back(std::move(line));
  }
}

void TChSetup::LoadGroups(const std::vector<std::string>& lines) {
  Loading = true;
  ClearGroups();
  for (const std::string& line : lines) {
    if (!line.starts_with(GroupPrefix)) continue;
    // The prefix test accepts a line as short as "group", so the start is limited to the line's
    // length; beyond it substr would throw.
    const std::string_view rest = std::string_view(line).substr(std::min(line.size(), GroupNameStart.size()));
    // For "group=[News]=12;7;" the rest is "News]=12;7;", so the name ends at 4 and the ids start
    // at 6. Without a bracket the whole rest is the name and no ids follow.
    const std::size_t nameEnd = std::min(rest.find(']'), rest.size());
    TIntObjList* group = AddGroup(std::string(rest.substr(0, nameEnd)));
    std::string_view ids = rest.substr(std::min(rest.size(), nameEnd + GroupNameEnd.size()));
    while (!ids.empty()) {
      const std::size_t end = std::min(ids.find(';'), ids.size());
      const std::string_view id = ids.substr(0, end);
      // The last id may lack its semicolon, so the step past it is limited to what is left.
      ids.remove_prefix(std::min(ids.size(), end + 1));
      std::int32_t value = 0;
      const auto [next, error] = std::from_chars(id.data(), id.data() + id.size(), value);
      // The whole piece must be a number: "12a" stops at the letter and is dropped, as is the
      // empty piece between two semicolons.
      if (error != std::errc() || next != id.data() + id.size()) continue;
      if (TChannel* channel = FindChannel(value, 0)) group->AddObject(value, channel);
    }
  }
  SelectGroup(0);
  Loading = false;
}

// Clearing the channels frees this set-up's groups as well; Assign restores them from the source
// afterwards.
void TChSetup::AssignChannels(const TChSetup& source) {
  ClearChannels();
  for (int i = 0; i < source.GetChannelCount(); ++i) {
    auto channel = std::make_unique<TChannel>();
    channel->Assign(source.GetChannel(i));
    AddChannel(std::move(channel));
  }
  Modified = true;
}

void TChSetup::AssignLogos(const TChSetup& source) {
  ClearLogos();
  for (const auto& logo : source.logos_) {
    std::unique_ptr<TExtPicture> copy;
    CopyPicture(logo, copy);
    // One entry is added for each source logo, so the numbers the channels use still fit.
    logos_.push_back(std::move(copy));
  }
  Modified = true;
}

void TChSetup::Assign(const TChSetup& source) {
  // Copying onto itself would first delete the very channels to be copied.
  if (&source == this) return;
  AssignChannels(source);
  AssignLogos(source);
  ExtraText = source.ExtraText;
  HeaderText2 = source.HeaderText2;
  std::vector<std::string> lines;
  // The groups travel as text so that their ids are looked up among this set-up's own channels,
  // not tied to the source's objects. The channels must therefore be copied first.
  source.SaveGroups(lines);
  LoadGroups(lines);
  // LoadGroups has selected group 0; the source's index replaces that, and -1 selects every
  // channel if there are groups.
  SelectGroup(source.currentGroupIndex_);
  Modified = true;
}

// A channel of this set-up fetches its logos from this set-up's list, also when it was copied
// from another set-up that may be gone by the time the logo is drawn.
void TChSetup::AddChannel(std::unique_ptr<TChannel> channel) {
  // The callback holds this set-up's address, so a channel must not ask for a logo after the
  // set-up is gone.
  channel->OnGetLogo = [this](TChannel& sender, std::int32_t index, const TExtPicture*& logo) {
    GetLogo(sender, index, logo);
  };
  const std::int32_t id = channel->ID;
  // Keeps the list of every channel complete while it is the current one; otherwise SelectGroup
  // refills it.
  if (currentGroup_ == &allChannels_) allChannels_.AddObject(id, channel.get());
  channels_.AddObject(id, channel.release());
}

// Frees the group lists together with every reference into them.
void TChSetup::FreeGroups() {
  groups_.clear();
  groupedCache_.reset();
  currentGroup_ = nullptr;
  currentGroupIndex_ = -1;
}

// Matches by object rather than by id, so another channel with the same id keeps its places.
void TChSetup::RemoveFromGroups(const TChannel* channel) {
  const auto drop = [channel](TIntObjList& list) {
    for (int i = list.GetCount() - 1; i >= 0; --i)
      if (list.GetObject(i) == channel) list.Delete(i);
  };
  for (TChannelGroup& group : groups_) drop(*group.Channels);
  drop(allChannels_);
  groupedCache_.reset();
}

}  // namespace qv
