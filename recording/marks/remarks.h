#pragma once
// TRemarks (GlobalRemarks): the store of the user's marks. Every favourite, reminder and planned
// recording lives in its three lists and nowhere else; it owns them and frees them. Windows ask
// it which broadcasts are marked (TRemarkQueries and the other look-ups) and change marks
// through it; the reminder planner's thread uses the "Local" forms, which take no locks, while
// it holds the locks itself (mark_locks.h).
//
// Public operations run on the main thread; the recorder task thread calls the ones its sync
// pass and results need (StoreRecordFromRecorder, RemoveRecord, AddRecord, the look-ups), so
// every public operation is safe from another thread too. Each takes the locks of the lists it touches (in
// the order reminders, recordings, favourites), sets ExternalOp while it runs, so that the
// planner yields, and refuses while the store is busy loading or saving. Their changes go to
// the external change set, those of the Local forms to the local one.
//
// Changes reach windows as WM_QV_FAVORITESCHANGED, WM_QV_REMINDERSCHANGED and
// WM_QV_RECORDINGSCHANGED (wParam a mask: 2 added, 4 deleted, 8 changed, 16 a favourite's links;
// lParam -1), coalesced: the owner calls TimerTick every TimerIntervalMs, which notifies once
// at least 100 ms (or an operation's own delay) have passed since the last change, or 3 s since
// the first change of a burst, and never while the store is locked. The planner hears of the
// external changes only, through OnChanged. Ten seconds after the last change the store saves
// itself. Times come from the platform clock (platform/core/clock.h), which tests replace.
//
// remarks.dat is a container (mode 2) around a version byte (0) and blocks: tag (1 byte),
// length (int32), payload. Tag 1 is a favourite, 2 a reminder, 3 a recording (mark_streams.h),
// 4 one byte of AlarmEnabled, written last. A file that unpacks only in part fails to load as a
// whole and leaves the store empty, so that the caller falls back to remarks.bak.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/base/common_db.h"
#include "foundation/listings/genres.h"
#include "foundation/listings/remark_queries.h"
#include "recording/marks/mark_lists.h"
#include "recording/marks/sifi.h"

namespace qv {

class TRemarks : public TCommonDB, public TRemarkQueries {
public:
  // Change bits.
  static constexpr int cbFavoriteAdded = 1;
  static constexpr int cbReminderAdded = 2;
  static constexpr int cbRecordingAdded = 3;
  static constexpr int cbFavoriteDeleted = 4;
  static constexpr int cbReminderDeleted = 5;
  static constexpr int cbRecordingRemoved = 6;
  static constexpr int cbReminderChanged = 7;
  static constexpr int cbRecordingChanged = 8;
  static constexpr int cbFavoriteChanged = 9;
  static constexpr int cbFavoriteLinks = 10;

  static constexpr int TimerIntervalMs = 200;
  static constexpr std::uint64_t NoDeadline = ~std::uint64_t{0};
  static constexpr TDateTime NoAutoSave = 4294967295.0;
  // DeleteRecord's answer while the store is busy: "record not found or blocked".
  static constexpr std::int32_t RecordBlockedCode = 281005040;

  using TChangedEvent = std::function<void(std::uint16_t ChangeSet)>;
  using TRecordAddedEvent = std::function<void(TRec& Rec, std::int32_t PrevRecorderId, bool Force, std::int32_t FavoriteId)>;
  using TDeleteRecordEvent = std::function<void(TRec& Rec, std::int32_t RecorderArg, bool Flag)>;
  using TGetKanumEvent = std::function<std::int32_t(std::int32_t ChannelId)>;

  TRemarks() = default;
  // Frees every mark.
  ~TRemarks() override;

  TSpezialFavList Favorites;
  TSpezialRemList Reminders;
  TSpezialRecList Recordings;

  // The user folder's remarks.dat and remarks.bak, set by the start sequence.
  std::string FileName;
  std::string BackupFileName;
  // The last load or save failure; empty after a success.
  std::string LastError;

  // The planner's RemarksChanged; told of the external change set only. (Not the base's
  // OnChanged, which the store never fires.)
  TChangedEvent OnChanged;
  // The recorder manager queues the transfer of an added recording, or its deletion.
  TRecordAddedEvent OnRecordAdded;
  TDeleteRecordEvent OnDeleteRecord;
  // The channel set-up's KANUM of a channel id, for recordings added without one.
  TGetKanumEvent OnGetKanum;

  // --- state

