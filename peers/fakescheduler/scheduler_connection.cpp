/*
 * Polls the task file on a thread of its own and fires an event to connected clients when the
 * file's stamp has changed. The thread starts with the object and is stopped and joined by its
 * destructor. The lock guards the stop flag and is not held while an event is fired.
 */
#include "peers/fakescheduler/scheduler_connection.h"

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include "peers/fakescheduler/task_store.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/events.h"
#include "platform/com/server_module.h"
#include "tvcard/recorder/scheduler_interfaces.h"

namespace qv {
namespace {

// Changes that fall within one interval are reported as a single event.
constexpr auto WatchInterval = std::chrono::milliseconds(50);

// What tells one version of the file from the next: every change replaces it by a new file.
using TFileStamp = std::tuple<bool, ino_t, std::int64_t, off_t>;

TFileStamp StampOf(const std::string& path) {
  struct stat status {};
  // A missing file has a stamp of its own, so creating or deleting the file counts as a change.
  if (::stat(path.c_str(), &status) != 0) return {false, 0, 0, 0};
  return {true, status.st_ino,
          std::int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec,
          status.st_size};
}

class TSchedulerConnection final
    : public TComObject<TDualImpl<ISchedulerConnection>, IConnectionPointContainer> {
public:
  TSchedulerConnection() : path_(SchedulerTaskFile()), watcher_([this] { Watch(); }) {}
  ~TSchedulerConnection() override {
    {
      // Set under the lock, so the watcher cannot miss it between testing the flag and going to
      // sleep.
      std::lock_guard guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    watcher_.join();
  }

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (points) *points = nullptr;
    return E_NOTIMPL;
  }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    return FindConnectionPointIn({&events_}, riid, point);
  }

protected:
  const TDispatchTable<ISchedulerConnection>& DispatchTable() const override {
    static const TDispatchTable<ISchedulerConnection> table{};
    return table;
  }

private:
  void Watch() {
    TFileStamp seen = StampOf(path_);
    std::unique_lock guard(lock_);
    while (!wake_.wait_for(guard, WatchInterval, [this] { return stopping_; })) {
      const TFileStamp now = StampOf(path_);
      if (now == seen) continue;
      // Stored before firing, so a change made during the event is noticed on the next pass.
      seen = now;
      // Handlers may take long; holding the lock would keep the destructor from setting the flag.
      guard.unlock();
      events_.Fire(DISPID_RecordingsChanged, {});
      guard.lock();
    }
  }

  const std::string path_;
  TConnectionPoint events_{Identity(), this, DIID_ISchedulerEvents};
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread watcher_;  // last: it starts once the rest is made
};

}  // namespace

HRESULT CreateSchedulerConnection(REFIID riid, void** object) {
  return CreateServerObject<TSchedulerConnection>(riid, object);
}

}  // namespace qv
