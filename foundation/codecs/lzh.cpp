#include "foundation/codecs/lzh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

namespace qv {
namespace {

// The published parameters; every one of them shapes the bit stream.
constexpr int N = 4096;               // ring buffer
constexpr int F = 60;                 // look-ahead
constexpr int Threshold = 2;          // longest match still coded as literals
constexpr int Nil = N;                // no node
constexpr int NChar = 256 - Threshold + F;  // symbols: 256 literals, then lengths 3..60
constexpr int T = NChar * 2 - 1;      // Huffman nodes
constexpr int Root = T - 1;
constexpr unsigned MaxFreq = 0x8000;  // the tree is rebuilt when the root reaches this
constexpr int BlankFill = N - F;      // blanks in front of the first byte; its ring position

// Upper 6 bits of a match position: code lengths and left-aligned codes of the fixed table.
constexpr std::array<std::uint8_t, 64> PositionLength = {
    3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
constexpr std::array<std::uint8_t, 64> PositionCode = {
    0x00, 0x20, 0x30, 0x40, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90,
    0x94, 0x98, 0x9C, 0xA0, 0xA4, 0xA8, 0xAC, 0xB0, 0xB4, 0xB8, 0xBC, 0xC0, 0xC2,
    0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE, 0xD0, 0xD2, 0xD4, 0xD6, 0xD8, 0xDA, 0xDC,
    0xDE, 0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE, 0xF0, 0xF1, 0xF2, 0xF3,
    0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};

// The decoder's view of the same table: for each value of the next 8 bits, which upper 6 bits
// it starts with.
struct TPositionDecoding {
  std::array<std::uint8_t, 256> upper{};
};
constexpr TPositionDecoding MakePositionDecoding() {
  TPositionDecoding table;
  for (int i = 0; i < 64; ++i) {
    const int span = 1 << (8 - PositionLength[i]);
    for (int b = 0; b < span; ++b) table.upper[PositionCode[i] + b] = static_cast<std::uint8_t>(i);
  }
  return table;
}
constexpr TPositionDecoding PositionDecoding = MakePositionDecoding();

// The adaptive Huffman tree shared by encoder and decoder.
struct THuffman {
  // Kept in ascending order, with stops past the last node so the count below may read ahead.
  static constexpr int Stride = 16;
  std::array<unsigned, T + 1 + Stride> freq{};
  // Parents; [T..] map symbols to their leaves. The last entry takes the second child's link
  // of a leaf, so a swap writes both links without a branch on which kind of node moved.
  std::array<int, T + NChar + 1> prnt{};
  std::array<int, T> son{};           // children son[], son[] + 1; >= T marks a leaf

  THuffman() {
    for (int i = 0; i < NChar; ++i) {
      freq[i] = 1;
      son[i] = i + T;
      prnt[i + T] = i;
    }
    for (int i = 0, j = NChar; j <= Root; i += 2, ++j) {
      freq[j] = freq[i] + freq[i + 1];
      son[j] = i;
      prnt[i] = prnt[i + 1] = j;
    }
    std::fill(freq.begin() + T, freq.end(), 0xFFFFu);
    prnt[Root] = 0;
    IndexRuns();
  }

  // Halves the frequencies and builds the tree afresh, in the published order.
  void Rebuild() {
    int j = 0;
    for (int i = 0; i < T; ++i) {
      if (son[i] >= T) {
        freq[j] = (freq[i] + 1) / 2;
        son[j] = son[i];
        ++j;
      }
    }
    for (int i = 0, j2 = NChar; j2 < T; i += 2, ++j2) {
      const unsigned f = freq[j2] = freq[i] + freq[i + 1];
      int k = j2 - 1;
      while (f < freq[k]) --k;
      ++k;
      std::memmove(&freq[k + 1], &freq[k], sizeof(freq[0]) * static_cast<std::size_t>(j2 - k));
      freq[k] = f;
      std::memmove(&son[k + 1], &son[k], sizeof(son[0]) * static_cast<std::size_t>(j2 - k));
      son[k] = i;
    }
    for (int i = 0; i < T; ++i) {
      const int k = son[i];
      prnt[k] = i;
      if (k < T) prnt[k + 1] = i;
    }
    IndexRuns();
  }

  // Counts the symbol once more, along path, the nodes from below the root down to its leaf:
  // while no node moves, the next one up is known without waiting for its parent link. The
  // decoder keeps a table of the upper levels in step (TCodeTable); code holds the symbol's
  // depth bits, and path only the nodes below the table's levels.
  template <class TTable>
  void Update(int symbol, const int* path, int depth, std::uint64_t code, TTable& codes) {
    if (freq[Root] == MaxFreq) {
      Update(symbol, codes);
      return;
    }
    // Up the path below the table's levels, then up the table's, each a loop of its own, so
    // neither asks at every node where it is; i stays at the first node that moves.
    unsigned c = Root;
    int i = depth;
    while (i > TTable::Bits && !Raise(c = static_cast<unsigned>(path[i - TTable::Bits - 1]), codes)) --i;
    if (i <= TTable::Bits)
      while (i > 0 && !Raise(c = codes.NodeAt(i, static_cast<unsigned>(code >> (depth - i))), codes)) --i;
    if (i > 0)
      while ((c = Parent(c)) != Root) Raise(c, codes);
    // The root stays where it is: nothing follows it but the stops.
    ++freq[Root];
  }

  // The same where the path is not known.
  template <class TTable>
  void Update(int symbol, TTable& codes) {
    if (freq[Root] == MaxFreq) {
      Rebuild();
      codes.Fill(*this);
    }
    for (unsigned c = Parent(static_cast<unsigned>(symbol + T)); c != Root; c = Parent(c)) Raise(c, codes);
    ++freq[Root];
  }

private:
  // Nodes are unsigned in the update, so they index as they are, without widening a sign.
  unsigned Parent(unsigned c) const { return static_cast<unsigned>(prnt[c]); }
  unsigned Son(unsigned c) const { return static_cast<unsigned>(son[c]); }

  // Increment, and the table's entries below both nodes that changed places.
  template <class TTable>
  bool Raise(unsigned& c, TTable& codes) {
    const unsigned from = c;
    if (!Increment(c)) return false;
    codes.Refresh(*this, from);
    codes.Refresh(*this, c);
    return true;
  }

  // Frequencies below this have their runs' last nodes indexed: their runs of equal values are
  // the long ones (leaves seen a few times), where a search for the run's end would cost most.
  static constexpr unsigned IndexedRuns = 16;

  // For each indexed frequency, the last node whose frequency is at most that (-1 for none), so
  // one more count changes only the entry of the node's old frequency, whatever follows it.
  void IndexRuns() {
    runEnd_.fill(-1);
    for (int i = 0; i < T; ++i)
      if (freq[i] < IndexedRuns) runEnd_[freq[i]] = static_cast<std::int16_t>(i);
    for (std::size_t f = 1; f < IndexedRuns; ++f) runEnd_[f] = std::max(runEnd_[f], runEnd_[f - 1]);
  }

  // Adds one to node c's frequency and keeps the frequencies in order: c changes places with
  // the last node of its old frequency (and c becomes that place). False when it stays.
  bool Increment(unsigned& c) {
    const unsigned f = freq[c];
    const unsigned k = f + 1;
    if (f < freq[c + 1]) {
      // c ends its run.
      freq[c] = k;
      if (f < IndexedRuns) runEnd_[f] = static_cast<std::int16_t>(c - 1);
      return false;
    }
    unsigned l;
    if (f < IndexedRuns) {
      l = static_cast<std::uint16_t>(runEnd_[f]);
      runEnd_[f] = static_cast<std::int16_t>(l - 1);
    } else {
      // The frequencies ascend, so the run goes on by as many of the next Stride as are below
      // k: counted, not searched, so the search ends in one branch where runs are short.
      l = c + 1;
      for (;;) {
        const unsigned below = CountBelow(l, k);
        l += below;
        if (below < Stride) break;
      }
      --l;
    }
    // Node l has c's frequency, which c keeps.
    freq[l] = k;
    const unsigned i = Son(c);
    prnt[i] = static_cast<int>(l);
    prnt[SecondChildLink(i)] = static_cast<int>(l);
    const unsigned j = Son(l);
    son[l] = static_cast<int>(i);
    prnt[j] = static_cast<int>(c);
    prnt[SecondChildLink(j)] = static_cast<int>(c);
    son[c] = static_cast<int>(j);
    c = l;
    return true;
  }

  // How many of the Stride frequencies from node l on are below k, four at a time: every
  // frequency, the stops too, fits a signed 32-bit lane.
  unsigned CountBelow(unsigned l, unsigned k) const {
    using TLanes = std::int32_t __attribute__((vector_size(16)));
    constexpr int Width = sizeof(TLanes) / sizeof(std::int32_t);
    static_assert(Stride % Width == 0);
    const TLanes limit = TLanes{} + static_cast<std::int32_t>(k);
    TLanes below{};
    for (int j = 0; j < Stride; j += Width) {
      TLanes lanes;
      std::memcpy(&lanes, &freq[l + j], sizeof lanes);
      below -= lanes < limit;  // -1 in each lane below
    }
    int count = 0;
    for (int j = 0; j < Width; ++j) count += below[j];
    return static_cast<unsigned>(count);
  }

  // Where the parent link of node's second child goes: nowhere for a leaf.
  static unsigned SecondChildLink(unsigned node) { return node < T ? node + 1 : T + NChar; }

  std::array<std::int16_t, IndexedRuns> runEnd_{};
};

// The encoder's stand-in for the table: it has no levels.
struct TNoCodeTable {
  static constexpr int Bits = 0;
  static unsigned NodeAt(int, unsigned) { return Root; }
  static void Fill(const THuffman&) {}
  static void Refresh(const THuffman&, unsigned) {}
};

// The first Bits levels of the tree as one table: indexed by the next Bits bits of a code, the
// node they lead to from the root (a leaf, or where the walk goes on below them) and the bits
// that took. A node that moves changes only the entries below its own code, so most moves,
// which happen deep down, touch few or none of them. Each node of those levels is known by
// its code and each code by its node, so a move finds its entries without a walk to the root.
class TCodeTable {
public:
  static constexpr int Bits = 5;

  struct TEntry {
    std::uint16_t node;  // a child as son[] holds it: a leaf from T on
    std::uint16_t length;
  };

  TEntry operator[](std::uint64_t leftAligned) const { return entries_[static_cast<std::size_t>(leftAligned >> (64 - Bits))]; }
  // The node at the end of a code of length at most Bits.
  unsigned NodeAt(int length, unsigned code) const { return nodes_[Slot(length, code)]; }

  void Fill(const THuffman& tree) {
    nodes_.fill(NoNode);
    nodes_[Slot(0, 0)] = Root;
    slots_[Root] = Slot(0, 0);
    FillBelow(tree, tree.son[Root], 0, 0);
  }

  // The node at position changed its children; nothing changes where it lies deeper.
  void Refresh(const THuffman& tree, unsigned position) {
    const unsigned slot = slots_[position];
    if (nodes_[slot] != position) return;
    const int length = std::bit_width(slot) - 1;
    FillBelow(tree, tree.son[position], length, slot ^ (1u << length));
  }

private:
  // Codes of every length as one index: the length's bit in front of the code.
  static unsigned Slot(int length, unsigned code) { return 1u << length | code; }
  static constexpr std::uint16_t NoNode = 0xFFFF;

  // The entries and nodes whose first length bits are code, reaching child c there.
  void FillBelow(const THuffman& tree, int c, int length, unsigned code) {
    if (length == Bits) {
      entries_[code] = {static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(length)};
      return;
    }
    if (c >= T) {
      std::fill_n(entries_.begin() + (code << (Bits - length)), 1u << (Bits - length),
                  TEntry{static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(length)});
      // No node lies below a leaf.
      for (int below = 1; length + below <= Bits; ++below)
        std::fill_n(nodes_.begin() + Slot(length + below, code << below), 1u << below, NoNode);
      return;
    }
    for (unsigned bit = 0; bit < 2; ++bit) {
      const unsigned next = code << 1 | bit;
      const auto node = static_cast<std::size_t>(c) + bit;
      nodes_[Slot(length + 1, next)] = static_cast<std::uint16_t>(node);
      slots_[node] = static_cast<std::uint16_t>(Slot(length + 1, next));
      FillBelow(tree, tree.son[node], length + 1, next);
    }
  }

  std::array<TEntry, 1 << Bits> entries_{};
  std::array<std::uint16_t, 2 << Bits> nodes_{};  // by slot
  std::array<std::uint16_t, T> slots_{};          // by node, valid where nodes_ agrees
};

// The longest code the encoder writes; the frequency limit keeps the tree far shallower.
constexpr int MaxCode = 32;

// Where the encoder's bytes go: appended to a vector of the caller's, or into a buffer known to
// have room for them all, which asks for no growth and no test of its end.
class TAppendedBytes {
public:
  explicit TAppendedBytes(std::vector<std::uint8_t>& output) : output_(output), start_(output.size()) {}
  void Put(std::uint8_t b) { output_.push_back(b); }
  std::size_t Written() const { return output_.size() - start_; }

private:
  std::vector<std::uint8_t>& output_;
  const std::size_t start_;
};

class TBufferBytes {
public:
  explicit TBufferBytes(std::span<std::uint8_t> output) : start_(output.data()), end_(output.data()) {}
  void Put(std::uint8_t b) { *end_++ = b; }
  std::size_t Written() const { return static_cast<std::size_t>(end_ - start_); }

private:
  std::uint8_t* const start_;
  std::uint8_t* end_;
};

// Encoder state of one run: the ring with its mirrored first F - 1 bytes, the binary search
// trees (a node per ring position, 256 roots after N) and the Huffman tree. A node's two
// children sit side by side in 16 bits each, so the tree walk touches one small array that
// stays in the first-level cache.
template <class TOutput>
class TEncoder {
public:
  TEncoder(std::span<const std::uint8_t> input, TOutput output, const TLZH::TBlockEvent& onBlock)
      : input_(input), output_(output), onBlock_(onBlock) {
    for (auto& node : child_) node = {Nil, Nil};
    dad_.fill(Nil);
  }

  std::size_t Written() const { return output_.Written(); }

  void Run() {
    unsigned s = 0;
    unsigned r = BlankFill;
    std::memset(text_.data(), ' ', BlankFill);
    int len = 0;
    for (int c; len < F && (c = Read()) >= 0; ++len) text_[r + len] = static_cast<std::uint8_t>(c);
    if (len == 0) return;
    for (unsigned i = 1; i <= F; ++i) InsertNode<false>(r - i);
    InsertNode<true>(r);
    do {
      if (matchLength_ > len) matchLength_ = len;
      if (matchLength_ <= Threshold) {
        matchLength_ = 1;
        EncodeChar(text_[r]);
      } else {
        EncodeChar(255 - Threshold + matchLength_);
        EncodePosition(matchPosition_);
      }
      const int lastMatchLength = matchLength_;
      int i = 0;
      for (int c; i < lastMatchLength && (c = Read()) >= 0; ++i) {
        DeleteNode(s);
        text_[s] = static_cast<std::uint8_t>(c);
        if (s < F - 1) text_[s + N] = static_cast<std::uint8_t>(c);
        s = (s + 1) & (N - 1);
        r = (r + 1) & (N - 1);
        InsertNode(r, i + 1 == lastMatchLength);
      }
      while (i++ < lastMatchLength) {
        DeleteNode(s);
        s = (s + 1) & (N - 1);
        r = (r + 1) & (N - 1);
        if (--len) InsertNode(r, i == lastMatchLength);
      }
    } while (len > 0);
    if (bitCount_ > 0) Write(static_cast<std::uint8_t>(bits_ << (8 - bitCount_)));
  }

private:
  // Unsigned, as are the nodes taken from them, which so index as they are.
  using TNode = std::uint16_t;
  static_assert(N + 256 <= std::numeric_limits<TNode>::max());
  // A text's bytes 1 to 16 in the order in which they compare, as one number.
  __extension__ typedef unsigned __int128 THead;
  static constexpr int HeadBytes = 16;

  TNode& Left(unsigned p) { return child_[p][0]; }
  TNode& Right(unsigned p) { return child_[p][1]; }
  TNode& Dad(unsigned p) { return dad_[p]; }
  // Both children of p at once, the left one in the low half.
  std::uint32_t Children(std::size_t p) const {
    static_assert(std::endian::native == std::endian::little && sizeof(child_[0]) == sizeof(std::uint32_t));
    std::uint32_t both;
    std::memcpy(&both, child_[p].data(), sizeof both);
    return both;
  }

  int Read() {
    if (position_ == input_.size()) return -1;
    if (onBlock_ && position_ % TLZH::BlockSize == 0) onBlock_(true);
    return input_[position_++];
  }

  void Write(std::uint8_t b) {
    const std::size_t written = output_.Written();
    if (onBlock_ && written > 0 && written % TLZH::BlockSize == 0) onBlock_(false);
    output_.Put(b);
  }

  // Only the last position a symbol covers needs its match: the others are only put in place,
  // which takes the same walk without keeping the best match on the way.
  void InsertNode(unsigned r, bool findMatch) {
    if (findMatch)
      InsertNode<true>(r);
    else
      InsertNode<false>(r);
  }

  template <bool FindMatch>
  void InsertNode(unsigned r) {
    const std::uint8_t* key = &text_[r];
    // Nearly all comparisons end within the key's bytes 1 to 16 (byte 0 chose the tree), so
    // those stay in registers, in the order in which the bytes compare; so the walk rarely
    // branches to compare further, which no predictor foresees.
    const THead head = Head(r);
    unsigned p = N + 1 + key[0];
    Right(r) = Left(r) = Nil;
    // The best match so far as one number: its length above the complement of its position, so
    // the longest match wins, and of equal ones the nearest. Lengths up to the threshold may
    // win too; they are coded as literals all the same.
    unsigned best = 0;
    int side = 1;
    // Both children of the node are known before its comparison ends, so their texts and their
    // own children are loaded meanwhile, and the step down only picks one of each.
    std::uint32_t children = Children(p);
    TStep left = Step(children & 0xFFFF), right = Step(children >> 16);
    TDown down = Down(side, children, left, right);
    for (;;) {
      if (down.next == Nil) {
        child_[p][static_cast<std::size_t>(side)] = static_cast<TNode>(r);
        Dad(r) = static_cast<TNode>(p);
        break;
      }
      p = down.next;
      const THead other = down.head;
      children = down.children;
      left = Step(children & 0xFFFF);
      right = Step(children >> 16);
      const THead differ = head ^ other;
      int i;
      if (differ != 0) {
        // The words compare as the bytes do, and the side is known before the length.
        down = CompareDown(head, other, children, left, right, side);
        // Bytes 1 to 16 differ: no full match.
        if constexpr (!FindMatch) continue;
        i = 1 + CommonBytes(differ);
      } else {
        i = CommonTail(key, &text_[p], side);
        down = Down(side, children, left, right);
      }
      if constexpr (FindMatch) {
        const unsigned position = ((r - p) & (N - 1)) - 1;
        best = std::max(best, static_cast<unsigned>(i) << 12 | (N - 1 - position));
      }
      if (i == F) {
        ReplaceNode(p, r);
        break;
      }
    }
    if constexpr (FindMatch) {
      matchLength_ = static_cast<int>(best >> 12);
      matchPosition_ = N - 1 - static_cast<int>(best & (N - 1));
    }
  }

  // Node p's text bytes 1 to 16; p is as wide as an address, so the offsets fold into the loads.
  THead Head(std::size_t p) const {
    return THead{BigEndianWord(&text_[p + 1])} << 64 | BigEndianWord(&text_[p + 1 + HeadBytes / 2]);
  }
  // How many leading bytes two heads that differ have in common; countl_zero(0) is 64, so the
  // second word counts only where the first agrees throughout.
  static int CommonBytes(THead differ) {
    const auto first = static_cast<std::uint64_t>(differ >> 64);
    const auto second = static_cast<std::uint64_t>(differ);
    return (std::countl_zero(first) + (std::countl_zero(second) & -static_cast<int>(first == 0))) / 8;
  }

  // What the walk needs of a node it may step to: its text's bytes 1 to 16 and its children.
  // Nil has both (never used), so a step never tests for it first.
  struct TStep {
    THead head;
    std::uint32_t children;
  };
  TStep Step(std::size_t p) const { return {Head(p), Children(p)}; }

  // The step down from a node: the child on one side, its text and its children.
  struct TDown {
    std::uint32_t next;
    THead head;
    std::uint32_t children;
  };

  // The step down to the child on side, picked by arithmetic, not a branch: the walk cannot
  // predict its side.
  static TDown Down(int side, std::uint32_t children, const TStep& left, const TStep& right) {
    return {Pick(side, children & 0xFFFF, children >> 16), Pick(side, left.head, right.head),
            Pick(side, left.children, right.children)};
  }

  // The side of key against other, and the step down to that side. The conditional moves take
  // the comparison's flags as they are: picking by the side as a number, or by the branch the
  // compiler makes of a plain choice, lengthens the walk's longest chain, from one node's text
  // to the loads below the next. The heads' two words compare as one number, by a subtraction
  // with borrow: the borrow is set where key is above other.
  static TDown CompareDown(THead key, THead other, std::uint32_t children, const TStep& left, const TStep& right,
                           int& side) {
#if defined(__x86_64__)
    TDown down{children & 0xFFFF, left.head, left.children};
    auto first = static_cast<std::uint64_t>(down.head >> 64), second = static_cast<std::uint64_t>(down.head);
    auto otherFirst = static_cast<std::uint64_t>(other >> 64);
    asm("xor %k[side], %k[side]\n\t"
        "cmp %[keySecond], %[otherSecond]\n\t"
        "sbb %[keyFirst], %[otherFirst]\n\t"
        "setc %b[side]\n\t"
        "cmovc %k[rightNode], %k[next]\n\t"
        "cmovc %[rightFirst], %[first]\n\t"
        "cmovc %[rightSecond], %[second]\n\t"
        "cmovc %k[rightChildren], %k[children]"
        : [side] "=&r"(side), [next] "+r"(down.next), [first] "+r"(first), [second] "+r"(second),
          [children] "+r"(down.children), [otherFirst] "+r"(otherFirst)
        : [keyFirst] "r"(static_cast<std::uint64_t>(key >> 64)), [keySecond] "r"(static_cast<std::uint64_t>(key)),
          [otherSecond] "r"(static_cast<std::uint64_t>(other)), [rightNode] "r"(children >> 16),
          [rightFirst] "r"(static_cast<std::uint64_t>(right.head >> 64)),
          [rightSecond] "r"(static_cast<std::uint64_t>(right.head)), [rightChildren] "r"(right.children)
        : "cc");
    down.head = THead{first} << 64 | second;
    return down;
#else
    side = key > other;
    return Down(side, children, left, right);
#endif
  }

  // b where flag is set, else a.
  template <class V>
  static V Pick(int flag, V a, V b) {
    return a ^ ((a ^ b) & (V{0} - static_cast<V>(flag)));
  }

  // r takes the place in the tree of p, whose text equals its own.
  void ReplaceNode(unsigned p, unsigned r) {
    Dad(r) = Dad(p);
    Left(r) = Left(p);
    Right(r) = Right(p);
    Dad(Left(p)) = static_cast<TNode>(r);
    Dad(Right(p)) = static_cast<TNode>(r);
    Relink(p, r);
  }

  // How many of the F bytes at a and b agree where their bytes 1 to 16 do, and to which side
  // of b a belongs (1 also when all agree).
  static int CommonTail(const std::uint8_t* a, const std::uint8_t* b, int& side) {
    int i = 1 + HeadBytes;
    for (; i + 8 <= F; i += 8) {
      const std::uint64_t x = BigEndianWord(a + i);
      const std::uint64_t y = BigEndianWord(b + i);
      if (x != y) {
        side = x > y;
        return i + std::countl_zero(x ^ y) / 8;
      }
    }
    while (i < F && a[i] == b[i]) ++i;
    side = i == F || a[i] > b[i];
    return i;
  }

  static std::uint64_t BigEndianWord(const std::uint8_t* bytes) {
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return __builtin_bswap64(word);
  }

  void DeleteNode(unsigned p) {
    if (Dad(p) == Nil) return;
    unsigned q;
    if (Right(p) == Nil) {
      q = Left(p);
    } else if (Left(p) == Nil) {
      q = Right(p);
    } else {
      q = Left(p);
      if (Right(q) != Nil) {
        do {
          q = Right(q);
        } while (Right(q) != Nil);
        Right(Dad(q)) = Left(q);
        Dad(Left(q)) = Dad(q);
        Left(q) = Left(p);
        Dad(Left(p)) = static_cast<TNode>(q);
      }
      Right(q) = Right(p);
      Dad(Right(p)) = static_cast<TNode>(q);
    }
    Dad(q) = Dad(p);
    Relink(p, q);
  }

  // q takes p's place below p's parent, and p leaves the tree. Which side p is on is anyone's
  // guess, so it is taken as an index, not a branch.
  void Relink(unsigned p, unsigned q) {
    const unsigned parent = Dad(p);
    child_[parent][Right(parent) == p] = static_cast<TNode>(q);
    Dad(p) = Nil;
  }

  // Most significant bit first; at most 32 bits at once.
  void PutBits(int count, std::uint32_t value) {
    bits_ = (bits_ << count) | value;
    bitCount_ += count;
    while (bitCount_ >= 8) {
      bitCount_ -= 8;
      Write(static_cast<std::uint8_t>(bits_ >> bitCount_));
    }
    bits_ &= (1u << bitCount_) - 1;
  }

  // The path from the root to the symbol's leaf; an odd node is the second child. Codes deeper
  // than 16 bits are written whole. The nodes passed on the way up are kept for the update, so
  // it need not follow the parent links a second time.
  void EncodeChar(int symbol) {
    std::array<int, MaxCode> path;
    std::uint32_t code = 0;
    int length = 0;
    // Unsigned, so a node indexes the parent links as it is.
    auto k = static_cast<unsigned>(huffman_.prnt[static_cast<std::size_t>(symbol + T)]);
    do {
      path[static_cast<std::size_t>(MaxCode - 1 - length)] = static_cast<int>(k);
      code |= (k & 1) << length;
      ++length;
    } while ((k = static_cast<unsigned>(huffman_.prnt[k])) != Root && length < MaxCode);
    if (k != Root) throw std::logic_error("LZHUF code deeper than 32 bits");
    PutBits(length, code);
    TNoCodeTable none;
    huffman_.Update(symbol, path.data() + (MaxCode - length), length, code, none);
  }

  void EncodePosition(int position) {
    const int upper = position >> 6;
    PutBits(PositionLength[upper], PositionCode[upper] >> (8 - PositionLength[upper]));
    PutBits(6, static_cast<std::uint32_t>(position & 0x3F));
  }

  std::span<const std::uint8_t> input_;
  std::size_t position_ = 0;
  TOutput output_;
  const TLZH::TBlockEvent& onBlock_;
  std::array<std::uint8_t, N + F - 1> text_{};
  std::array<std::array<TNode, 2>, N + 257> child_;  // left and right son
  std::array<TNode, N + 1> dad_;
  int matchPosition_ = 0;
  int matchLength_ = 0;
  THuffman huffman_;
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;
};

// Decoder state of one run. The output buffer is the ring: a match copies from the bytes it
// wrote, and only within the first N bytes reaches back into the blank-filled start (whose
// last F positions the published decoder leaves zero until written). Input bits come from a
// 64-bit reservoir, most significant first, refilled eight bytes at a time.
class TDecoder {
public:
  // Deeper codes than this (a tree far more lopsided than its frequency limit allows) take the
  // parent links all the way.
  static constexpr int MaxPath = 48;

  TDecoder(std::span<const std::uint8_t> input, const TLZH::TBlockEvent& onBlock)
      : input_(input), onBlock_(onBlock) {
    codes_.Fill(huffman_);
  }

  TLZH::TDecodeResult Run(std::span<std::uint8_t> output) {
    const std::size_t size = output.size();
    std::uint8_t* const out = output.data();
    std::size_t count = 0;
    while (count < size && !Dry()) {
      // Up to the next output block, so the block event needs no test per byte.
      if (onBlock_ && count > 0 && count % TLZH::BlockSize == 0) onBlock_(false);
      const std::size_t end = std::min(size, (count / TLZH::BlockSize + 1) * TLZH::BlockSize);
      while (count < end && !Dry()) {
        const int c = DecodeChar();
        if (c < 256) {
          out[count++] = static_cast<std::uint8_t>(c);
          continue;
        }
        const std::size_t distance = static_cast<std::size_t>(DecodePosition()) + 1;
        const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(c - 255 + Threshold), size - count);
        if (distance <= count) {
          CopyMatch(out + count, distance, length, size - count);
        } else {
          for (std::size_t k = 0; k < length; ++k) out[count + k] = Earlier(out, count + k, distance);
        }
        count += length;
      }
    }
    const std::uint64_t inputBits = std::uint64_t{8} * input_.size();
    return {static_cast<std::uint32_t>(count), ConsumedBits() > inputBits};
  }

private:
  // A match within the output: eight bytes at a time where it reaches back at least that far
  // and the buffer has room for the last word. Away from the buffer's end a match first copies
  // ShortCopy bytes whatever its length, so most matches take no branch on it; near the end,
  // words up to the match's end. Bytes written past the match are overwritten by the symbols
  // that follow. Else byte by byte, each byte after the one it may repeat.
  static constexpr std::size_t ShortCopy = 16;
  static void CopyMatch(std::uint8_t* to, std::size_t distance, std::size_t length, std::size_t room) {
    const std::uint8_t* from = to - distance;
    if (distance >= 8 && room >= F + 7) {
      for (std::size_t k = 0; k < ShortCopy; k += 8) std::memcpy(to + k, from + k, 8);
      for (std::size_t k = ShortCopy; k < length; k += 8) std::memcpy(to + k, from + k, 8);
      return;
    }
    if (distance >= 8 && length + 7 <= room) {
      for (std::size_t k = 0; k < length; k += 8) std::memcpy(to + k, from + k, 8);
      return;
    }
    for (std::size_t k = 0; k < length; ++k) to[k] = from[k];
  }

  // The byte distance back from output position at, where that lies before the first output byte.
  static std::uint8_t Earlier(const std::uint8_t* out, std::size_t at, std::size_t distance) {
    if (distance <= at) return out[at - distance];
    const std::size_t ring = (BlankFill + at - distance + N) & (N - 1);
    return ring < static_cast<std::size_t>(BlankFill) ? ' ' : 0;
  }

  std::uint64_t ConsumedBits() const { return std::uint64_t{8} * loaded_ - static_cast<unsigned>(count_); }
  bool Dry() const { return ConsumedBits() > std::uint64_t{8} * (input_.size() + TLZH::MaxMissingInput); }

  // Fills the reservoir to at least 56 bits (at most 63); past the end of the input with zero
  // bytes. Cheap enough to run before every code, which saves a branch that predicts poorly:
  // the bits past the reservoir's count are the input's next bits already, and are only
  // written again.
  void Refill() {
    if (loaded_ + 8 <= input_.size()) {
      std::uint64_t word;
      std::memcpy(&word, input_.data() + loaded_, 8);
      bits_ |= __builtin_bswap64(word) >> count_;
      const int bytes = (63 - count_) >> 3;
      loaded_ += static_cast<std::size_t>(bytes);
      count_ += bytes * 8;
    } else {
      while (count_ <= 55) {
        const std::uint64_t b = loaded_ < input_.size() ? input_[loaded_] : 0;
        bits_ |= b << (56 - count_);
        ++loaded_;
        count_ += 8;
      }
    }
    if (onBlock_)
      for (; nextInputBlock_ < std::min(loaded_, input_.size()); nextInputBlock_ += TLZH::BlockSize) onBlock_(true);
  }

  // The reservoir holds at least MaxPath bits before a code, so the walk below the table tests
  // for nothing but the leaf and the depth; a deeper code goes on bit by bit. No tree gets that
  // deep while the root's count stays below MaxFreq (a leaf at depth d needs a root count of at
  // least Fib(d + 2), so codes stay within 22 bits): the deep walk only guards.
  int DecodeChar() {
    Refill();
    const TCodeTable::TEntry entry = codes_[bits_];
    std::uint64_t bits = bits_ << entry.length;
    std::array<int, MaxPath> path;
    int depth = entry.length;
    // Unsigned, so a node is an index as it is, without widening its sign.
    unsigned c = entry.node;
    while (c < T) {
      const unsigned node = c + static_cast<unsigned>(bits >> 63);
      path[static_cast<std::size_t>(depth - TCodeTable::Bits)] = static_cast<int>(node);
      c = static_cast<unsigned>(huffman_.son[node]);
      bits <<= 1;
      if (++depth == MaxPath) return DecodeDeepChar(bits, static_cast<int>(c));
    }
    const std::uint64_t code = bits_ >> (64 - depth);
    bits_ = bits;
    count_ -= depth;
    const int symbol = static_cast<int>(c) - T;
    huffman_.Update(symbol, path.data(), depth, code, codes_);
    return symbol;
  }

  [[gnu::noinline]] int DecodeDeepChar(std::uint64_t bits, int c) {
    bits_ = bits;
    count_ -= MaxPath;
    while (c < T) {
      if (count_ == 0) Refill();
      c = huffman_.son[static_cast<std::size_t>(c + static_cast<int>(bits_ >> 63))];
      bits_ <<= 1;
      --count_;
    }
    c -= T;
    huffman_.Update(c, codes_);
    return c;
  }

  // The upper 6 bits by the fixed table from the next 8 bits, then the lower 6 bits verbatim.
  int DecodePosition() {
    if (count_ < 14) Refill();
    const int upper = PositionDecoding.upper[bits_ >> 56];
    const int used = PositionLength[static_cast<std::size_t>(upper)] + 6;
    const auto lower = static_cast<int>((bits_ >> (64 - used)) & 0x3F);
    bits_ <<= used;
    count_ -= used;
    return (upper << 6) | lower;
  }

  std::span<const std::uint8_t> input_;
  const TLZH::TBlockEvent& onBlock_;
  THuffman huffman_;
  TCodeTable codes_;
  std::uint64_t bits_ = 0;   // the next count_ bits, left-aligned
  int count_ = 0;
  std::size_t loaded_ = 0;   // input bytes taken into the reservoir, zeros past the end included
  std::size_t nextInputBlock_ = 0;
};

constexpr std::array<std::uint8_t, 4> HzlMagic = {'!', 'H', 'Z', 'L'};
constexpr std::size_t HzlHeaderSize = 8;
// Each input byte holds at most 8 symbols of at most F bytes.
constexpr std::uint64_t MostOutputPerInputByte = 8 * F;

}  // namespace

void TLZH::Encode(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output, const TBlockEvent& onBlock) {
  output.reserve(output.size() + input.size() / 2 + 64);
  std::make_unique<TEncoder<TAppendedBytes>>(input, TAppendedBytes(output), onBlock)->Run();
}

// Every input byte is covered by one symbol at most, a literal of at most MaxCode bits or a
// match of at least three bytes in fewer than 3 x MaxCode bits; and the last byte's padding.
std::size_t TLZH::EncodeRoom(std::size_t inputSize) { return inputSize * MaxCode / 8 + 1; }

std::size_t TLZH::Encode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                         const TBlockEvent& onBlock) {
  if (output.size() < EncodeRoom(input.size())) throw std::invalid_argument("TLZH::Encode: output buffer too small");
  const auto encoder = std::make_unique<TEncoder<TBufferBytes>>(input, TBufferBytes(output), onBlock);
  encoder->Run();
  return encoder->Written();
}

