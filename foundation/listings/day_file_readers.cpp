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

TDayFileReaders::TDayFileReaders(int Threads) {
  for (int k = 0; k < Threads; ++k) threads_.emplace_back([this] { Work(); });
}

TDayFileReaders::~TDayFileReaders() {
  while (Pending() > 0) TakeOldest();
  while (PendingSearchTexts() > 0) TakeOldestSearchTexts();
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void TDayFileReaders::Submit(TVDSocketEntry* Entry, std::string Path) {
  {
    std::lock_guard guard(lock_);
    TSlot& slot = slots_.emplace_back();
    slot.job.Entry = Entry;
    slot.job.Path = std::move(Path);
    waiting_.push_back(&slot);
  }
  queued_.notify_one();
}

std::size_t TDayFileReaders::Pending() const {
  std::lock_guard guard(lock_);
  return slots_.size();
}

TDayFileReaders::TJob TDayFileReaders::TakeOldest() {
  std::unique_lock guard(lock_);
  TSlot& oldest = slots_.front();
  if (!oldest.started) {
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &oldest));
    Unpack(oldest, ownSpare_, guard);
  }
  finished_.wait(guard, [&oldest] { return oldest.done; });
  TJob job = std::move(oldest.job);
  slots_.pop_front();
  return job;
}

void TDayFileReaders::SubmitSearchTexts(TVDSocketEntry* Entry) {
  {
    std::lock_guard guard(lock_);
    textsWaiting_.push_back(&texts_.emplace_back(TTextSlot{Entry}));
  }
  queued_.notify_one();
}

std::size_t TDayFileReaders::PendingSearchTexts() const {
  std::lock_guard guard(lock_);
  return texts_.size();
}

TVDSocketEntry* TDayFileReaders::TakeOldestSearchTexts() {
  std::unique_lock guard(lock_);
  TTextSlot& oldest = texts_.front();
  if (!oldest.started) {
    textsWaiting_.erase(std::find(textsWaiting_.begin(), textsWaiting_.end(), &oldest));
    MakeTexts(oldest, guard);
  }
  finished_.wait(guard, [&oldest] { return oldest.done; });
  TVDSocketEntry* entry = oldest.entry;
  texts_.pop_front();
  return entry;
}

void TDayFileReaders::Work() {
  std::vector<std::uint8_t> spare;
  std::unique_lock guard(lock_);
  for (;;) {
    queued_.wait(guard, [this] { return stopping_ || !waiting_.empty() || !textsWaiting_.empty(); });
    // Search texts first: the loader hands their files back next.
    if (!textsWaiting_.empty()) {
      TTextSlot& slot = *textsWaiting_.front();
      textsWaiting_.pop_front();
      MakeTexts(slot, guard);
    } else if (!waiting_.empty()) {
      TSlot& slot = *waiting_.front();
      waiting_.pop_front();
      Unpack(slot, spare, guard);
    } else {
      return;
    }
    finished_.notify_all();
  }
}

void TDayFileReaders::MakeTexts(TTextSlot& slot, std::unique_lock<std::mutex>& guard) {
  slot.started = true;
  guard.unlock();
  MakeSearchTexts(slot.entry->Records, slot.entry->SearchTexts);
  guard.lock();
  slot.done = true;
}

void TDayFileReaders::Recycle(std::vector<std::uint8_t> Bytes) {
  std::lock_guard guard(lock_);
  recycled_.push_back(std::move(Bytes));
}

void TDayFileReaders::Unpack(TSlot& slot, std::vector<std::uint8_t>& spare, std::unique_lock<std::mutex>& guard) {
  slot.started = true;
  if (!recycled_.empty()) {
    slot.job.File.Content = std::move(recycled_.back());
    recycled_.pop_back();
  }
  guard.unlock();
  UnpackDayFile(slot.job.Path, slot.job.File, spare);
  guard.lock();
  slot.done = true;
}

}  // namespace qv