  // Nothing while busy; frees every mark and empties LastError.
  void Clear();
  // LockCount 0..255; while locked, change messages wait (mark commands refuse then).
  void Lock();
  void Unlock();
  bool IsLocked() const { return lockCount_ > 0; }
  int LockCount() const { return lockCount_; }
  // BusyCount 0..255; while busy every public operation refuses.
  void BeginBusy();
  void EndBusy();
  bool IsBusy() const { return busyCount_ > 0; }
  int BusyCount() const { return busyCount_; }
  // Set while a public operation runs; the planner's thread reads it to give way.
  bool ExternalOp() const { return externalOps_ > 0; }
  // A change was made since the store was created.
  bool IsChanged() const { return changed_; }
  // A load was attempted (also of a missing file), unless remarks.dat exists but could not be
  // read: the store then holds none of its marks and saves only once changed.
  bool IsLoaded() const { return loaded_; }

  bool AlarmEnabled() const { return alarmEnabled_; }
  // When different: stores it, counts as a change and posts WM_QV_ALARMSTATE (On, -1).
  void SetAlarmEnabled(bool On);
  void SetFileName(const std::string& Name);

  // --- changes (the store owns a mark it is handed from a true result on)

  bool AddFavorite(TFav* Fav);
  // With a favourite the reminder joins its Reminders too.
  bool AddReminder(TFav* Fav, TRem* Rem);
  // Stores a copy of Rec (KANUM filled when 0) and gives Rec the copy's Id; the favourite with
  // FavoriteId lists the copy. Unless the recorder stays the same without Force, OnRecordAdded
  // hands Rec to the recorder manager; otherwise both count as in step. The copy, or nullptr
  // while busy.
  TRec* AddRecord(TRec& Rec, std::int32_t PrevRecorderId, bool Force, std::int32_t FavoriteId);
  // A recorder's report of a recording: a copy is stored when no recording has Rec's Id (and
  // Rec gets the copy's Id), else the stored one counts as in step; the favourite with
  // FavoriteId lists it.
  void StoreRecordFromRecorder(TRec& Rec, std::int32_t FavoriteId);
  bool DeleteFavorite(TFav* Fav, bool WithReminders, std::int32_t RecorderArg, bool WithRecordings);
  // Deletes the favourite's reminders; true when it had one.
  bool DeleteRemindersOfFavorite(TFav* Fav);
  // Asks OnDeleteRecord to delete each of its recordings still stored; always false.
  bool DeleteRecordingsOfFavorite(TFav* Fav, std::int32_t RecorderArg);
  // Deletes and frees the stored reminder with Rem's Id, else the one of Rem's channel and
  // start (Rem itself when it is the stored one).
  bool DeleteReminder(const TRem* Rem);
  // Only asks OnDeleteRecord: the recording leaves the store when the recorder manager calls
  // RemoveRecord. 0, or RecordBlockedCode while busy.
  std::int32_t DeleteRecord(TRec& Rec, std::int32_t RecorderArg, bool Flag);
  // Removes and frees the stored recording with Rec's Id, else the one of Rec's start,
  // recorder and channel; true when there was one.
  bool RemoveRecord(const TRec* Rec);
  // Announce an edit made in place.
  void FavoriteChanged();
  void ReminderChanged();
  void RecordingChanged();

  // --- look-ups (nullptr or empty while busy)

  TFav* FindFavoriteOfCast(const TTVDat& Cast) override;
  std::vector<TFav*> FindFavoritesOfCast(const TTVDat& Cast);
  // SearchText equal to Text after both are upper-cased with UpperCaseAccented.
  TFav* FindFavoriteByText(const std::string& Text);
  // The first favourite that lists the mark.
  TFav* FindFavoriteOfMark(const TRem* Rem);
  TFav* FindFavoriteOfMark(const TRec* Rec);
  TRem* FindReminderOfCast(const TTVDat& Cast) override;
  TRec* FindRecordOfCast(const TTVDat& Cast) override;
  void FindMarksOfCasts(std::span<const TTVDat* const> Casts, std::span<TCastMarks> Marks) override;
  // The same for one recorder (0 = any).
  TRec* FindRecordOfCastOn(const TTVDat& Cast, std::int32_t RecorderId);
  // Same channel id, start and title on the recorder (0 = any).
  std::vector<TRec*> FindRecordsOfCast(const TTVDat& Cast, std::int32_t RecorderId);
  // The first recording for which RecordMatchesItem holds.
  TRec* FindRecordOfItem(const TSIFI& Item);
  // The same recorder and, when both have a broadcast, its KANUM and a start less than 3 s
  // apart; when neither has, Start less than 3 s apart and the same FromRecorderItem.
  TRec* FindSimilarRecord(const TRec& Rec);
  // Whether the favourite's search takes the broadcast (channel restriction, exact title or
  // search expression); the time window is the planner's.
  static bool MatchFavorite(const TTVDat& Cast, const TFav& Fav);
  // TGenres::CountGenreUse with the genre of every reminder's broadcast.
  void CountReminderGenres(TGenres& Genres);