TLZH::TDecodeResult TLZH::Decode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                                 const TBlockEvent& onBlock) {
  return std::make_unique<TDecoder>(input, onBlock)->Run(output);
}

// The ratio in the driver's block rhythm: updated whenever the engine takes a block of input or
// hands on a block of output, and once at the end.
class TLzrw::TRatio {
public:
  TRatio(TLzrw& owner, std::size_t inputSize) : owner_(owner), inputSize_(inputSize) {}

  TLZH::TBlockEvent Event() {
    return [this](bool input) {
      if (input)
        taken_ += std::min(BlockSize, inputSize_ - taken_);
      else
        handedOn_ += BlockSize;
      Update();
    };
  }
  void AddHeader() { handedOn_ += HzlHeaderSize; }
  // The run wrote total bytes, the header included.
  std::size_t Finish(std::size_t total) {
    handedOn_ = total;
    Update();
    return handedOn_;
  }

private:
  void Update() {
    owner_.ratio_ = taken_ == 0 ? 0 : static_cast<double>(handedOn_) / static_cast<double>(taken_);
    if (owner_.OnRatio) owner_.OnRatio(owner_.ratio_);
  }

  TLzrw& owner_;
  std::size_t inputSize_;
  std::size_t taken_ = 0;
  std::size_t handedOn_ = 0;
};

