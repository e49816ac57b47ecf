#pragma once
// Lists of (integer key, object) pairs: the program's map from an id to an object. By default
// they are kept sorted by key for binary search and allow duplicate keys. They hold references
// only: no list ever frees an object, whoever put it there owns it.
#include "foundation/base/int_list.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace qv {

// The decimal text of each key with the item's object, as ToStrings gives them.
using TKeyTextList = std::vector<std::pair<std::string, void*>>;

// What TIntObjList and TInt64ObjList have in common; TKey is the key type.
template <typename TKey>
class TKeyedObjectList : public TCustomIntegerList {
public:
  // Compare(List, Index1, Index2) gives -1, 0 or 1.
  using TCompare = int (*)(const TKeyedObjectList& List, int Index1, int Index2);
  // The key comparison (signed); sorting with it leaves the list Sorted.
  static int CompareKeys(const TKeyedObjectList& List, int Index1, int Index2);

  char Delimiter = ';';
  bool Duplicates = true;

  // "range error!" for an index outside the list.
  virtual TKey GetKey(int Index) const;
  virtual int GetCapacity() const { return static_cast<int>(items_.size()); }
  virtual int GetCount() const { return count_; }
  virtual void* GetObject(int Index) const = 0;
  // Key with no object at Index, like InsertObject.
  virtual void Insert(int Index, TKey Key);
  // Raw insertion: grows when full and shifts the tail up by one item.
  virtual void InsertItem(int Index, TKey Key, void* Object);
  // "sorted list!" on a sorted list, "range error!" for a bad index.
  virtual void PutKey(int Index, TKey Key);
  virtual void PutObject(int Index, void* Object);
  // "Integerlist overflow" below Count or at the size limit.
  virtual void SetCapacity(int NewCapacity);
  virtual int Add(TKey Key) { return AddObject(Key, nullptr); }
  // On a sorted list the insert index, on an unsorted one the new Count; -1 when a duplicate
  // is refused.
  virtual int AddObject(TKey Key, void* Object);
  // Adds every item of a TIntObjList or TInt64ObjList (64-bit keys are cut to their low
  // 32 bits, 32-bit keys widened with their sign); other lists add nothing.
  virtual void AddList(const TCustomIntegerList& Source);
  virtual void Clear() = 0;
  // Sorted afterwards exactly when Compare is CompareKeys.
  virtual void CustomSort(TCompare Compare);
  // Nothing for a missing list; else it is cleared and gets one entry per item.
  virtual void ToStrings(TKeyTextList* Strings) const;
  // Nothing for a bad index.
  virtual void Delete(int Index);
  // Through GetKey, GetObject, PutKey and PutObject, so "sorted list!" on a sorted list.
  virtual void Exchange(int Index1, int Index2);
  // "range error!" for an index outside 0..Count.
  virtual void InsertObject(int Index, TKey Key, void* Object);
  // Throws std::runtime_error when the file cannot be opened or created.
  virtual void LoadFromFile(const std::string& FileName);
  // Reads every whole little-endian key from the current position of a seekable stream,
  // adds it with no object and ends sorted.
  virtual void LoadFromStream(std::istream& Stream);
  virtual void SaveToFile(const std::string& FileName) const;
  // The keys, little-endian, at the current position; no header, no count.
  virtual void SaveToStream(std::ostream& Stream) const;
  virtual void Sort();

  bool GetSorted() const { return sorted_; }
  // Switching to sorted sorts the items first.
  void SetSorted(bool Value);

  // Index of the key or -1. On a sorted list InsertIndex is where the key belongs (before an
  // equal key found); an unsorted list searches linearly and leaves InsertIndex alone.
  int Find(TKey Key, int& InsertIndex) const;
  int IndexOf(TKey Key) const;

  // Clears, copies Delimiter and Sorted (not Duplicates), takes Source's capacity, AddList.
  void Assign(const TKeyedObjectList& Source);
  // Clears, takes Source's capacity and adds each value with no object.
  void Assign(const TIntList& Source);

protected:
  struct TItem {
    TKey Key;
    void* Object;
  };

  void CheckIndex(int Index) const;
  void ClearItems();
  void AssignFrom(const TCustomIntegerList& Source, int capacity, char delimiter, bool sorted);
  void ReadItems(std::istream& Stream, bool withObjects);

  std::vector<TItem> items_;  // sized to the capacity
  int count_ = 0;
  bool sorted_ = true;
};

extern template class TKeyedObjectList<std::int32_t>;
extern template class TKeyedObjectList<std::int64_t>;

class TIntObjList : public TKeyedObjectList<std::int32_t> {
public:
  // No object for a bad index.
  void* GetObject(int Index) const override;
  // "sorted list!" on a sorted list.
  void InsertObject(int Index, std::int32_t Key, void* Object) override;
  // An empty list keeps its capacity.
  void Clear() override;
  // First index holding the object, -1 when absent.
  int IndexOfObject(const void* Object) const;
};

class TInt64ObjList : public TKeyedObjectList<std::int64_t> {
public:
  using TKeyedObjectList::Assign;
  void Assign(const TKeyedObjectList<std::int32_t>& Source);

  // "range error!" for a bad index.
  void* GetObject(int Index) const override;
  void Clear() override;
  // Only shortens (0 <= NewCount < Count) and then gives back spare capacity.
  void SetCount(int NewCount);
  // Items of 12 bytes: the key in 8 bytes, then the object field as a 32-bit number (the
  // stored lists carry numbers there, not addresses).
  void LoadItemsFromStream(std::istream& Stream);
  void SaveItemsToStream(std::ostream& Stream) const;
};

// Sorts both lists and adds every key found only in ListA (with its object) to OnlyInA and
// every key only in ListB to OnlyInB; equal keys cancel pairwise. The outputs are not cleared.
void DiffIntObjLists(TIntObjList& ListA, TIntObjList& ListB, TIntObjList& OnlyInA,
                     TIntObjList& OnlyInB);

}  // namespace qv
