/*
 * Builds the channel list as one text and writes it to up to two places. WriteChannelIdList
 * decides which copies are due, asks ChannelIdListText for the contents once, so that both copies
 * carry the same time stamp, and hands each path to WriteCopy, which logs its own failures.
 */
#include "options/newchannels/channel_id_list.h"

#include <filesystem>
#include <vector>

#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/support/log.h"
#include "foundation/time/format_date_time.h"
#include "platform/core/diagnostics.h"
#include "platform/core/replace_file.h"
#include "platform/core/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A read-only copy is made writable first, as its attributes are cleared on the platform.
bool WriteCopy(const std::string& Path, const std::string& Text) {
  std::error_code ignored;
  // Errors are ignored here because the result of ReplaceFile decides whether the copy was
  // written.
  if (fs::exists(Path, ignored)) fs::permissions(Path, fs::perms::owner_write, fs::perm_options::add, ignored);
  const TReplaceResult result = ReplaceFile(Path, Text);
  if (!result.Replaced()) WriteLog(LogError, result.Error);
  return result.Replaced();
}

}  // namespace

std::string ChannelIdListText(const TChSetup& ChannelSetup, double Now) {
  std::string text = "// Quorvane TV-channel list\r\n";
  text += "// created at: " + FormatDateTime("ddddd hh:nn:ss", Now) + "\r\n";
  text += std::string("// more informations about KANUM-system at  ") + KanumSchemePage + "\r\n";
  for (int i = 0; i < ChannelSetup.GetChannelCount(); ++i) {
    const TChannel* channel = ChannelSetup.GetChannel(i);
    // An empty slot gives no line, so the list can be shorter than the channel count.
    if (!channel) continue;
    text += channel->GetKanumText() + "|" + Utf8ToWin1252(channel->NameShort) + "|" +
            Utf8ToWin1252(channel->NameLong) + "\r\n";
  }
  return text;
}

bool WriteChannelIdList(const TChSetup* ChannelSetup, bool Force) {
  if (!ChannelSetup) return true;
  std::vector<std::string> copies;
  // The order matters below: copies[0] is the user folder's, copies[1] the public one's. A folder
  // that is not set leaves an empty path.
  for (const std::string& folder : {GlobalPaths.UserFolder, GlobalPaths.PublicDataRoot})
    copies.push_back(folder.empty() ? std::string() : AddTrailingBackslash(folder) + ChannelIdListName);
  if (!Force && PathExists(copies[0]) && PathExists(copies[1])) return true;
  const std::string text = ChannelIdListText(*ChannelSetup, UserClockNow());
  bool written = true;
  // WriteCopy stands before written in the condition, so a failure of the first copy does not keep
  // the second from being tried. An empty path counts as a failure.
  for (const std::string& copy : copies)
    if (Force || !PathExists(copy)) written = !copy.empty() && WriteCopy(copy, text) && written;
  WriteLog(LogPlain, "recreated kanum file");
  return written;
}

}  // namespace qv
