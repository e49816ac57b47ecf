#include "recording/marks/mark_lists.h"

namespace qv {
namespace {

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
  if (const int index = IndexOfObject(Item); index >= 0) Delete(index);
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

template class TMarkList<TFav>;
template class TMarkList<TRem>;
template class TMarkList<TRec>;

}  // namespace qv
