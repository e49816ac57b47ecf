#include "foundation/listings/sock_loader_thread.h"

#include <algorithm>
#include <filesystem>

#include "foundation/codecs/compressor.h"
#include "foundation/files/path_utils.h"
#include "platform/core/replace_file.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

constexpr int IdlePollMs = 15;
constexpr std::uint8_t ErrorKind = 1;

// False when there is no file at path: one open tells, without a separate look first.
bool ReadIfPresent(const std::string& path, TCompressor::TBytes& bytes) {
  try {
    ReadWholeFile(path, bytes);
    return true;
  } catch (const EFileReadError& e) {
    if (e.Missing) return false;
    throw;
  }
}

void DeleteFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

TSockLoaderThread::~TSockLoaderThread() {
  Terminate();
  wake_.SetEvent();
  WaitFor();
}

void TSockLoaderThread::Enqueue(TVDSocketEntry* Entry) {
  if (!Entry) return;
  {
    std::lock_guard guard(lock_);
    // The current entry is taken before it is marked Loading: queued again, it would be read a
    // second time, freeing the records its first hand-back gave the clients.
    if (Entry == current_ || Entry->Loading || Entry->Loaded) return;
    if (std::find(queue_.begin(), queue_.end(), Entry) != queue_.end()) return;
    queue_.push_back(Entry);
  }
  wake_.SetEvent();
}

bool TSockLoaderThread::RemoveFromQueue(TVDSocketEntry* Entry) {
  std::lock_guard guard(lock_);
  const auto found = std::find(queue_.begin(), queue_.end(), Entry);
  if (found == queue_.end()) return false;
  queue_.erase(found);
  return true;
}

std::vector<TVDSocketEntry*> TSockLoaderThread::GetQueue() const {
  std::lock_guard guard(lock_);
  return {queue_.begin(), queue_.end()};
}

bool TSockLoaderThread::QueueEmpty() const {
  std::lock_guard guard(lock_);
  return queue_.empty();
}

TVDSocketEntry* TSockLoaderThread::GetCurrent() const {
  std::lock_guard guard(lock_);
  return current_;
}

std::vector<const TVDSocketEntry*> TSockLoaderThread::GetBusy() const {
  std::lock_guard guard(lock_);
  std::vector<const TVDSocketEntry*> busy(queue_.begin(), queue_.end());
  if (current_ != nullptr) busy.push_back(current_);
  return busy;
}

void TSockLoaderThread::PauseLoading() { ++pauseCount_; }

void TSockLoaderThread::ResumeLoading() {
  int count = pauseCount_;
  while (count > 0 && !pauseCount_.compare_exchange_weak(count, count - 1)) {
  }
  wake_.SetEvent();
}

void TSockLoaderThread::SetDataFolder(const std::string& Folder) {
  std::lock_guard guard(lock_);
  dataFolder_ = Folder;
}

std::string TSockLoaderThread::GetDataFolder() const {
  std::lock_guard guard(lock_);
  return dataFolder_;
}

std::string TSockLoaderThread::GetLastMessage() const {
  std::lock_guard guard(lock_);
  return lastMessage_;
}

TVDSocketEntry* TSockLoaderThread::TakeNext(std::string& folder) {
  std::lock_guard guard(lock_);
  if (pauseCount_ > 0 || queue_.empty()) return nullptr;
  current_ = queue_.front();
  queue_.pop_front();
  folder = dataFolder_;
  return current_;
}

void TSockLoaderThread::Execute() {
  TBuffers buffers;
  bool hadWork = false;
  while (!Terminated()) {
    std::string folder;
    if (TVDSocketEntry* entry = TakeNext(folder)) {
      hadWork = true;
      ReadFile(*entry, AddTrailingBackslash(folder) + entry->FileName, buffers);
      Synchronize([this, entry] {
        if (OnEntryLoaded) OnEntryLoaded(this, entry);
      });
      std::lock_guard guard(lock_);
      current_ = nullptr;
    } else if (hadWork) {
      hadWork = false;
      Synchronize([this] {
        if (OnIdle) OnIdle(this);
      });
    } else {
      wake_.WaitFor(IdlePollMs);
    }
  }
}

int TSockLoaderThread::ReadDayFile(TVDSocketEntry& Entry) {
  TBuffers buffers;
  return ReadFile(Entry, AddTrailingBackslash(GetDataFolder()) + Entry.FileName, buffers);
}

int TSockLoaderThread::ReadFile(TVDSocketEntry& entry, const std::string& path, TBuffers& buffers) {
  entry.Loading = true;
  entry.Unload();
  int status = StatusRead;
  try {
    TCompressor::TBytes& bytes = buffers.file;
    if (!ReadIfPresent(path, bytes)) {
      status = StatusMissing;
    } else if (bytes.empty()) {
      status = StatusEmpty;
    } else {
      TCompressor compressor;
      std::uint8_t level = 0;
      const std::uint8_t form = compressor.UnpackStreamLevel(bytes, level, buffers.content);
      TMemoryStream content(std::move(bytes));
      const bool sizesMatch = ReadDayFileContent(content, entry.Records, OnGetKanum);
      bytes = content.ReleaseBytes();
      if (!sizesMatch) status = StatusCorrupt;
      if (form != TCompressor::ModeCompressedScrambled) {
        TCompressor::TBytes packed = bytes;
        compressor.PackStreamLevel(packed, TCompressor::ModeCompressedScrambled, level);
        // The file read well; a failed write (disk full, file locked) must not cost it.
        if (!ReplaceFile(path, packed).Replaced() && status == StatusRead) Report("cannot re-pack file, kept " + path);
      }
    }
    if (status == StatusEmpty || status == StatusCorrupt) {
      DeleteFile(path);
      Report(std::string(status == StatusEmpty ? "empty file " : "corrupt file data size missmatch ") +
             ", erased " + path);
    }
  } catch (const std::exception&) {
    // A stream cut short (the HZL decoder refuses to make up its end), a record running past
    // its data, a read error: the file is damaged and is fetched again.
    DeleteFile(path);
    Report("unknown file error, erased " + path);
    status = StatusFailed;
  }
  entry.Loaded = status == StatusRead;
  entry.Loading = false;
  return status;
}

void TSockLoaderThread::Report(const std::string& text) {
  {
    std::lock_guard guard(lock_);
    lastMessage_ = text;
  }
  if (OnLog) OnLog(this, ErrorKind, text);
}

}  // namespace qv
