/*
 * Stores key and object pairs in a vector whose size is the capacity, while count_ tells how many
 * leading slots are live. AddObject asks Find for the place on a sorted list and appends on an
 * unsorted one, then leaves growing and shifting to InsertItem. Find relies on sorted_ to choose
 * between binary and linear search, so the keys have to be in ascending order while that flag is
 * set. Loading clears the flag, appends the items and sorts once at the end.
 */
#include "foundation/base/int_obj_list.h"

#include "foundation/base/list_quick_sort.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace qv {
namespace {

template <typename T>
void WriteLittleEndian(std::ostream& stream, T value) {
  using TUnsigned = std::make_unsigned_t<T>;
  // Unsigned, so the shifts bring in zeros even for a negative value: a 32-bit -2 is written as FE
  // FF FF FF, whatever the host's byte order.
  auto bits = static_cast<TUnsigned>(value);
  std::array<char, sizeof(T)> bytes{};
  for (auto& byte : bytes) {
    byte = static_cast<char>(bits & 0xFF);
    bits = static_cast<TUnsigned>(bits >> 8);
  }
  stream.write(bytes.data(), bytes.size());
}

template <typename T>
T ReadLittleEndian(const unsigned char* bytes) {
  std::make_unsigned_t<T> bits = 0;
  // Starts at the highest byte, so 04 03 02 01 builds 0x01020304.
  for (std::size_t i = sizeof(T); i-- > 0;) bits = static_cast<decltype(bits)>((bits << 8) | bytes[i]);
  return static_cast<T>(bits);
}

std::streamoff RemainingBytes(std::istream& stream) {
  const auto here = stream.tellg();
  if (here < 0) return 0;
  stream.seekg(0, std::ios::end);
  const auto end = stream.tellg();
  stream.seekg(here);
  return end - here;
}

// A failed write leaves the stream's error state set, so one check after a run of writes covers
// them all.
void CheckWritten(const std::ostream& stream) {
  if (!stream) throw std::runtime_error("Stream write error");
}

}  // namespace

template <typename TKey>
int TKeyedObjectList<TKey>::CompareKeys(const TKeyedObjectList& List, int Index1, int Index2) {
  const TKey a = List.items_[static_cast<std::size_t>(Index1)].Key;
  const TKey b = List.items_[static_cast<std::size_t>(Index2)].Key;
  return a < b ? -1 : (a > b ? 1 : 0);
}

template <typename TKey>
void TKeyedObjectList<TKey>::CheckIndex(int Index) const {
  if (Index < 0 || Index >= count_) RaiseIntListError(IntListRangeText);
}

template <typename TKey>
TKey TKeyedObjectList<TKey>::GetKey(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<std::size_t>(Index)].Key;
}

template <typename TKey>
void TKeyedObjectList<TKey>::Insert(int Index, TKey Key) {
  InsertObject(Index, Key, nullptr);
}

template <typename TKey>
void TKeyedObjectList<TKey>::InsertItem(int Index, TKey Key, void* Object) {
  if (count_ == GetCapacity()) SetCapacity(GrownIntListCapacity(GetCapacity()));
  // Taken after the growth, because resizing the vector can move its storage and invalidate
  // earlier iterators.
  const auto at = items_.begin() + Index;
  // The ranges overlap, so the move runs from the back: with count_ 3 and Index 1, item 2 goes to
  // slot 3, then item 1 to slot 2.
  std::move_backward(at, items_.begin() + count_, items_.begin() + count_ + 1);
  *at = TItem{Key, Object};
  ++count_;
}

template <typename TKey>
void TKeyedObjectList<TKey>::PutKey(int Index, TKey Key) {
  // A new key could break the order binary search needs. This test comes first, so a sorted list
  // reports the sort error even for a bad index.
  if (sorted_) RaiseIntListError(IntListSortedText);
  CheckIndex(Index);
  items_[static_cast<std::size_t>(Index)].Key = Key;
}

template <typename TKey>
void TKeyedObjectList<TKey>::PutObject(int Index, void* Object) {
  CheckIndex(Index);
  items_[static_cast<std::size_t>(Index)].Object = Object;
}

