#pragma once
// The threads on which the cache's loader reads and unpacks day files side by side, and makes
// the search texts of the files whose records it has made, while the loader's own thread turns
// the contents into records one file after the other, as they were queued: the records of a
// file come from one thread, and its clients see the files arrive as if they had been read one
// by one. The loader's thread does the oldest work of a kind itself when no thread has taken it
// yet; with no threads of their own, all of it is done when it is taken back.
#include <condition_variable>
#include <cstdint>
#include <deque>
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
  };

  explicit TDayFileReaders(int Threads);
  // Unpacks what was handed in and not taken back, then ends the threads.
  ~TDayFileReaders();
  TDayFileReaders(const TDayFileReaders&) = delete;
  TDayFileReaders& operator=(const TDayFileReaders&) = delete;

  void Submit(TVDSocketEntry* Entry, std::string Path);
  // Handed in and not yet taken back.
  std::size_t Pending() const;
  // The oldest file handed in, once it is unpacked; only with Pending() above 0.
  TJob TakeOldest();
  // Room of a content that was taken back, for the next files: a fresh process pays for each
  // page it touches first.
  void Recycle(std::vector<std::uint8_t> Bytes);

  // The search texts of the entry's records, into its SearchTexts (MakeSearchTexts); until the
  // entry is taken back only the thread that makes them touches its records.
  void SubmitSearchTexts(TVDSocketEntry* Entry);
  std::size_t PendingSearchTexts() const;
  // The oldest entry handed to SubmitSearchTexts, once its search texts are made; only with
  // PendingSearchTexts() above 0.
  TVDSocketEntry* TakeOldestSearchTexts();

private:
  struct TSlot {
    TJob job;
    bool started = false;
    bool done = false;
  };

  struct TTextSlot {
    TVDSocketEntry* entry;
    bool started = false;
    bool done = false;
  };

  void Work();
  // Makes the texts outside the lock, which guard holds on entry and on return.
  static void MakeTexts(TTextSlot& slot, std::unique_lock<std::mutex>& guard);
  // Unpacks outside the lock, which guard holds on entry and on return.
  void Unpack(TSlot& slot, std::vector<std::uint8_t>& spare, std::unique_lock<std::mutex>& guard);

  mutable std::mutex lock_;
  std::condition_variable queued_, finished_;
  std::deque<TSlot> slots_;     // in the order handed in; changed at the ends only, so references stay valid
  std::deque<TSlot*> waiting_;  // not yet started, oldest first
  std::deque<TTextSlot> texts_;  // as slots_, for the search texts
  std::deque<TTextSlot*> textsWaiting_;
  bool stopping_ = false;
  std::vector<std::vector<std::uint8_t>> recycled_;
  std::vector<std::uint8_t> ownSpare_;  // for the files the taking thread unpacks itself
  std::vector<std::thread> threads_;
};

}  // namespace qv
