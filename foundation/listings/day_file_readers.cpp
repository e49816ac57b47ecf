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

namespace {

// Marks the slot started, does the work outside the lock that guard holds, marks it done.
template <typename TSlot, typename TDo>
void RunUnlocked(TSlot& slot, std::unique_lock<std::mutex>& guard, TDo&& work) {
  slot.started = true;
  guard.unlock();
  work(slot.work);
  guard.lock();
  slot.done = true;
}

}  // namespace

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

template <typename TWork>
void TDayFileReaders::Add(TQueue<TWork>& queue, TWork work) {
  {
    std::lock_guard guard(lock_);
    queue.waiting.push_back(&queue.handedIn.emplace_back(typename TQueue<TWork>::TSlot{std::move(work)}));
  }
  queued_.notify_one();
}

template <typename TWork>
std::size_t TDayFileReaders::Count(const TQueue<TWork>& queue) const {
  std::lock_guard guard(lock_);
  return queue.handedIn.size();
}

template <typename TWork, typename TStart>
TWork TDayFileReaders::TakeBack(TQueue<TWork>& queue, TStart&& start) {
  std::unique_lock guard(lock_);
  auto& oldest = queue.handedIn.front();
  if (!oldest.started) {
    queue.waiting.erase(std::find(queue.waiting.begin(), queue.waiting.end(), &oldest));
    start(oldest, guard);
  }
  finished_.wait(guard, [&oldest] { return oldest.done; });
  TWork work = std::move(oldest.work);
  queue.handedIn.pop_front();
  return work;
}

template <typename TWork>
typename TDayFileReaders::TQueue<TWork>::TSlot* TDayFileReaders::NextWaiting(TQueue<TWork>& queue) {
  if (queue.waiting.empty()) return nullptr;
  auto* slot = queue.waiting.front();
  queue.waiting.pop_front();
  return slot;
}

void TDayFileReaders::Submit(TVDSocketEntry* Entry, std::string Path) { Add(files_, TJob{Entry, std::move(Path), {}}); }

std::size_t TDayFileReaders::Pending() const { return Count(files_); }

TDayFileReaders::TJob TDayFileReaders::TakeOldest() {
  return TakeBack(files_, [this](TFiles::TSlot& slot, std::unique_lock<std::mutex>& guard) {
    Unpack(slot, ownSpare_, guard);
  });
}

void TDayFileReaders::SubmitSearchTexts(TVDSocketEntry* Entry) { Add(texts_, Entry); }

std::size_t TDayFileReaders::PendingSearchTexts() const { return Count(texts_); }

TVDSocketEntry* TDayFileReaders::TakeOldestSearchTexts() { return TakeBack(texts_, MakeTexts); }

void TDayFileReaders::Work() {
  std::vector<std::uint8_t> spare;
  std::unique_lock guard(lock_);
  for (;;) {
    queued_.wait(guard, [this] { return stopping_ || !files_.waiting.empty() || !texts_.waiting.empty(); });
    // Search texts first: the loader hands their files back next.
    if (TTexts::TSlot* texts = NextWaiting(texts_)) {
      MakeTexts(*texts, guard);
    } else if (TFiles::TSlot* file = NextWaiting(files_)) {
      Unpack(*file, spare, guard);
    } else {
      return;
    }
    finished_.notify_all();
  }
}

void TDayFileReaders::MakeTexts(TTexts::TSlot& slot, std::unique_lock<std::mutex>& guard) {
  RunUnlocked(slot, guard, [](TVDSocketEntry* entry) { MakeSearchTexts(entry->Records, entry->SearchTexts); });
}

void TDayFileReaders::Recycle(std::vector<std::uint8_t> Bytes) {
  std::lock_guard guard(lock_);
  recycled_.push_back(std::move(Bytes));
}

void TDayFileReaders::Unpack(TFiles::TSlot& slot, std::vector<std::uint8_t>& spare, std::unique_lock<std::mutex>& guard) {
  if (!recycled_.empty()) {
    slot.work.File.Content = std::move(recycled_.back());
    recycled_.pop_back();
  }
  RunUnlocked(slot, guard, [&spare](TJob& job) { UnpackDayFile(job.Path, job.File, spare); });
}

}  // namespace qv