template <typename TKey>
void TKeyedObjectList<TKey>::SetCapacity(int NewCapacity) {
  if (NewCapacity < count_ || NewCapacity >= MaxIntListSize) RaiseIntListError(IntListOverflowText);
  items_.resize(static_cast<std::size_t>(NewCapacity));
  items_.shrink_to_fit();
}

template <typename TKey>
int TKeyedObjectList<TKey>::AddObject(TKey Key, void* Object) {
  int insertIndex = 0;
  if (sorted_) {
    // Find sets insertIndex even when the key is present, and that place is in front of the equal
    // key it hit: adding (5, B) to a list holding only (5, A) returns 0 and puts B first.
    if (Find(Key, insertIndex) >= 0 && !Duplicates) return -1;
    InsertItem(insertIndex, Key, Object);
    return insertIndex;
  }
  if (!Duplicates && Find(Key, insertIndex) >= 0) return -1;
  InsertItem(count_, Key, Object);
  return count_;
}

template <typename TKey>
void TKeyedObjectList<TKey>::AddList(const TCustomIntegerList& Source) {
  // Collected first: adding to this list from itself would change the source under the loop.
  std::vector<std::pair<TKey, void*>> items;
  auto collect = [&items](const auto& list) {
    items.reserve(static_cast<std::size_t>(list.GetCount()));
    // Narrowing to 32 bits turns the key 5000000000 into 705032704.
    for (int i = 0; i < list.GetCount(); ++i) items.emplace_back(static_cast<TKey>(list.GetKey(i)), list.GetObject(i));
  };
  if (const auto* narrow = dynamic_cast<const TKeyedObjectList<std::int32_t>*>(&Source))
    collect(*narrow);
  else if (const auto* wide = dynamic_cast<const TKeyedObjectList<std::int64_t>*>(&Source))
    collect(*wide);
  for (const auto& [key, object] : items) AddObject(key, object);
}

template <typename TKey>
void TKeyedObjectList<TKey>::CustomSort(TCompare Compare) {
  if (count_ > 1) {
    // Both lambdas are named variables because ListQuickSort takes them by non-const reference.
    // Compare gets positions, not items, and reads the list as the exchanges have left it.
    auto compare = [this, Compare](int i, int j) { return Compare(*this, i, j); };
    auto exchange = [this](int i, int j) {
      std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
    };
    ListQuickSort(0, count_ - 1, compare, exchange);
  }
  sorted_ = Compare == &CompareKeys;
}

template <typename TKey>
void TKeyedObjectList<TKey>::ToStrings(TKeyTextList* Strings) const {
  if (Strings == nullptr) return;
  Strings->clear();
  Strings->reserve(static_cast<std::size_t>(count_));
  for (int i = 0; i < count_; ++i) {
    const TItem& item = items_[static_cast<std::size_t>(i)];
    Strings->emplace_back(std::to_string(item.Key), item.Object);
  }
}

template <typename TKey>
void TKeyedObjectList<TKey>::Delete(int Index) {
  if (Index < 0 || Index >= count_) return;
  const auto at = items_.begin() + Index;
  std::move(at + 1, items_.begin() + count_, at);
  --count_;
}

template <typename TKey>
void TKeyedObjectList<TKey>::Exchange(int Index1, int Index2) {
  // Both items are read before anything is written, so a bad index raises with the list unchanged;
  // on a sorted list the first PutKey raises, also before any change.
  const TKey key1 = GetKey(Index1);
  void* const object1 = GetObject(Index1);
  const TKey key2 = GetKey(Index2);
  void* const object2 = GetObject(Index2);
  PutKey(Index1, key2);
  PutObject(Index1, object2);
  PutKey(Index2, key1);
  PutObject(Index2, object1);
}

template <typename TKey>
void TKeyedObjectList<TKey>::InsertObject(int Index, TKey Key, void* Object) {
  if (Index < 0 || Index > count_) RaiseIntListError(IntListRangeText);
  InsertItem(Index, Key, Object);
}

template <typename TKey>
void TKeyedObjectList<TKey>::LoadFromFile(const std::string& FileName) {
  std::ifstream file(FileName, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot open file \"" + FileName + "\"");
  LoadFromStream(file);
}

