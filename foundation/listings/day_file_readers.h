#pragma once
// The threads on which the cache's loader reads day files side by side: each file is unpacked
// and then finished (its records and search texts made) by one thread, and the loader takes the
// files back in the order they were handed in, so its clients see them arrive as if they had
// been read one by one. The loader's thread does the oldest file itself when no thread has
// taken it yet; with no threads of their own, all of it is done when it is taken back.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/listings/tvd_socket_entry.h"

namespace qv {

// One file read and unpacked, or why there is nothing.
struct TUnpackedFile {
  enum TOutcome { Unpacked, Missing, Empty, Unreadable };
  TOutcome Outcome = Unpacked;
  std::uint8_t Form = 0;   // the stored form the container named
  std::uint8_t Level = 0;  // the compression level it named
  std::vector<std::uint8_t> Content;
};

// Reads and unpacks the file into File, whose Content keeps its room. Unreadable covers a read
// error and a container or stream that does not decode. Spare is room the unpacking reuses.
void UnpackDayFile(const std::string& Path, TUnpackedFile& File, std::vector<std::uint8_t>& Spare);

class TDayFileReaders {
public:
  struct TJob {
    TVDSocketEntry* Entry = nullptr;
    std::string Path;
    TUnpackedFile File;
    // What the finishing made of it: the loader's status and the line to log.
    int Status = 0;
    std::string Report;
  };
  // Runs on the thread that unpacked the job, outside any lock; until the job is taken back only
  // that thread touches its entry's records.
  using TFinish = std::function<void(TJob& Job)>;

  explicit TDayFileReaders(int Threads, TFinish Finish = {});
  // Reads what was handed in and not taken back, then ends the threads.
  ~TDayFileReaders();
  TDayFileReaders(const TDayFileReaders&) = delete;
  TDayFileReaders& operator=(const TDayFileReaders&) = delete;

  void Submit(TVDSocketEntry* Entry, std::string Path);
  // Handed in and not yet taken back.
  std::size_t Pending() const;
  // The oldest file handed in, once it is unpacked and finished; only with Pending() above 0.
  TJob TakeOldest();
  // Room of a content that was taken back, for the next files: a fresh process pays for each
  // page it touches first.
  void Recycle(std::vector<std::uint8_t> Bytes);

private:
  // A thread starts the oldest waiting file; the taking thread does one itself when no thread
  // has started it yet.
  struct TSlot {
    TJob job;
    bool started = false;
    bool done = false;
  };

  void Work();
  // Unpacks and finishes the slot's file outside the lock, which guard holds on entry and on
  // return.
  void Read(TSlot& slot, std::vector<std::uint8_t>& spare, std::unique_lock<std::mutex>& guard);

  const TFinish finish_;
  mutable std::mutex lock_;
  std::condition_variable queued_, finished_;
  std::deque<TSlot> handedIn_;  // in that order; changed at the ends only, so references stay valid
  std::deque<TSlot*> waiting_;  // not yet started, oldest first
  bool stopping_ = false;
  std::vector<std::vector<std::uint8_t>> recycled_;
  std::vector<std::uint8_t> ownSpare_;  // for the files the taking thread unpacks itself
  std::vector<std::thread> threads_;
};

}  // namespace qv
