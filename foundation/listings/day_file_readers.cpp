/*
 * Reads and unpacks day files on worker threads and hands them back in the order of submission.
 * Submit puts a slot into handedIn_ and its address into waiting_; a worker or TakeOldest removes
 * that address and runs Read, which sets done. TakeOldest waits for the front slot alone, so a
 * later file that is ready sooner stays queued. lock_ guards the queues and the slots' flags, and
 * is released while a file is unpacked and finished.
 */
#include "foundation/listings/day_file_readers.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/codecs/compressor.h"
#include "foundation/listings/day_file.h"
#include "platform/core/whole_file.h"

namespace qv {

void UnpackDayFile(const std::string& Path, TUnpackedFile& File, std::vector<std::uint8_t>& Spare) {
  File.Outcome = TUnpackedFile::Unpacked;
  try {
    // One open tells whether the file is there, without a separate look first.
    try {
      ReadWholeFile(Path, File.Content);
    } catch (const EFileReadError& e) {
      // Other read errors go on to the outer handler and end as Unreadable.
      if (!e.Missing) throw;
      File.Outcome = TUnpackedFile::Missing;
      return;
    }
    if (File.Content.empty()) {
      File.Outcome = TUnpackedFile::Empty;
      return;
    }
    File.Form = TCompressor().UnpackStreamLevel(File.Content, File.Level, Spare);
  } catch (const std::exception&) {
    // A stream cut short (the HZL decoder refuses to make up its end), a read error.
    File.Outcome = TUnpackedFile::Unreadable;
    File.Content.clear();
  }
}

// threads_ is the last member declared, so the lock, the queues and the flag exist before the
// first thread enters Work.
TDayFileReaders::TDayFileReaders(int Threads, TFinish Finish) : finish_(std::move(Finish)) {
  for (int k = 0; k < Threads; ++k) threads_.emplace_back([this] { Work(); });
}

// Files still queued are read and finished here, so their entries and whatever finish_ uses must
// still be alive.
TDayFileReaders::~TDayFileReaders() {
  while (Pending() > 0) TakeOldest();
  {
    // Setting the flag under the lock keeps a worker from missing the wake-up between testing its
    // condition and going to sleep.
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void TDayFileReaders::Submit(TVDSocketEntry* Entry, std::string Path) {
  TJob job;
  job.Entry = Entry;
  job.Path = std::move(Path);
  {
    std::lock_guard guard(lock_);
    waiting_.push_back(&handedIn_.emplace_back(TSlot{std::move(job)}));
  }
  queued_.notify_one();
}

std::size_t TDayFileReaders::Pending() const {
  std::lock_guard guard(lock_);
  return handedIn_.size();
}

TDayFileReaders::TJob TDayFileReaders::TakeOldest() {
  std::unique_lock guard(lock_);
  TSlot& oldest = handedIn_.front();
  if (!oldest.started) {
    // The slot leaves waiting_ before Read releases the lock, or a worker could start the same
    // file. ownSpare_ is used during that unlocked stretch, so only one thread at a time may call
    // TakeOldest.
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &oldest));
    Read(oldest, ownSpare_, guard);
  }
  finished_.wait(guard, [&oldest] { return oldest.done; });
  TJob job = std::move(oldest.job);
  handedIn_.pop_front();
  return job;
}

void TDayFileReaders::Work() {
  std::vector<std::uint8_t> spare;
  std::unique_lock guard(lock_);
  for (;;) {
    queued_.wait(guard, [this] { return stopping_ || !waiting_.empty(); });
    // Reached with nothing waiting only when stopping_ is set; files still waiting at that point
    // are worked off first.
    if (waiting_.empty()) return;
    TSlot* slot = waiting_.front();
    waiting_.pop_front();
    Read(*slot, spare, guard);
    // Only the taker waits, and only for the oldest.
    if (slot == &handedIn_.front()) finished_.notify_one();
  }
}

void TDayFileReaders::Recycle(std::vector<std::uint8_t> Bytes) {
  std::lock_guard guard(lock_);
  recycled_.push_back(std::move(Bytes));
}

void TDayFileReaders::Read(TSlot& slot, std::vector<std::uint8_t>& spare, std::unique_lock<std::mutex>& guard) {
  if (!recycled_.empty()) {
    slot.job.File.Content = std::move(recycled_.back());
    recycled_.pop_back();
  }
  slot.started = true;
  guard.unlock();
  UnpackDayFile(slot.job.Path, slot.job.File, spare);
  // Runs for every outcome, Missing and Unreadable included, so it cannot count on there being
  // content.
  if (finish_) finish_(slot.job);
  guard.lock();
  slot.done = true;
}

}  // namespace qv