template <typename TKey>
void TKeyedObjectList<TKey>::ReadItems(std::istream& Stream, bool withObjects) {
  constexpr std::streamoff objectWidth = sizeof(std::uint32_t);
  const std::streamoff itemWidth = sizeof(TKey) + (withObjects ? objectWidth : 0);
  // Whole items only: 30 bytes at 12 per item give 2, and the last 6 stay unread.
  const std::streamoff items = RemainingBytes(Stream) / itemWidth;
  Clear();
  // With the flag off, AddObject appends instead of shifting the tail for every key read.
  sorted_ = false;
  // Capped before the cast to int, so a huge stream cannot wrap the number. SetCapacity refuses
  // the cap itself and raises the overflow error, by which time the old items are gone.
  if (withObjects) SetCapacity(static_cast<int>(std::min<std::streamoff>(items, MaxIntListSize)));
  std::array<unsigned char, sizeof(TKey) + objectWidth> bytes{};
  for (std::streamoff i = 0; i < items; ++i) {
    if (!Stream.read(reinterpret_cast<char*>(bytes.data()), itemWidth)) break;
    void* object = nullptr;
    if (withObjects)
      object = reinterpret_cast<void*>(static_cast<std::uintptr_t>(ReadLittleEndian<std::uint32_t>(&bytes[sizeof(TKey)])));
    AddObject(ReadLittleEndian<TKey>(bytes.data()), object);
  }
  Sort();
}

template <typename TKey>
void TKeyedObjectList<TKey>::LoadFromStream(std::istream& Stream) {
  ReadItems(Stream, false);
}

template <typename TKey>
void TKeyedObjectList<TKey>::SaveToFile(const std::string& FileName) const {
  std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("Cannot create file \"" + FileName + "\"");
  SaveToStream(file);
  // Closing flushes the buffered bytes, and a write error may show only then, so the state is
  // checked once more afterwards.
  file.close();
  CheckWritten(file);
}

template <typename TKey>
void TKeyedObjectList<TKey>::SaveToStream(std::ostream& Stream) const {
  for (int i = 0; i < count_; ++i) WriteLittleEndian(Stream, items_[static_cast<std::size_t>(i)].Key);
  CheckWritten(Stream);
}

template <typename TKey>
void TKeyedObjectList<TKey>::Sort() {
  CustomSort(&CompareKeys);
  sorted_ = true;
}

template <typename TKey>
void TKeyedObjectList<TKey>::SetSorted(bool Value) {
  if (Value && !sorted_) Sort();
  sorted_ = Value;
}

template <typename TKey>
int TKeyedObjectList<TKey>::Find(TKey Key, int& InsertIndex) const {
  if (!sorted_) {
    for (int i = 0; i < count_; ++i)
      if (items_[static_cast<std::size_t>(i)].Key == Key) return i;
    return -1;
  }
  if (count_ == 0) {
    InsertIndex = 0;
    return -1;
  }
  int low = 0;
  int high = count_ - 1;
  int middle = 0;
  TKey found{};
  // With keys 10, 20, 30 and Key 25 this probes 20, then 30, and ends with InsertIndex 2 and
  // result -1. Among equal keys it stops at the first one probed, not the lowest index: in 5, 5, 5
  // that is index 1.
  do {
    middle = (low + high) / 2;
    found = items_[static_cast<std::size_t>(middle)].Key;
    if (found > Key)
      high = middle - 1;
    else
      low = middle + 1;
  } while (found != Key && low <= high);
  // The last key probed borders the gap, so the new key belongs at its index when that key is
  // greater or equal, and one behind it otherwise.
  InsertIndex = found >= Key ? middle : middle + 1;
  return found == Key ? middle : -1;
}

template <typename TKey>
int TKeyedObjectList<TKey>::IndexOf(TKey Key) const {
  int insertIndex = 0;
  return Find(Key, insertIndex);
}

template <typename TKey>
void TKeyedObjectList<TKey>::AssignFrom(const TCustomIntegerList& Source, int capacity, char delimiter,
                                        bool sorted) {
  Clear();
  Delimiter = delimiter;
  // Set while the list is empty, so no sort is needed and AddList puts each key in its place. This
  // list's own Duplicates still applies: when off, a source with 5, 5 gives one 5.
  sorted_ = sorted;
  SetCapacity(capacity);
  AddList(Source);
}

