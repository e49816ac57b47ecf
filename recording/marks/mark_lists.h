#pragma once
// The store's three lists of marks, keyed by the mark's Id, sorted, duplicate keys refused.
// They never free a mark; the store (remarks.h) does. Callers hold the list's lock
// (mark_locks.h).
//
// Each list also keeps its marks by broadcast, so that a grid's look-up for every broadcast of
// a week costs the same whatever the store holds: a favourite under each of its matched
// broadcast ids, a reminder under its broadcast's start and channel id, a recording under its
// broadcast's start. A mark joins that index as it is inserted; a removal, and an edit in
// place announced with CastsEdited, have it built anew at the next look-up, so it never names
// a freed mark. A look-up still checks every candidate it gets, since a mark may have been
// edited in place unannounced.
#include <atomic>
#include <cstdint>
#include <random>
#include <span>
#include <unordered_map>

#include "foundation/base/int_obj_list.h"
#include "recording/marks/cast_index.h"
#include "recording/marks/fav.h"
#include "recording/marks/rec.h"
#include "recording/marks/rem.h"

namespace qv {

template <class TMark>
class TMarkList : public TIntObjList {
public:
  TMarkList();

  // A mark without a key, or with one the list holds already, first gets a new random key in
  // 1 .. 2147483646 that the list does not hold: keys are never 0 and never shared.
  void Add(TMark* Item);
  // Deletes the item's entry; true when it was found under its key, false when it was found
  // only by identity or not at all.
  bool Remove(const TMark* Item);
  // The mark under Id when Id > 0; else the first that matches Template (see the lists below);
  // nullptr when there is none.
  TMark* Find(std::int32_t Id, const TMark* Template) const;
  TMark* GetItem(int Index) const { return static_cast<TMark*>(GetObject(Index)); }
  int IndexOfObject(const TMark* Item) const { return TIntObjList::IndexOfObject(Item); }
  // In constant time: the store asks before every mark it adds or deletes.
  bool Contains(const TMark* Item) const { return Item != nullptr && members_.contains(Item); }

  // The marks that may belong to the broadcast, in list order: the caller checks each.
  std::span<TMark* const> CandidatesOf(const TTVDat& Cast) const;
  // A mark's broadcast, or a favourite's matched broadcasts, changed in place.
  void CastsEdited() { castIndexStale_ = true; }

  void InsertItem(int Index, std::int32_t Key, void* Object) override;
  void Delete(int Index) override;
  void Clear() override;

private:
  using TIntObjList::Add;

  void IndexCasts(TMark* Item) const;
  void RebuildCastIndex() const;

  std::mt19937 random_;
  // How often each mark is in the list, kept in step with it.
  std::unordered_map<const TMark*, int> members_;
  // Under the list's lock like the list; built lazily by the look-ups.
  mutable TCastIndex<TMark> castIndex_;
  // Also set from threads that do not hold the lock.
  mutable std::atomic<bool> castIndexStale_ = false;
};

// Template match: the template itself.
using TSpezialFavList = TMarkList<TFav>;
// Template match: the same cast channel id and cast start.
using TSpezialRemList = TMarkList<TRem>;
// Template match: the same Start, RecorderId and cast channel id.
using TSpezialRecList = TMarkList<TRec>;

extern template class TMarkList<TFav>;
extern template class TMarkList<TRem>;
extern template class TMarkList<TRec>;

}  // namespace qv
