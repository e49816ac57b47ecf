#pragma once
// What the day-file cache reads and writes of a client in cache mode (the broadcast data base):
// its borrowed records, the files it waits for and holds, the range it asked for, and the client
// operations the cache calls. The cache changes these only while it holds CacheLock.
#include "foundation/common_db.h"
#include "foundation/int_obj_list.h"
#include "foundation/tv_dat.h"
#include "foundation/tvd_socket_entry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

class TVDSocketClient : public TCommonDB {
public:
  // Records borrowed from the cache's entries; never freed by the client.
  std::vector<TTVDat*> Records;
  std::vector<TVDSocketEntry*> PendingFiles;  // files this client waits for
  std::vector<TVDSocketEntry*> LoadedFiles;   // files whose records this client holds
  TDateTime RangeStart = 0;
  TDateTime RangeEnd = 0;
  bool RequestActive = false;  // a request was made since the last clear
  bool WatchAllDays = false;   // told of every folder change, whatever its range
  std::int32_t ViewKind = 0;
  std::string Name;  // shown in the cache listing

  // Set by the cache when it registers the client.
  std::function<void(TVDSocketClient* Sender, const TIntObjList* Channels, TDateTime Start,
                     TDateTime Stop)>
      OnRequestData;
  std::function<void(TVDSocketClient* Sender, std::int32_t Kanum, std::int32_t ChannelId,
                     TDateTime Start, TDateTime Stop)>
      OnRequestChannel;
  std::function<void(TVDSocketClient* Sender)> OnCancelRequests;
  std::function<TDateTime(TVDSocketClient* Sender, bool First)> OnGetDataDay;

  virtual bool InUpdate() const = 0;
  // Sends the cleared message, so windows drop their references to the records first.
  virtual void NotifyCleared() = 0;
  virtual void BeginUpdate() = 0;
  virtual bool EndUpdate() = 0;
  virtual void AppendList(const std::vector<std::unique_ptr<TTVDat>>& List) = 0;
  virtual void Changed() = 0;
  virtual void CompleteEndTimes() = 0;
  virtual void DoSourceChanged() = 0;
  // Cache mode on and off; called by the cache's registration.
  virtual void ConnectSocket() = 0;
  virtual void DisconnectSocket() = 0;
  // The class name, shown in the cache listing.
  virtual std::string ClassName() const = 0;
};

}  // namespace qv