template <typename TKey>
void TKeyedObjectList<TKey>::Assign(const TKeyedObjectList& Source) {
  // AssignFrom clears this list first, which would lose the items of a list assigned to itself.
  if (&Source == this) return;
  AssignFrom(Source, Source.GetCapacity(), Source.Delimiter, Source.GetSorted());
}

template <typename TKey>
void TKeyedObjectList<TKey>::Assign(const TIntList& Source) {
  Clear();
  SetCapacity(Source.GetCapacity());
  for (int i = 0; i < Source.GetCount(); ++i) AddObject(Source.Get(i), nullptr);
}

template <typename TKey>
void TKeyedObjectList<TKey>::ClearItems() {
  // Zeroed first, because SetCapacity refuses a capacity below count_.
  count_ = 0;
  SetCapacity(0);
}

// The member definitions are in this .cpp, so another key type needs its own instantiation here.
template class TKeyedObjectList<std::int32_t>;
template class TKeyedObjectList<std::int64_t>;

void* TIntObjList::GetObject(int Index) const {
  if (Index < 0 || Index >= count_) return nullptr;
  return items_[static_cast<std::size_t>(Index)].Object;
}

// A position chosen by the caller could break the key order. Insert arrives here too through the
// virtual call, while AddObject does not, as it uses InsertItem.
void TIntObjList::InsertObject(int Index, std::int32_t Key, void* Object) {
  if (sorted_) RaiseIntListError(IntListSortedText);
  TKeyedObjectList::InsertObject(Index, Key, Object);
}

void TIntObjList::Clear() {
  if (count_ > 0) ClearItems();
}

int TIntObjList::IndexOfObject(const void* Object) const {
  for (int i = 0; i < count_; ++i)
    if (items_[static_cast<std::size_t>(i)].Object == Object) return i;
  return -1;
}

void TInt64ObjList::Assign(const TKeyedObjectList<std::int32_t>& Source) {
  AssignFrom(Source, Source.GetCapacity(), Source.Delimiter, Source.GetSorted());
}

void* TInt64ObjList::GetObject(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<std::size_t>(Index)].Object;
}

void TInt64ObjList::Clear() { ClearItems(); }

void TInt64ObjList::SetCount(int NewCount) {
  if (NewCount < 0 || NewCount >= count_) return;
  count_ = NewCount;
  // Capacities up to 16 are left alone. A capacity of 40 cut to 10 items is more than twice the
  // count, so it shrinks to 14, leaving four spare slots.
  if (GetCapacity() >= 17 && GetCapacity() > 2 * count_) SetCapacity(count_ + 4);
}

void TInt64ObjList::LoadItemsFromStream(std::istream& Stream) { ReadItems(Stream, true); }

void TInt64ObjList::SaveItemsToStream(std::ostream& Stream) const {
  for (int i = 0; i < count_; ++i) {
    const TItem& item = items_[static_cast<std::size_t>(i)];
    WriteLittleEndian(Stream, item.Key);
    // Only the low 32 bits are stored, so a larger value does not come back the same on loading.
    WriteLittleEndian(Stream, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(item.Object)));
  }
  CheckWritten(Stream);
}

void DiffIntObjLists(TIntObjList& ListA, TIntObjList& ListB, TIntObjList& OnlyInA, TIntObjList& OnlyInB) {
  ListA.SetSorted(true);
  ListB.SetSorted(true);
  int a = 0;
  int b = 0;
  // With keys 1, 3, 3 in ListA and 3, 4 in ListB, 1 goes to OnlyInA, one pair of 3s cancels, the
  // second 3 goes to OnlyInA and 4 to OnlyInB.
  while (a < ListA.GetCount() || b < ListB.GetCount()) {
    // The end tests come before the key comparison, so GetKey is not called past the end of either
    // list, where it would raise.
    if (b >= ListB.GetCount() || (a < ListA.GetCount() && ListA.GetKey(a) < ListB.GetKey(b))) {
      OnlyInA.AddObject(ListA.GetKey(a), ListA.GetObject(a));
      ++a;
    } else if (a >= ListA.GetCount() || ListB.GetKey(b) < ListA.GetKey(a)) {
      OnlyInB.AddObject(ListB.GetKey(b), ListB.GetObject(b));
      ++b;
    } else {
      ++a;
      ++b;
    }
  }
}

}  // namespace qv
