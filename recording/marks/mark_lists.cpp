#include "recording/marks/mark_lists.h"

#include <bit>

namespace qv {
namespace {

// Starts compare as numbers: both zeros share one key.
std::uint64_t StartKey(TDateTime Start) { return Start == 0 ? 0 : std::bit_cast<std::uint64_t>(Start); }

std::uint64_t CastKey(const TTVDat& Cast, const TFav*) { return static_cast<std::uint64_t>(Cast.CastId); }
// A reminder's broadcast has the same channel id too; the channels of a grid share starts.
std::uint64_t CastKey(const TTVDat& Cast, const TRem*) {
  return StartKey(Cast.Start) ^ static_cast<std::uint32_t>(Cast.ChannelId);
}
// A recording's channel is its KANUM when either side lacks a channel id.
std::uint64_t CastKey(const TTVDat& Cast, const TRec*) { return StartKey(Cast.Start); }

template <class TVisit>
void ForEachCastKey(const TFav& Fav, TVisit Visit) {
  for (int i = 0; i < Fav.MatchedCasts.GetCount(); ++i) Visit(static_cast<std::uint64_t>(Fav.MatchedCasts.GetKey(i)));
}

template <class TMark, class TVisit>
void ForEachCastKey(const TMark& Mark, TVisit Visit) {
  Visit(CastKey(*Mark.Cast, &Mark));
}

bool MatchesTemplate(const TFav& Item, const TFav& Template) {
  return &Item == &Template;
}

bool MatchesTemplate(const TRem& Item, const TRem& Template) {
  return Item.Cast->ChannelId == Template.Cast->ChannelId && Item.Cast->Start == Template.Cast->Start;
}

bool MatchesTemplate(const TRec& Item, const TRec& Template) {
  return Item.Start == Template.Start && Item.RecorderId == Template.RecorderId &&
         Item.Cast->ChannelId == Template.Cast->ChannelId;
}

}  // namespace

template <class TMark>
TMarkList<TMark>::TMarkList() : random_(std::random_device{}()) {
  Duplicates = false;
}

template <class TMark>
void TMarkList<TMark>::Add(TMark* Item) {
  if (Item->Id < 1 || IndexOf(Item->Id) >= 0) {
    std::uniform_int_distribution<std::int32_t> draw(1, 2147483646);
    do Item->Id = draw(random_);
    while (IndexOf(Item->Id) >= 0);
  }
  AddObject(Item->Id, Item);
}

template <class TMark>
bool TMarkList<TMark>::Remove(const TMark* Item) {
  if (Item->Id >= 1) {
    const int index = IndexOf(Item->Id);
    if (index >= 0 && GetObject(index) == Item) {
      Delete(index);
      return true;
    }
  }
  if (Contains(Item)) Delete(IndexOfObject(Item));
  return false;
}

template <class TMark>
TMark* TMarkList<TMark>::Find(std::int32_t Id, const TMark* Template) const {
  if (Id > 0) {
    if (const int index = IndexOf(Id); index >= 0) return GetItem(index);
  }
  if (Template == nullptr) return nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    if (MatchesTemplate(*GetItem(i), *Template)) return GetItem(i);
  }
  return nullptr;
}

template <class TMark>
std::span<TMark* const> TMarkList<TMark>::CandidatesOf(const TTVDat& Cast) const {
  // A plain read first: a grid asks for every broadcast of its week.
  if (castIndexStale_.load() && castIndexStale_.exchange(false)) RebuildCastIndex();
  // Without a mark the broadcast is not read for its key: it lies far from the last one asked.
  if (castIndex_.Empty()) return {};
  return castIndex_.Find(CastKey(Cast, static_cast<const TMark*>(nullptr)));
}

template <class TMark>
void TMarkList<TMark>::InsertItem(int Index, std::int32_t Key, void* Object) {
  TIntObjList::InsertItem(Index, Key, Object);
  if (Object == nullptr) return;
  ++members_[static_cast<const TMark*>(Object)];
  if (!castIndexStale_) IndexCasts(static_cast<TMark*>(Object));
}

template <class TMark>
void TMarkList<TMark>::Delete(int Index) {
  castIndexStale_ = true;
  if (const auto* item = static_cast<const TMark*>(GetObject(Index))) {
    const auto member = members_.find(item);
    if (--member->second == 0) members_.erase(member);
  }
  TIntObjList::Delete(Index);
}

template <class TMark>
void TMarkList<TMark>::Clear() {
  castIndexStale_ = true;
  members_.clear();
  TIntObjList::Clear();
}

// A key's marks keep list order, which is the order of the Ids.
template <class TMark>
void TMarkList<TMark>::IndexCasts(TMark* Item) const {
  ForEachCastKey(*Item, [this, Item](std::uint64_t Key) { castIndex_.Add(Key, Item); });
}

template <class TMark>
void TMarkList<TMark>::RebuildCastIndex() const {
  castIndex_.Clear();
  for (int i = 0; i < GetCount(); ++i) {
    if (TMark* item = GetItem(i)) IndexCasts(item);
  }
}

template class TMarkList<TFav>;
template class TMarkList<TRem>;
template class TMarkList<TRec>;

}  // namespace qv
