#pragma once
// The broadcast data base of one view: its list of broadcasts with the look-ups by channel and
// time, marks, sorts and the text search that the views need, and the messages that keep the
// views' windows up to date (WM_QV_TVDCHANGED posted, WM_QV_TVDCLEARED and WM_QV_TVDMARKED sent).
//
// Local mode: the data base owns its records. Cache mode: it is a client of the day-file cache,
// which connects it (ConnectSocket), sets the four request events, fills Records, PendingFiles
// and LoadedFiles with records and entries that stay the cache's, and calls BeginUpdate,
// AppendList, Changed, CompleteEndTimes, EndUpdate and DoSourceChanged; the data base asks the
// cache through RequestData, RequestChannelData, CancelRequests and GetFirstDataDay /
// GetLastDataDay. A data base belongs to the thread of its owner.
//
// The delay timer of an update runs on ticks: the owner calls Tick from its heartbeat or timer.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/listings/ch_setup.h"
#include "foundation/base/common_db.h"
#include "foundation/base/int_obj_list.h"
#include "foundation/listings/search_matrix.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/listings/tvd_socket_entry.h"

namespace qv {

class TVD : public TCommonDB {
public:
  using TNotifyEvent = std::function<void(TVD* Sender)>;
  using TRequestDataEvent =
      std::function<void(TVD* Sender, const TIntObjList* Channels, TDateTime Start, TDateTime Stop)>;
  using TRequestChannelEvent = std::function<void(TVD* Sender, std::int32_t Kanum, std::int32_t ChannelId,
                                                  TDateTime Start, TDateTime Stop)>;
  using TGetDataDayEvent = std::function<TDateTime(TVD* Sender, bool First)>;

  static constexpr std::uint8_t MarkSet = 0, MarkClear = 1, MarkToggle = 2;

  TVD() = default;
  // Local mode frees its records; cache mode leaves them to the cache (the owner unregisters
  // a client from the cache first).
  ~TVD() override;

  TNotifyEvent OnEndUpdate;
  TNotifyEvent OnBeginUpdate;
  TNotifyEvent OnDelayed;        // once, when an update lasts DelayInterval milliseconds
  TNotifyEvent OnSourceChanged;  // the cache found new or renewed files in this client's range

  // The broadcasts: owned in local mode, the cache's in cache mode.
  std::vector<TTVDat*> Records;
  bool Modified = false;  // records were added or filtered out
  bool InUpdate = false;
  bool InSort = false;
  bool ChangePending = false;
  std::uint16_t DelayInterval = 0;  // milliseconds; 0 never fires
  TDateTime RangeStart = 0, RangeEnd = 0;  // the range last asked of the cache
  std::int32_t ViewKind = 0;               // wParam of WM_QV_TVDCHANGED: 1 main window, 2 reminder planner
  TTVDat* LastMarked = nullptr;            // the record whose mark changed last

  // Cache mode.
  bool SocketConnected = false;
  TRequestDataEvent OnRequestData;
  TRequestChannelEvent OnRequestChannel;
  TNotifyEvent OnCancelRequests;
  TGetDataDayEvent OnGetDataDay;
  // Files this client waits for, in the order the loader hands them back: the first goes first.
  std::deque<TVDSocketEntry*> PendingFiles;
  std::vector<TVDSocketEntry*> LoadedFiles;   // files whose records this client holds
  bool RequestActive = false;                 // a request was made since the last clear
  bool WatchAllDays = false;                  // told of every folder change of the cache

  // Mode changes, by the cache's registration and unregistration; both send the cleared message.
  void ConnectSocket();
  void DisconnectSocket();

  // Asking the cache; each does nothing without its event.
  void RequestData(const TIntObjList* Channels, TDateTime Start, TDateTime Stop);
  // By channel id, or by KANUM id when ChannelId is below 1.
  void RequestChannelData(std::int32_t Kanum, std::int32_t ChannelId, TDateTime Start, TDateTime Stop);
  void CancelRequests();
  TDateTime GetFirstDataDay();  // 0 without the event
  TDateTime GetLastDataDay();
  void DoSourceChanged();

