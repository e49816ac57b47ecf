#pragma once
// The loader thread of the day-file cache: reads the queued day files into their entries'
// records, reading several side by side when the process may use more than one processor, and
// hands each entry back on the main thread in the order of the queue, whatever the outcome, through
// OnEntryLoaded; after each run of work OnIdle follows once on the main thread, when the queue
// is found empty. An idle loader sleeps until a file is queued, a pause ends or it is stopped.
//
// Outcome of a file (ReadDayFile's status): 0 read (a file not yet in compressed-and-scrambled form is
// re-packed into it); 1 missing (no report); 2 empty; 3 an item length beyond the data (the
// records before and after stay); 4 any other failure while reading. Files of statuses 2 to 4
// are deleted and reported through OnLog with kind 1; only status 0 leaves the entry Loaded.
//
// The owner sets the events and the data folder, then calls Start. OnLog runs on the loader
// thread; OnGetKanum on the threads that read, several at a time.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/listings/day_file.h"
#include "foundation/listings/day_file_readers.h"
#include "foundation/listings/tvd_socket_entry.h"
#include "platform/core/threads.h"

namespace qv {

class TSockLoaderThread : public TThread {
public:
  static constexpr int StatusRead = 0, StatusMissing = 1, StatusEmpty = 2, StatusCorrupt = 3, StatusFailed = 4;

  TSockLoaderThread() = default;
  // Stops the thread and waits for it; the queued entries are not the loader's.
  ~TSockLoaderThread() override;
  // Tells the thread to end, wakes it and waits for it: an idle loader waits for nothing else.
  void Stop();

  std::function<void(TSockLoaderThread* Sender, TVDSocketEntry* Entry)> OnEntryLoaded;
  std::function<void(TSockLoaderThread* Sender)> OnIdle;
  std::function<void(TSockLoaderThread* Sender, std::uint8_t Kind, const std::string& Text)> OnLog;
  TGetKanumEvent OnGetKanum;

  // Appends the entry unless it is Loading, Loaded, queued or taken already.
  void Enqueue(TVDSocketEntry* Entry);
  // Takes a queued entry out of the queue; false when it was not there.
  bool RemoveFromQueue(TVDSocketEntry* Entry);
  std::vector<TVDSocketEntry*> GetQueue() const;
  bool QueueEmpty() const;
  // The oldest entry taken from the queue and not yet handed back; none between files.
  TVDSocketEntry* GetCurrent() const;
  // The queued entries and those taken and not yet handed back: until its hand-back only the
  // loader touches an entry's records. Only Enqueue adds to them, so the answer holds while
  // nobody enqueues.
  std::vector<const TVDSocketEntry*> GetBusy() const;

  // A counted pause: while it is above 0 no further file is taken from the queue; the files
  // taken are read and handed back.
  void PauseLoading();
  void ResumeLoading();

  // The folder the files are read from; a change applies from the next file taken.
  void SetDataFolder(const std::string& Folder);
  std::string GetDataFolder() const;
  // The text of the last report.
  std::string GetLastMessage() const;

  // Reads one file into Entry and returns its status; runs on the loader thread.
  int ReadDayFile(TVDSocketEntry& Entry);

protected:
  void Execute() override;

private:
  // Takes the next queued entry and the path to read it from; none while paused.
  TVDSocketEntry* TakeNext(std::string& path);
  // The records of the unpacked file without their search texts, its status, and in report the
  // line to log for it; the entry stays Loading.
  int LoadRecords(TVDSocketEntry& entry, const std::string& path, TUnpackedFile& file, std::string& report);
  // Loaded for a file read well, and no longer Loading: its records are complete.
  static void SetOutcome(TVDSocketEntry& entry, int status);
  // The records and search texts of an unpacked file, with its status and report.
  void MakeRecords(TDayFileReaders::TJob& job);
  // Hands the entries back on the main thread, in order; they are the oldest taken.
  void HandBack(const std::vector<TDayFileReaders::TJob>& batch);
  void Report(const std::string& text);

  mutable std::mutex lock_;  // guards the queue, the taken entries and the texts
  std::deque<TVDSocketEntry*> queue_;
  std::deque<TVDSocketEntry*> taken_;  // taken from the queue, not yet handed back; oldest first
  // Those of the queue and the taken ones, so that a request of thousands of files finds
  // whether the loader holds one without walking them; an entry may be freed once handed back,
  // so it is only compared.
  std::unordered_set<const TVDSocketEntry*> held_;
  std::string dataFolder_;
  std::string lastMessage_;
  std::atomic<int> pauseCount_ = 0;
  TEvent wake_{false, false};
};

// Pauses the loader for a scope, so that an exception cannot leave it paused.
class TLoaderPause {
public:
  explicit TLoaderPause(TSockLoaderThread& loader) : loader_(loader) { loader_.PauseLoading(); }
  ~TLoaderPause() { loader_.ResumeLoading(); }
  TLoaderPause(const TLoaderPause&) = delete;
  TLoaderPause& operator=(const TLoaderPause&) = delete;

private:
  TSockLoaderThread& loader_;
};

}  // namespace qv
