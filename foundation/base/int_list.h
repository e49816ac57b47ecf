#pragma once
// Growable lists of integers. TIntList holds plain 32-bit values with set operations; the
// keyed object lists in int_obj_list.h share its growth rule, size limit and error texts.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Count and Capacity of every integer list stay below this (2 to the 27th).
constexpr int MaxIntListSize = 134217728;

// The three failure texts of the lists; raised as std::runtime_error.
inline constexpr const char* IntListOverflowText = "Integerlist overflow";
inline constexpr const char* IntListSortedText = "sorted list!";
inline constexpr const char* IntListRangeText = "range error!";

[[noreturn]] void RaiseIntListError(const char* text);

// The capacity after one growth step: +4 up to 8, +16 up to 64, then a quarter more.
int GrownIntListCapacity(int capacity);

// Common base of the integer lists; it lets AddList and Assign take any of them.
class TCustomIntegerList {
public:
  virtual ~TCustomIntegerList() = default;
};

// Set operations of TIntList::Assign; any other number does nothing.
enum TIntListOp : int {
  iloCopy = 0,
  iloAnd = 1,
  iloOr = 2,
  iloXor = 3,
  iloSourceUnique = 4,
  iloDestinationUnique = 5,
};

class TIntList : public TCustomIntegerList {
public:
  // Index of the new last item.
  int Add(std::int32_t Value);
  // Adds only a value that is not in the list yet: its new index, else -1.
  int AddNew(std::int32_t Value);

  // 0 for an index outside the list.
  std::int32_t Get(int Index) const;
  // First index of the value (linear search), -1 when absent.
  int IndexOf(std::int32_t Value) const;
  // Binary search in an ascending list: an index of the value or -1.
  int FindSorted(std::int32_t Value) const;

  // Nothing for an index outside the list.
  void Delete(int Index);

  int GetCount() const { return count_; }
  int GetCapacity() const { return static_cast<int>(items_.size()); }
  // New items are 0; a smaller count drops items from the end.
  void SetCount(int NewCount);
  void SetCapacity(int NewCapacity);

  virtual void Clear();
  virtual void Grow();
  void Sort();

  // With ListB the list first becomes a copy of ListA and ListB is the source of Op;
  // without it ListA is the source and the list itself the destination.
  void Assign(const TIntList& ListA, int Op, const TIntList* ListB = nullptr);

  // Clears the list and adds the integer of every non-empty line; a line that is not an
  // integer throws std::invalid_argument and leaves the list as it was.
  void SetText(const std::string& Text);

private:
  void ApplyOp(int Op, const TIntList& Source);
  void DeleteWhere(bool inSource, const TIntList& Source);

  std::vector<std::int32_t> items_;  // sized to the capacity
  int count_ = 0;
};

}  // namespace qv