void TLzrw::Fail(const std::string& text) {
  messages_.push_back(text);
  throw ELzrw1Exception(text);
}

TLzrw::THzlHeader TLzrw::CompressHeader(std::span<const std::uint8_t> input) {
  messages_.clear();
  if (input.empty() || input.size() > std::numeric_limits<std::uint32_t>::max())
    Fail("Compressor : Failed to obtain the size of the input stream !");
  static_assert(std::tuple_size_v<THzlHeader> == HzlHeaderSize);
  THzlHeader header;
  std::copy(HzlMagic.begin(), HzlMagic.end(), header.begin());
  const auto size = static_cast<std::uint32_t>(input.size());
  for (std::size_t k = 0; k < 4; ++k) header[HzlMagic.size() + k] = static_cast<std::uint8_t>(size >> (8 * k));
  return header;
}

std::size_t TLzrw::Compress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output) {
  const THzlHeader header = CompressHeader(input);
  TRatio ratio(*this, input.size());
  const std::size_t start = output.size();
  output.insert(output.end(), header.begin(), header.end());
  ratio.AddHeader();
  engine_.Encode(input, output, ratio.Event());
  return ratio.Finish(output.size() - start);
}

std::size_t TLzrw::CompressRoom(std::size_t inputSize) { return HzlHeaderSize + TLZH::EncodeRoom(inputSize); }

