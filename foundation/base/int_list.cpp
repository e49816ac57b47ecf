/*
 * Stores the items in a vector whose size is the capacity, while count_ tells how many of them are
 * live. Add grows the vector through Grow and SetCapacity when the two meet. Assign builds its set
 * operations in ApplyOp from linear searches, so their cost rises with the product of both
 * lengths. SetText parses into a second list before it touches this one.
 */
#include "foundation/base/int_list.h"

#include "foundation/base/list_quick_sort.h"
#include "foundation/base/str_to_int.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace qv {

void RaiseIntListError(const char* text) { throw std::runtime_error(text); }

// From an empty list the capacities run 4, 8, 12, 28, 44, 60, 76, 95.
int GrownIntListCapacity(int capacity) {
  if (capacity > 64) return capacity + capacity / 4;
  if (capacity > 8) return capacity + 16;
  return capacity + 4;
}

int TIntList::Add(std::int32_t Value) {
  if (count_ == GetCapacity()) Grow();
  items_[static_cast<std::size_t>(count_)] = Value;
  return count_++;
}

int TIntList::AddNew(std::int32_t Value) { return IndexOf(Value) >= 0 ? -1 : Add(Value); }

std::int32_t TIntList::Get(int Index) const {
  if (Index < 0 || Index >= count_) return 0;
  return items_[static_cast<std::size_t>(Index)];
}

int TIntList::IndexOf(std::int32_t Value) const {
  for (int i = 0; i < count_; ++i)
    if (items_[static_cast<std::size_t>(i)] == Value) return i;
  return -1;
}

// Among equal items the index need not be the first: in 5 5 5 the first probe returns 1.
int TIntList::FindSorted(std::int32_t Value) const {
  int low = 0;
  int high = count_ - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const std::int32_t item = items_[static_cast<std::size_t>(middle)];
    if (item == Value) return middle;
    if (item < Value)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

void TIntList::Delete(int Index) {
  if (Index < 0 || Index >= count_) return;
  const auto first = items_.begin() + Index;
  // Moves the later items down by one; the capacity stays, and the old last value remains behind
  // the count.
  std::move(first + 1, items_.begin() + count_, first);
  --count_;
}

void TIntList::SetCount(int NewCount) {
  if (NewCount < 0 || NewCount >= MaxIntListSize) RaiseIntListError(IntListOverflowText);
  if (NewCount > GetCapacity()) SetCapacity(NewCount);
  // Items behind the old count may hold values of deleted items.
  for (int i = count_; i < NewCount; ++i) items_[static_cast<std::size_t>(i)] = 0;
  count_ = NewCount;
}

void TIntList::SetCapacity(int NewCapacity) {
  // A capacity below the count would cut off live items, so it is refused.
  if (NewCapacity < count_ || NewCapacity >= MaxIntListSize) RaiseIntListError(IntListOverflowText);
  items_.resize(static_cast<std::size_t>(NewCapacity));
  items_.shrink_to_fit();
}

void TIntList::Clear() {
  // The count goes first, since SetCapacity refuses a capacity below it.
  count_ = 0;
  SetCapacity(0);
}

void TIntList::Grow() { SetCapacity(GrownIntListCapacity(GetCapacity())); }

void TIntList::Sort() {
  if (count_ < 2) return;
  auto compare = [this](int i, int j) {
    const std::int32_t a = items_[static_cast<std::size_t>(i)];
    const std::int32_t b = items_[static_cast<std::size_t>(j)];
    // Compared rather than subtracted, as a difference of two 32-bit values can overflow.
    return a < b ? -1 : (a > b ? 1 : 0);
  };
  auto exchange = [this](int i, int j) {
    std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
  };
  ListQuickSort(0, count_ - 1, compare, exchange);
}

void TIntList::Assign(const TIntList& ListA, int Op, const TIntList* ListB) {
  if (&ListA == this || ListB == this) {
    // Clearing this list must not empty an operand, so work from copies.
    const TIntList a = ListA;
    std::optional<TIntList> b;
    if (ListB != nullptr) b = *ListB;
    Assign(a, Op, b ? &*b : nullptr);
    return;
  }
  if (ListB != nullptr) {
    // With 1 2 3 in ListA and 2 3 4 in ListB, iloAnd leaves 2 3, iloOr 1 2 3 4, iloXor 1 4,
    // iloSourceUnique 1 and iloDestinationUnique 4.
    ApplyOp(iloCopy, ListA);
    ApplyOp(Op, *ListB);
  } else {
    ApplyOp(Op, ListA);
  }
}

void TIntList::ApplyOp(int Op, const TIntList& Source) {
  switch (Op) {
    case iloCopy:
      Clear();
      // The copy takes over the source's capacity too, so the loop below never has to grow.
      SetCapacity(Source.GetCapacity());
      for (int i = 0; i < Source.GetCount(); ++i) Add(Source.Get(i));
      break;
    case iloAnd:
      DeleteWhere(false, Source);
      break;
    case iloOr:
      // Each added value is found by the next search, so a value repeated in the source is added
      // once.
      for (int i = 0; i < Source.GetCount(); ++i)
        if (IndexOf(Source.Get(i)) < 0) Add(Source.Get(i));
      break;
    case iloXor: {
      // Collected before the deletion, after which the common values would seem to be missing here
      // as well.
      TIntList onlyInSource;
      for (int i = 0; i < Source.GetCount(); ++i)
        if (IndexOf(Source.Get(i)) < 0) onlyInSource.Add(Source.Get(i));
      DeleteWhere(true, Source);
      for (int i = 0; i < onlyInSource.GetCount(); ++i) Add(onlyInSource.Get(i));
      break;
    }
    case iloSourceUnique:
      DeleteWhere(true, Source);
      break;
    case iloDestinationUnique: {
      TIntList onlyInSource;
      // Walks backwards, so the result is in reverse order: a source ending in 4 5 gives 5 4 when
      // both are new.
      for (int i = Source.GetCount() - 1; i >= 0; --i)
        if (IndexOf(Source.Get(i)) < 0) onlyInSource.Add(Source.Get(i));
      ApplyOp(iloCopy, onlyInSource);
      break;
    }
    default:
      break;
  }
}

void TIntList::DeleteWhere(bool inSource, const TIntList& Source) {
  // From the end, so that a deletion shifts only items already checked.
  for (int i = count_ - 1; i >= 0; --i)
    if ((Source.IndexOf(items_[static_cast<std::size_t>(i)]) >= 0) == inSource) Delete(i);
}

void TIntList::SetText(const std::string& Text) {
  // StrToInt may throw halfway; until the loop is done only this local list has changed.
  TIntList parsed;
  std::size_t start = 0;
  while (start < Text.size()) {
    std::size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = Text.size();
    if (end > start) parsed.Add(StrToInt(std::string_view(Text).substr(start, end - start)));
    // A line ends at CR, LF or CR LF.
    start = end + 1;
    if (end < Text.size() && Text[end] == '\r' && start < Text.size() && Text[start] == '\n') ++start;
  }
  Clear();
  for (int i = 0; i < parsed.GetCount(); ++i) Add(parsed.Get(i));
}

}  // namespace qv