  // Content. Clear sends the cleared message before it frees or drops the records.
  void Clear();
  // Local mode: takes ownership of Dat (none adds nothing). Cache mode raises std::logic_error
  // "you cannot insert data into sock connected DB!".
  void Add(std::unique_ptr<TTVDat> Dat);
  // Cache mode: appends the cache's records of one entry; they stay the entry's. A local data
  // base, which would free them, refuses with false.
  bool AppendList(const std::vector<std::unique_ptr<TTVDat>>& List);
  // Clear, then from a cache client the same channels (every group of Channels) and range
  // through this data base's own request, else copies of Source's records. DelayInterval too.
  void CopyFrom(const TVD& Source, TChSetup& Channels);
  int GetCount() const { return static_cast<int>(Records.size()); }

  // Notifications.
  void NotifyCleared();
  // Posts WM_QV_TVDCHANGED, or during an update or sort notes it for EndUpdate.
  void Changed();
  void BeginUpdate();
  // Ends the update (updates do not nest); true when a pending change was posted.
  bool EndUpdate();
  // Fires OnDelayed when the delay timer of the running update is due.
  void Tick();
  // The delay timer exists from BeginUpdate (with OnDelayed) until EndUpdate.
  bool HasDelayTimer() const { return delayTimer_.has_value(); }

  // Look-ups: linear scans; none, 0 or false on an empty list.
  TTVDat* FindByStart(std::int32_t ChannelId, TDateTime Start) const;
  // The channel's day counts as held from this many broadcasts starting on it.
  static constexpr int DayDataMinimum = 3;
  bool HasDayData(std::int32_t ChannelId, TDateTime Day) const;
  // Start <= Time < end; Id of 10000 or more is a KANUM id, else a channel id.
  TTVDat* FindRunningAt(std::int32_t Id, TDateTime Time) const;
  // Among records whose KANUM or channel id is Id.
  TTVDat* FindNextAfter(std::int32_t Id, TDateTime Time) const;
  TTVDat* FindPreviousBefore(std::int32_t Id, TDateTime Time) const;
  // Running at the middle of the two times; by KANUM id when Kanum >= 1 and ChannelId is 0,
  // else by channel id when it is 1 or more.
  TTVDat* FindRunningAtMidpoint(std::int32_t ChannelId, std::int32_t Kanum, TDateTime TimeA, TDateTime TimeB) const;
  TDateTime GetFirstStart() const;
  TDateTime GetLastStart() const;
  // Hours x 60 + minutes of Stop - Start, a missing Stop counting as Start + 30 minutes. The
  // record is shared by every view, so it is left as it is.
  static int GetDurationMinutes(const TTVDat& Dat);

  // Mode 0 sets, 1 clears, 2 toggles the mark; true when it changed (then WM_QV_TVDMARKED is
  // sent with the record).
  bool SetMarked(TTVDat* Dat, std::uint8_t Mode);

  // Sorts send the cleared message first and post a change after.
  void SortByStart();
  void SortByChannelAndStart();
  // Sorted by channel and start, a missing Stop or StopUtc becomes the next broadcast's of the
  // same channel; the last of each channel keeps what it has.
  void CompleteEndTimes();

  TSearchMatrix* GetSearchMatrix();  // created on first use
  bool HasSearchMatrix() const { return searchMatrix_ != nullptr; }
  void FreeSearchMatrix();
  // Keeps the records that match the search matrix; nothing without one. Posts no change.
  void ApplySearchMatrix();

private:
  void FreeOwnRecords();
  void PrefetchAhead(int i) const;
  template <typename KeyOf>
  void SortRecords(KeyOf keyOf);

  std::unique_ptr<TSearchMatrix> searchMatrix_;
  // Local records a search filtered out: windows may still point at them until the next clear.
  std::vector<std::unique_ptr<TTVDat>> filteredOut_;
  struct TDelayTimer {
    std::uint64_t due;  // tick count
    bool running;       // stopped by its first tick; an interval of 0 never ticks
  };
  std::optional<TDelayTimer> delayTimer_;
};

}  // namespace qv