std::size_t TLzrw::Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
  const THzlHeader header = CompressHeader(input);
  if (output.size() < CompressRoom(input.size())) throw std::invalid_argument("TLzrw::Compress: output buffer too small");
  TRatio ratio(*this, input.size());
  std::copy(header.begin(), header.end(), output.begin());
  ratio.AddHeader();
  return ratio.Finish(header.size() + engine_.Encode(input, output.subspan(header.size()), ratio.Event()));
}

TLzrw::THeader TLzrw::ReadHeader(std::span<const std::uint8_t> input) {
  messages_.clear();
  if (input.size() < HzlMagic.size()) Fail("Lzrw : Error reading from input stream !");
  if (!std::equal(HzlMagic.begin(), HzlMagic.end(), input.begin()))
    Fail("Compressor : input stream contains no valid header !");
  if (input.size() < HzlHeaderSize) Fail("Lzrw : Error reading from input stream !");
  std::uint32_t size = 0;
  for (int k = 3; k >= 0; --k) size = (size << 8) | input[4 + static_cast<std::size_t>(k)];
  // A size the bits cannot hold is refused after decoding what they do hold, without making
  // room for all of it first.
  const std::uint64_t bits = input.size() - HzlHeaderSize;
  return {size, static_cast<std::size_t>(
                    std::min<std::uint64_t>(size, (bits + TLZH::MaxMissingInput + 1) * MostOutputPerInputByte))};
}