  // --- file

  bool Load() { return LoadFromFile(FileName); }
  bool LoadBackup() { return LoadFromFile(BackupFileName); }
  bool LoadFromFile(const std::string& Name);
  // remarks.bak takes the place of remarks.dat, which is kept aside as remarks.dat.damaged;
  // nothing without a backup. False only when that fails.
  bool RestoreBackup();
  // Refuses a store that was neither loaded nor changed.
  bool Save();
  // Drops every favourite's links to marks the store does not hold, and duplicate links;
  // true when nothing was dropped.
  bool ValidateLinks();

  // --- timer and change sets

  void TimerTick();
  // Bits above 15 are ignored; MarkChanged goes to the external set while ExternalOp is set.
  void MarkChanged(int Bit, int DelayMs);
  void MarkChangedLocal(int Bit, int DelayMs);

  // --- the planner's forms: no locks taken, changes to the local set

  bool AddReminderLocal(TFav* Fav, TRem* Rem);
  TRec* AddRecordLocal(TRec& Rec, std::int32_t PrevRecorderId, bool Force, std::int32_t FavoriteId);
  bool DeleteRemindersOfFavoriteLocal(TFav* Fav);
  bool DeleteRecordingsOfFavoriteLocal(TFav* Fav, std::int32_t RecorderArg);
  bool DeleteReminderLocal(const TRem* Rem);
  std::int32_t DeleteRecordLocal(TRec& Rec, std::int32_t RecorderArg, bool Flag);
  TFav* FindFavoriteOfCastLocal(const TTVDat& Cast) const;
  TRem* FindReminderOfCastLocal(const TTVDat& Cast) const;
  TRec* FindRecordOfCastOnLocal(const TTVDat& Cast, std::int32_t RecorderId) const;

private:
  class TPublicOp;
  // Which change set an operation's changes go to.
  enum class TChangeTarget { External, Local };

  void Mark(TChangeTarget Target, int Bit, int DelayMs);
  void NotifyChanges(std::uint16_t Local, std::uint16_t External);
  void FreeAll();

  bool AddReminderTo(TFav* Fav, TRem* Rem, TChangeTarget Target);
  TRec* AddRecordTo(TRec& Rec, std::int32_t PrevRecorderId, bool Force, std::int32_t FavoriteId, TChangeTarget Target);
  bool DeleteRemindersOf(TFav* Fav, TChangeTarget Target);
  void DeleteRecordingsOf(TFav* Fav, std::int32_t RecorderArg);
  bool DeleteStoredReminder(const TRem* Rem, TChangeTarget Target);
  // Lists the recording in the favourite's Recordings when missing (bit 10).
  void LinkRecordingToFavorite(TRec* Rec, std::int32_t FavoriteId, TChangeTarget Target);

  std::vector<std::uint8_t> ComposeContent();
  void ReadContent(const std::vector<std::uint8_t>& Content);
  void RelinkFavorites();

  // Changed on the main thread only; the recorder task thread reads them.
  std::atomic<int> lockCount_ = 0;
  std::atomic<int> busyCount_ = 0;
  std::atomic<bool> changed_ = false;
  bool loaded_ = false;
  // remarks.dat exists but could not be read.
  bool fileUnreadable_ = false;
  // remarks.dat could not be taken: the next save first moves it to remarks.dat.damaged.
  bool keepAside_ = false;
  bool alarmEnabled_ = true;
  // Public operations under way, on any thread.
  std::atomic<int> externalOps_ = 0;

  // The change sets and deadlines, shared with the planner's thread.
  std::mutex changeLock_;
  std::uint16_t changeSetLocal_ = 0;
  std::uint16_t changeSetExternal_ = 0;
  std::uint64_t firstChangeDeadline_ = NoDeadline;  // tick count in milliseconds
  std::uint64_t notifyDeadline_ = NoDeadline;
  TDateTime autoSaveTime_ = NoAutoSave;
};

// The start step "loading remarks": loads remarks.dat, else falls back to remarks.bak and
// restores it, logging each step.
void LoadRemarksAtStart(TRemarks& Remarks);

}  // namespace qv
