#pragma once
// TCastIndex: the marks of one list filed under broadcast keys, each key's marks in Id order.
// A grid asks it for every broadcast of its week at each refresh, mostly for keys it does not
// hold, so it is one array probed in place (open addressing, at most half full): a look-up
// reads one or two neighbouring slots instead of chasing a hash node per key.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace qv {

template <class TMark>
class TCastIndex {
public:
  bool Empty() const { return used_ == 0; }

  std::span<TMark* const> Find(std::uint64_t Key) const {
    if (used_ == 0) return {};
    for (std::size_t at = SlotOf(Key);; at = (at + 1) & mask_) {
      const TSlot& slot = slots_[at];
      if (slot.Marks.empty()) return {};
      if (slot.Key == Key) return slot.Marks;
    }
  }

  // Files the mark under the key once, in Id order.
  void Add(std::uint64_t Key, TMark* Mark) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    std::size_t at = SlotOf(Key);
    while (!slots_[at].Marks.empty() && slots_[at].Key != Key) at = (at + 1) & mask_;
    TSlot& slot = slots_[at];
    if (slot.Marks.empty()) {
      slot.Key = Key;
      ++used_;
    }
    std::vector<TMark*>& marks = slot.Marks;
    const auto place = std::upper_bound(marks.begin(), marks.end(), Mark->Id,
                                        [](std::int32_t Id, const TMark* Each) { return Id < Each->Id; });
    if (place == marks.begin() || *(place - 1) != Mark) marks.insert(place, Mark);
  }

  // Keeps the table's size for the marks that are filed again.
  void Clear() {
    for (TSlot& slot : slots_) slot.Marks.clear();
    used_ = 0;
  }

private:
  // A free slot has no marks: a slot once used keeps at least one until Clear.
  struct TSlot {
    std::uint64_t Key = 0;
    std::vector<TMark*> Marks;
  };

  // Fibonacci hashing of the key folded onto itself: broadcast ids differ in their low bits,
  // starts (a double's bits) in their high ones.
  std::size_t SlotOf(std::uint64_t Key) const {
    return static_cast<std::size_t>(((Key ^ (Key >> 32)) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  void Grow() {
    std::vector<TSlot> old(std::max<std::size_t>(16, 2 * slots_.size()));
    std::swap(old, slots_);
    mask_ = slots_.size() - 1;
    shift_ = 64 - std::countr_zero(slots_.size());
    for (TSlot& each : old) {
      if (each.Marks.empty()) continue;
      std::size_t at = SlotOf(each.Key);
      while (!slots_[at].Marks.empty()) at = (at + 1) & mask_;
      slots_[at] = std::move(each);
    }
  }

  std::vector<TSlot> slots_;  // a power of two in size
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t used_ = 0;
};

}  // namespace qv
