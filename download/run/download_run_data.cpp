// The data phase of a run: checking and storing each received data file, and the line that
// names the file being fetched.
#include <cmath>
#include <iostream>

#include "download/editions/modifier.h"
#include "platform/http/http_thread.h"
#include "download/inventory/brandpack.h"
#include "download/inventory/file_control.h"
#include "foundation/listings/vd_file_names.h"
#include "download/run/date_text.h"
#include "download/run/download_run.h"
#include "download/run/plain_file_name.h"
#include "foundation/base/memory_stream.h"
#include "foundation/files/path_utils.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"

namespace qv {
namespace {

// ReceivedKinds has eight bits, so 7 is the highest kind that has a bit in it.
constexpr std::uint8_t MaxKind = 7;

}  // namespace

// Brand packs and channel files are examined; other kinds are accepted without a look at their
// content. A channel file is tested by loading it into a scratch TChSetup, so the setup in use is
// not touched whether or not the file loads.
bool TDownloadRun::AcceptDataFile(const std::string& Name, const std::vector<std::uint8_t>& Document) {
  bool sound = true;
  std::string fault;
  switch (TFileControl::GetFileKind(Name)) {
    // Under the edition's password: a key that the pack in use carries must not decide.
    case FileKindBrandPack:
      // Without an Edition there is no password to check with and the pack is refused. As fault
      // then stays empty, the log line calls it a CRC error.
      sound = services_.Edition && CheckDownloadedBrandpack(Document, services_.Edition->BrandPackPassword, &fault);
      break;
    case FileKindChannel: {
      TChSetup scratch;
      TMemoryStream stream(Document);
      sound = scratch.LoadFromStream(&stream);
      break;
    }
    default: break;
  }
  // A pack refused for what it names is not damaged: the line says why.
  const bool damaged = fault.empty() || fault == BrandpackDamaged;
  if (!sound) WriteLog(LogError, damaged ? "Setupdownload failed, CRC error " + Name
                                         : "Setupdownload refused, " + Name + ": " + fault);
  return sound;
}

void TDownloadRun::OnDataReceived(TDownload& Transfer, THTTPThread& Thread) {
  if (!Thread.Success) {
    Transfer.State = tsFailed;
    ++MissedFiles;
  } else {
    // A file refused for its content or its name stays tsDone and does not raise MissedFiles, so
    // by itself it does not make the data incomplete.
    Transfer.State = tsDone;
    const std::string& name = Thread.FileName;
    const std::string folder = services_.Inventory->GetFileFolder(name);
    // The content is checked before anything is written, so a refused document cannot replace a
    // file already stored.
    if (name.empty() || !AcceptDataFile(name, Thread.Document)) {
      // Refused for what it holds: fetching it again soon would bring the same.
    } else if (!IsPlainFileName(name) || folder.empty()) {
      WriteLog(LogError, "file name refused: " + name);
    } else if (const TStoreOutcome stored = services_.StoreFile
                                                ? services_.StoreFile(AddTrailingBackslash(folder) + name, Thread.Document)
                                                : StoreDataFile(AddTrailingBackslash(folder) + name, Thread.Document);
               stored.Fault != TStoreFault::None) {
      // Counted as failed, so the inventory asks for it again next time.
      Transfer.State = tsFailed;
      // OnTransferDone reads this flag and then sets neither DataComplete nor RunCompleted.
      StoreFailed = true;
      if (stored.Fault == TStoreFault::File)
        WriteLog(LogError, stored.Error);
      else
        EndDataPhaseForFolder(stored, folder);
    } else {
      const std::uint8_t kind = TFileControl::GetFileKind(name);
      // Kind 3, for example, sets bit value 8. A higher kind is stored without leaving a mark.
      if (kind <= MaxKind) ReceivedKinds |= static_cast<std::uint8_t>(1u << kind);
    }
  }
  // Counted whatever the outcome, so that the overall gauge can reach its end: 3 of 12 planned
  // files give 0.25.
  ++FinishedFiles;
  if (Visible() && PlannedFiles > 0) {
    GaugeAllFraction = static_cast<double>(FinishedFiles) / PlannedFiles;
    GaugeAllVisible = true;
  }
}

void TDownloadRun::EndDataPhaseForFolder(const TStoreOutcome& Outcome, const std::string& Folder) {
  // Other transfers may still be running and meet the same full folder; only the first failure
  // drops files and writes the line.
  if (dataPhaseCut_) return;
  dataPhaseCut_ = true;
  int dropped = 0;
  for (std::size_t i = firstWaiting_; i < Transfers.size(); ++i) {
    TDownload& transfer = *Transfers[i];
    // Running transfers are left to finish and to count themselves in OnDataReceived.
    if (transfer.State != tsNew) continue;
    transfer.State = tsFailed;
    ++dropped;
  }
  firstWaiting_ = Transfers.size();
  // Suppose 10 files are planned, 3 are finished, the fourth meets a full disc, one more is
  // running and 5 wait. The 5 make 8 here, OnDataReceived adds the fourth for 9, and the running
  // one brings 10.
  FinishedFiles += dropped;
  // The caller passes only DiscFull or ReadOnly on to this method, so two wordings are enough.
  const std::string line = std::string(Outcome.Fault == TStoreFault::DiscFull ? "disc full" : "folder read-only") +
                           ", data files not stored in " + Folder + " (" + Outcome.Error + "); " +
                           std::to_string(dropped) + " further files not fetched";
  WriteLog(LogError, line);
  // The log file may sit on the same disc.
  std::cerr << "Quorvane: " << line << std::endl;
}

// StartTransfer calls this, so with several transfers running the text names the one started last.
// Kinds other than day and week files leave the calendar fields as they were.
void TDownloadRun::DescribeDataFile(const TDownload& Transfer) {
  if (Transfer.IndexFile) {
    StatusText = Text(114020500);
    return;
  }
  const std::string& name = Transfer.FileName;
  const TDateTime date = TFileControl::GetFileDate(name);
  auto channelName = [&](int number) {
    return services_.ChannelSetup ? services_.ChannelSetup->GetChannelName(number) : std::string();
  };
  switch (TFileControl::GetFileKind(name)) {
    case FileKindLineUp: StatusText = Text(114020509); break;
    case 2: StatusText = Text(114020502); break;
    case FileKindDay:
    case FileKindWeek: {
      const bool week = TFileControl::GetFileKind(name) == FileKindWeek;
      // Day and week files carry the channel number in differently built names, so each needs its
      // own reader.
      const int number = week ? GetNgFileNumber(name) : GetVdFileNumber(name);
      StatusText = Text(114020503) + " " + FormatDateText(date, Text(114010012)) + "  (" + channelName(number) + ")";
      CalendarDay = std::trunc(date);
      CalendarDays = week ? 7 : 1;
      CalendarWeekView = week;
      break;
    }
    case FileKindBrandPack: StatusText.clear(); break;
    case FileKindChannel: StatusText = Text(114020504) + " " + FormatDateText(date, ShortDateFormat); break;
    default: StatusText = Text(114020501); break;
  }
}

}  // namespace qv