TLZH::TDecodeResult TLzrw::DecodeBits(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
  const auto bits = input.subspan(HzlHeaderSize);
  TRatio ratio(*this, bits.size());
  const TLZH::TDecodeResult result = engine_.Decode(bits, output, ratio.Event());
  ratio.Finish(result.Written);
  return result;
}

void TLzrw::CheckDecoded(const TLZH::TDecodeResult& result, const THeader& header) {
  if (result.Written != header.size) Fail("Compression: Original and compressed sizes do not match !");
  if (result.Padded) Fail("Lzrw : Input stream ended before the original size was decoded !");
}

void TLzrw::Decompress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output) {
  const THeader header = ReadHeader(input);
  const std::size_t start = output.size();
  output.resize(start + header.room);
  const TLZH::TDecodeResult result = DecodeBits(input, std::span(output).subspan(start));
  output.resize(start + result.Written);
  CheckDecoded(result, header);
}

std::size_t TLzrw::Decompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
  const THeader header = ReadHeader(input);
  if (output.size() < header.room) throw std::invalid_argument("TLzrw::Decompress: output buffer too small");
  CheckDecoded(DecodeBits(input, output.first(header.room)), header);
  return header.size;
}

std::size_t TLzrw::DecompressRoom(std::span<const std::uint8_t> input) { return ReadHeader(input).room; }

}  // namespace qv
