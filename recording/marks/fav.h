#pragma once
// TFav: a favourite, a standing search that plans reminders and recordings for every matching
// broadcast. It lists its planned reminders and recordings without owning them: the user marks
// store (remarks.h) owns every mark and keys the favourites by Id.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/int_obj_list.h"
#include "foundation/listings/remark_queries.h"
#include "foundation/listings/tv_dat.h"

namespace qv {

class TRec;
class TRem;

class TFav : public TCastMark {
public:
  // The stored item tag is given with each field (remarks.dat, mark_streams.h).
  std::int32_t Id = 0;                   // 14; the store's key, drawn when first added
  std::string Name;                      // 17; empty on reading: SearchText
  std::string SearchText;                // 1; a title or a search expression
  std::uint8_t SearchDescriptions = 0;   // 2; match the expression against the descriptions too
  std::uint8_t ExactTitle = 1;           // 3; the title must equal SearchText
  std::uint8_t Remind = 1;               // 4; plan reminders
  std::uint8_t Record = 0;               // 5; plan recordings
  std::uint8_t UseTimeWindow = 0;        // 6
  TDateTime WindowFrom = 0.0;            // 7; time of day
  TDateTime WindowTo = 1.0;              // 8; From >= To runs over midnight
  // 16 (older files: 11, one id each); channel ids; none = every channel.
  std::unique_ptr<TIntObjList> Channels;
  std::vector<TRem*> Reminders;          // 9, one item each; not owned
  std::vector<TRec*> Recordings;         // 10, one item each; not owned
  TInt64ObjList MatchedCasts;            // 15; TTVDat::CastId of the matched broadcasts
  TDateTime LastPlanned = 0;             // 13; a reminder or recording was last added
  TDateTime Modified = 0;                // 12; last confirmed in its dialog or imported
  std::vector<std::int32_t> ScannedDays; // not stored; whole day numbers the planner has scanned
  std::uint8_t SpareFlag = 0;            // not stored
  std::int32_t Spare = -1;               // not stored

  // The FileRef values of items 9 and 10 as read from remarks.dat, until the store has
  // relinked them to its reminders and recordings; empty otherwise.
  std::vector<std::uint32_t> ReminderRefs;
  std::vector<std::uint32_t> RecordingRefs;

  TFav() = default;
  TFav(const TFav&) = delete;
  TFav& operator=(const TFav&) = delete;

  // Every field but Id (and the file references): the reminder and recording lists name the
  // same marks as the source's, Channels becomes a deep copy or none.
  void Assign(const TFav& Source);

  void AddScannedDay(TDateTime Date);
  void RemoveScannedDay(TDateTime Date);
  bool IsDayScanned(TDateTime Date) const;
  void ClearScannedDays() { ScannedDays.clear(); }
};

}  // namespace qv
