// The server round of a run: choosing the server, its index files and what they deliver.
#include <algorithm>
#include <cmath>

#include "download/editions/modifier.h"
#include "download/inventory/brandpack.h"
#include "download/inventory/file_control.h"
#include "download/inventory/name_sort.h"
#include "foundation/listings/vd_file_names.h"
#include "platform/http/http_thread.h"
#include "download/run/download_run.h"
#include "download/run/plain_file_name.h"
#include "download/run/server_choice.h"
#include "foundation/base/number_utils.h"
#include "foundation/settings/ext_dirlist.h"
#include "foundation/settings/user.h"
#include "foundation/settings/wide_tag_items.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "platform/core/text.h"

namespace qv {
namespace {

// Takes the hour from the fraction of the clock's day count: a fraction of .75 gives 18. The clamp
// keeps the result between 0 and 23, the range the hour weights are indexed by.
int CurrentHour() {
  const double now = UserClockNow();
  return std::clamp(static_cast<int>(std::floor((now - std::floor(now)) * 24)), 0, 23);
}

}  // namespace

// Returns false, with CurrentServer null, when the brand pack has no servers or all of them were
// tried. The Tried marks last until dsReady clears them, so repeated calls within a run go through
// the servers without taking one twice.
bool TDownloadRun::ChooseServer() {
  CurrentServer.reset();
  TServerList& servers = services_.Brandpack->Servers;
  if (!servers.empty()) {
    const int hour = CurrentHour();
    const int chosen = PickServer(servers, hour, Random(ServerChoiceTotal(servers, hour)));
    if (chosen >= 0) {
      // Set on the list's own entry, not on the copy made below, because ServerChoiceTotal and
      // PickServer skip servers by this mark.
      servers[static_cast<std::size_t>(chosen)]->Tried = true;
      CurrentServer = std::make_unique<TConnection>();
      CurrentServer->Assign(*servers[static_cast<std::size_t>(chosen)]);
      CurrentServer->ListIndex = chosen;
    }
  }
  Changed();
  // Called without a server as well: it then just drops the transfers and index files of the round
  // before.
  BuildIndexList();
  return CurrentServer != nullptr;
}

// Pairs each line of the server's mask text with each index file of the edition that the line
// admits. A file admitted by two lines gets two entries, each with the base URL of its own line.
void TDownloadRun::BuildIndexList() {
  // A new server round starts from an empty transfer list; the index files the old one
  // refers to go now.
  AbortAllTransfers();
  Transfers.clear();
  listedNames_.clear();
  firstWaiting_ = 0;
  StoreFailed = dataPhaseCut_ = false;
  // Cleared after Transfers, whose IndexFile members are plain pointers to these objects and would
  // otherwise dangle.
  IndexFiles.clear();
  if (!CurrentServer || !services_.Edition) return;
  for (const std::string& line : SplitLines(CurrentServer->MaskText)) {
    const TMaskLine mask = CutMaskLine(line);
    for (int i = 0;; ++i) {
      const TIndexFileSetting setting = services_.Edition->GetIndexFile(i);
      // The edition gives no count; the first empty name ends its list.
      if (setting.FileName.empty()) break;
      if (!MaskLineAdmits(mask, setting.FileName)) continue;
      auto index = std::make_unique<TIndexFile>();
      index->Name = setting.FileName;
      index->BaseURL = mask.BaseURL;
      // A key whose first byte is 0 stands for a plain list.
      if (setting.Key && (*setting.Key)[0] != 0) index->Key = setting.Key;
      IndexFiles.push_back(std::move(index));
    }
  }
}

// Turns a received index into data transfers: it reads the names, lets the inventory work out
// which are needed and lists a transfer for each that is a plain name and not listed yet.
void TDownloadRun::OnIndexReceived(TDownload& Transfer, THTTPThread& Thread) {
  SetDownloadState(dsDataPhase);
  std::vector<std::string> list;
  TIndexFile& index = *Transfer.IndexFile;
  if (index.Key) {
    TExtDirlist reader;
    reader.LoadFromStream(&Thread.Document, *index.Key);
    CheckClockSkew(reader.FileLines);
    list = reader.FileLines;
    if (!reader.MessageText.empty() && view_) view_->ShowServerMessage(Text(114010602), reader.MessageText);
    if (!reader.VersionText.empty()) CheckNewVersion(reader.VersionText);
    if (!reader.BannerLines.empty() && services_.OnBannerSources) services_.OnBannerSources(reader.BannerLines);
  } else {
    // A plain list holds nothing but names, so the clock check, message, version and banners
    // belong to the keyed form alone.
    for (std::string& line : SplitLines(std::string(Thread.Document.begin(), Thread.Document.end())))
      if (!line.empty()) list.push_back(std::move(line));
  }
  SortNamesWithoutCase(list);
  index.State = tsDone;
  Transfer.State = tsDone;
  GaugeAllFraction = 0;
  WriteLog(LogPlain, "server list received, " + std::to_string(list.size()) + " files");

  TFileControl& inventory = *services_.Inventory;
  inventory.SetServerFiles(list);
  inventory.BuildNeededFiles(Settings ? Settings->Mask : TFileLoadMask{});
  WriteLog(LogPlain, "found " + std::to_string(inventory.NeededFiles.size()) + " new files");
  for (const std::string& name : inventory.NeededFiles) {
    // A refused name is skipped before PlannedFiles is counted up, so it does not leave the run
    // incomplete.
    if (!IsPlainFileName(name)) {
      WriteLog(LogError, "file name refused: " + name);
      continue;
    }
    ++PlannedFiles;
    if (IsTransferListed(name)) continue;
    auto transfer = std::make_unique<TDownload>();
    transfer->FileName = name;
    transfer->BaseURL = index.BaseURL;
    ListTransfer(std::move(transfer));
  }
  // Set even when no file was needed. From here on, a run that ends without all its data leaves
  // DownloadStamp27 as it was.
  IndexReceived = true;
}

// Only warns; the run goes on. One day file dated too far from the clock, in either direction, is
// enough, and the early return keeps it to one warning per index.
void TDownloadRun::CheckClockSkew(const std::vector<std::string>& FileList) {
  const double now = UserClockNow();
  for (const std::string& name : FileList) {
    if (TFileControl::GetFileKind(name) != FileKindDay) continue;
    if (std::abs(now - GetVdFileDate(name)) > ClockSkewDays) {
      WriteLog(LogWarning, "computer date seems to be wrong, date difference occured");
      return;
    }
  }
}

// Gives notice of a higher version at most once in 7 days: after a notice at day 100, the next can
// come only once the clock is past 107.
void TDownloadRun::CheckNewVersion(const std::string& VersionText) {
  TUser& user = *services_.User;
  const double now = UserClockNow();
  if (StrToFloatAnySeparator(VersionText) > StrToFloatAnySeparator(services_.ProgramVersion) &&
      now - 7 > user.LastVersionNotice) {
    NewVersionText = VersionText;
    if (services_.StartWindow) PostMessage(services_.StartWindow, WM_QV_STARTCOMMAND, scNewVersionNotice, 1);
    user.LastVersionNotice = now;
  }
}

}  // namespace qv
