#include "foundation/listings/day_file_readers.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "foundation/codecs/compressor.h"
#include "platform/core/whole_file.h"

namespace qv {

TUnpackedFile UnpackDayFile(const std::string& Path, std::vector<std::uint8_t>& Spare) {
  TUnpackedFile file;
  try {
    // One open tells whether the file is there, without a separate look first.
    try {
      ReadWholeFile(Path, file.Content);
    } catch (const EFileReadError& e) {
      if (!e.Missing) throw;
      file.Outcome = TUnpackedFile::Missing;
      return file;
    }
    if (file.Content.empty()) {
      file.Outcome = TUnpackedFile::Empty;
      return file;
    }
    file.Form = TCompressor().UnpackStreamLevel(file.Content, file.Level, Spare);
  } catch (const std::exception&) {
    // A stream cut short (the HZL decoder refuses to make up its end), a read error.
    file.Outcome = TUnpackedFile::Unreadable;
    file.Content.clear();
  }
  return file;
}

TDayFileReaders::TDayFileReaders(int Threads) {
  for (int k = 0; k < Threads; ++k) threads_.emplace_back([this] { Work(); });
}

TDayFileReaders::~TDayFileReaders() {
  while (Pending() > 0) TakeOldest();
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

void TDayFileReaders::Work() {
  std::vector<std::uint8_t> spare;
  std::unique_lock guard(lock_);
  for (;;) {
    queued_.wait(guard, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    TSlot& slot = *waiting_.front();
    waiting_.pop_front();
    Unpack(slot, spare, guard);
    finished_.notify_all();
  }
}

void TDayFileReaders::Unpack(TSlot& slot, std::vector<std::uint8_t>& spare, std::unique_lock<std::mutex>& guard) {
  slot.started = true;
  guard.unlock();
  slot.job.File = UnpackDayFile(slot.job.Path, spare);
  guard.lock();
  slot.done = true;
}

}  // namespace qv
