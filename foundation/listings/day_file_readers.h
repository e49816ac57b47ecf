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
  // Work of one kind in the order handed in. A thread starts the oldest waiting one; the taking
  // thread does a piece itself when no thread has started it yet.
  template <typename TWork>
  struct TQueue {
    struct TSlot {
      TWork work;
      bool started = false;
      bool done = false;
    };
    std::deque<TSlot> handedIn;  // in that order; changed at the ends only, so references stay valid
    std::deque<TSlot*> waiting;  // not yet started, oldest first
  };
  using TFiles = TQueue<TJob>;
  using TTexts = TQueue<TVDSocketEntry*>;

  template <typename TWork>
  void Add(TQueue<TWork>& queue, TWork work);
  template <typename TWork>
  std::size_t Count(const TQueue<TWork>& queue) const;
  // The oldest work of the queue once done; start does it (with the lock that guard holds)
  // unless a thread has started it.
  template <typename TWork, typename TStart>
  TWork TakeBack(TQueue<TWork>& queue, TStart&& start);
  template <typename TWork>
  static typename TQueue<TWork>::TSlot* NextWaiting(TQueue<TWork>& queue);

  void Work();
  // Each does its work outside the lock, which guard holds on entry and on return.
  static void MakeTexts(TTexts::TSlot& slot, std::unique_lock<std::mutex>& guard);
  void Unpack(TFiles::TSlot& slot, std::vector<std::uint8_t>& spare, std::unique_lock<std::mutex>& guard);

  mutable std::mutex lock_;
  std::condition_variable queued_, finished_;
  TFiles files_;
  TTexts texts_;
  bool stopping_ = false;
  std::vector<std::vector<std::uint8_t>> recycled_;
  std::vector<std::uint8_t> ownSpare_;  // for the files the taking thread unpacks itself
  std::vector<std::thread> threads_;
};

}  // namespace qv
