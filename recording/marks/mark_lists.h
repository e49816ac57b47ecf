#pragma once
// The store's three lists of marks, keyed by the mark's Id, sorted, duplicate keys refused.
// They never free a mark; the store (remarks.h) does. Callers hold the list's lock
// (mark_locks.h).
#include <cstdint>
#include <random>

#include "foundation/base/int_obj_list.h"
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
  bool Contains(const TMark* Item) const { return Item != nullptr && IndexOfObject(Item) >= 0; }

private:
  using TIntObjList::Add;

  std::mt19937 random_;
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
