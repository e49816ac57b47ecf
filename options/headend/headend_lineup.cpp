/*
 * Rewrites the channel numbers and groups in place from one kind of a head-end's entries. The old
 * state is cleared first; then the entries are collected and numbered, sorted by position, cut
 * into groups and saved. The numbers have to be in Settings before a group is named, since
 * GroupName reads them back from there.
 */
#include "options/headend/headend_lineup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/base/number_utils.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "options/postal/postals.h"

namespace qv {
namespace {

// A group holds this many channels before the next one starts.
constexpr int GroupSize = 81;
constexpr char EmptyGroupName[] = "* * *";

std::string GroupName(const TIntObjList& Group, const TUser& Settings) {
  // Reached when the line-up gave no known channel; a later group is added only for a channel that
  // goes straight into it.
  if (Group.GetCount() == 0) return EmptyGroupName;
  std::string first, last;
  Settings.GetChannelNumber(Group.GetKey(0), first);
  Settings.GetChannelNumber(Group.GetKey(Group.GetCount() - 1), last);
  return first + " - " + last;
}

}  // namespace

void ApplyLineup(const THeadEnd& HeadEnd, std::uint8_t Kind, TUser& Settings, TChSetup& ChannelSetup) {
  ChannelSetup.NotifyChannelSetup(false);
  ChannelSetup.ClearGroups();
  Settings.ClearChannelNumbers();

  std::vector<TChannel*> work;
  for (int i = 0; i < HeadEnd.EntryCount(Kind); ++i) {
    std::int32_t id = 0;
    double position = 0;
    HeadEnd.GetEntry(Kind, i, id, position);
    TChannel* channel = ChannelSetup.FindChannel(id, 0);
    if (!channel) {
      WriteLog(LogError, "channel defined by line not found: ID = " + std::to_string(id));
      continue;
    }
    // The first entry of a repeated channel wins: its SortID and number stay as they are.
    if (std::find(work.begin(), work.end(), channel) != work.end()) continue;
    work.push_back(channel);
    channel->SortID = position;
    Settings.SetChannelNumber(channel->ID, FloatToStrGeneral(position));
  }
  // Stable, so channels with equal positions keep the line-up's order.
  std::stable_sort(work.begin(), work.end(), [](const TChannel* a, const TChannel* b) { return a->SortID < b->SortID; });

  int groupIndex = 0;
  TIntObjList* group = ChannelSetup.AddGroup("0");
  for (TChannel* channel : work) {
    // With 82 channels, group 0 is named at 81 and group 1 takes the last one.
    if (group->GetCount() >= GroupSize) {
      ChannelSetup.RenameGroup(groupIndex, GroupName(*group, Settings));
      ++groupIndex;
      group = ChannelSetup.AddGroup(std::to_string(groupIndex));
    }
    group->AddObject(channel->ID, channel);
  }
  ChannelSetup.RenameGroup(groupIndex, GroupName(*group, Settings));

  // Saved after the last rename, so the stored lines carry the final names.
  ChannelSetup.SaveGroups(Settings.ChannelGroupLines);
  ChannelSetup.ResetGroupCache();
  ChannelSetup.NotifyChannelSetup(true);
}

}  // namespace qv
