#include "foundation/listings/sock_loader_thread.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/codecs/compressor.h"
#include "foundation/files/path_utils.h"
#include "platform/core/replace_file.h"

namespace qv {
namespace {

constexpr int IdlePollMs = 15;
constexpr std::uint8_t ErrorKind = 1;

TCompressor::TBytes ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  TCompressor::TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return bytes;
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
  if (!Entry || Entry->Loading || Entry->Loaded) return;
  {
    std::lock_guard guard(lock_);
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
  bool hadWork = false;
  while (!Terminated()) {
    std::string folder;
    if (TVDSocketEntry* entry = TakeNext(folder)) {
      hadWork = true;
      ReadFile(*entry, AddTrailingBackslash(folder) + entry->FileName);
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
  return ReadFile(Entry, AddTrailingBackslash(GetDataFolder()) + Entry.FileName);
}

int TSockLoaderThread::ReadFile(TVDSocketEntry& entry, const std::string& path) {
  entry.Loading = true;
  entry.Unload();
  int status = StatusRead;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    status = StatusMissing;
  } else {
    try {
      TCompressor::TBytes bytes = ReadWholeFile(path);
      if (bytes.empty()) {
        status = StatusEmpty;
      } else {
        TCompressor compressor;
        std::uint8_t level = 0;
        const std::uint8_t form = compressor.UnpackStreamLevel(bytes, level);
        TMemoryStream content(std::move(bytes));
        if (!ReadDayFileContent(content, entry.Records, OnGetKanum)) status = StatusCorrupt;
        if (form != TCompressor::ModeCompressedScrambled) {
          TCompressor::TBytes packed = content.Bytes();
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
      DeleteFile(path);
      Report("unknown file error, erased " + path);
      status = StatusFailed;
    }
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
