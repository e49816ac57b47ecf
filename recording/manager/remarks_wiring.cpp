/*
 * Joins the recorder manager and the marks store by setting handlers on both. Requests and results
 * from recorders reach the store directly, while the store's own changes go through the manager's
 * queue. The handlers and pointers refer to the two objects without owning them, so none may be
 * used after its target is gone.
 */
#include "recording/manager/remarks_wiring.h"

#include "recording/manager/recorders.h"
#include "recording/marks/remarks.h"

namespace qv {

void ConnectRecordersToRemarks(TRecorders& Recorders, TRemarks& Remarks) {
  Recorders.Remarks = &Remarks;
  Recorders.TaskThread().Recordings = &Remarks.Recordings;
  Recorders.OnDeleteRequested = [&Remarks](TRec& rec, std::int32_t id, bool flag) {
    return Remarks.DeleteRecord(rec, id, flag);
  };
  Recorders.OnAddRecord = [&Remarks](TRec& rec, std::int32_t prev, bool force, std::int32_t favorite) {
    // The manager expects a code, so a null recording becomes RecordBlockedCode and success 0.
    return Remarks.AddRecord(rec, prev, force, favorite) != nullptr ? 0 : TRemarks::RecordBlockedCode;
  };
  Recorders.OnDeleteResult = [&Remarks](TRec& rec, std::int32_t, std::int32_t) { Remarks.RemoveRecord(&rec); };
  Recorders.OnAddResult = [&Remarks](TRec& rec, std::int32_t, std::int32_t extra, std::int32_t) {
    Remarks.StoreRecordFromRecorder(rec, extra);
  };
  Recorders.OnFindRecord = [&Remarks](const TSIFI& item) { return Remarks.FindRecordOfItem(item); };
  Recorders.OnFindOriginal = [&Remarks](const TRec& copy) {
    // A copy with ID 0 has no original to look for.
    return copy.Id > 0 ? Remarks.Recordings.Find(copy.Id, nullptr) : nullptr;
  };
  Remarks.OnRecordAdded = [&Recorders](TRec& rec, std::int32_t prev, bool force, std::int32_t favorite) {
    Recorders.QueueAddRecord(rec, prev, force, favorite);
  };
  Remarks.OnDeleteRecord = [&Recorders](TRec& rec, std::int32_t leftOut, bool withMirrors) {
    Recorders.QueueDeleteRecord(rec, leftOut, withMirrors);
  };
}

}  // namespace qv
