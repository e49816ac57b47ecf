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
  std::array<unsigned, T + 1> freq{};
  std::array<int, T + NChar> prnt{};  // parents; [T..] map symbols to their leaves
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
    freq[T] = 0xFFFF;
    prnt[Root] = 0;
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
  }

  void Update(int symbol) {
    if (freq[Root] == MaxFreq) Rebuild();
    int c = prnt[symbol + T];
    do {
      const unsigned k = ++freq[c];
      int l = c + 1;
      if (k > freq[l]) {
        while (k > freq[++l]) {
        }
        --l;
        freq[c] = freq[l];
        freq[l] = k;
        const int i = son[c];
        prnt[i] = l;
        if (i < T) prnt[i + 1] = l;
        const int j = son[l];
        son[l] = i;
        prnt[j] = c;
        if (j < T) prnt[j + 1] = c;
        son[c] = j;
        c = l;
      }
    } while ((c = prnt[c]) != 0);
  }
};

// Encoder state of one run: the ring with its mirrored first F - 1 bytes, the binary search
// trees (a node per ring position, 256 roots after N), the Huffman tree and the bit packer.
class TEncoder {
public:
  TEncoder(const TLZH::TWriteByte& write) : write_(write) {}

  void Run(const TLZH::TReadByte& read) {
    int s = 0;
    int r = BlankFill;
    std::memset(text_.data(), ' ', BlankFill);
    int len = 0;
    for (int c; len < F && (c = read()) >= 0; ++len) text_[r + len] = static_cast<std::uint8_t>(c);
    if (len == 0) return;
    for (int i = 1; i <= F; ++i) InsertNode(r - i);
    InsertNode(r);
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
      for (int c; i < lastMatchLength && (c = read()) >= 0; ++i) {
        DeleteNode(s);
        text_[s] = static_cast<std::uint8_t>(c);
        if (s < F - 1) text_[s + N] = static_cast<std::uint8_t>(c);
        s = (s + 1) & (N - 1);
        r = (r + 1) & (N - 1);
        InsertNode(r);
      }
      while (i++ < lastMatchLength) {
        DeleteNode(s);
        s = (s + 1) & (N - 1);
        r = (r + 1) & (N - 1);
        if (--len) InsertNode(r);
      }
    } while (len > 0);
    if (bitCount_ > 0) write_(static_cast<std::uint8_t>(bits_ << (8 - bitCount_)));
  }

private:
  void InsertNode(int r) {
    int cmp = 1;
    const std::uint8_t* key = &text_[r];
    int p = N + 1 + key[0];
    rson_[r] = lson_[r] = Nil;
    matchLength_ = 0;
    for (;;) {
      int& next = cmp >= 0 ? rson_[p] : lson_[p];
      if (next == Nil) {
        next = r;
        dad_[r] = p;
        return;
      }
      p = next;
      const int i = CommonLength(key, &text_[p]);
      cmp = i < F ? key[i] - text_[p + i] : 0;
      if (i > Threshold) {
        const int position = ((r - p) & (N - 1)) - 1;
        if (i > matchLength_) {
          matchPosition_ = position;
          if ((matchLength_ = i) >= F) break;
        } else if (i == matchLength_ && position < matchPosition_) {
          matchPosition_ = position;
        }
      }
    }
    // A full-length match: r takes p's place in the tree.
    dad_[r] = dad_[p];
    lson_[r] = lson_[p];
    rson_[r] = rson_[p];
    dad_[lson_[p]] = r;
    dad_[rson_[p]] = r;
    if (rson_[dad_[p]] == p)
      rson_[dad_[p]] = r;
    else
      lson_[dad_[p]] = r;
    dad_[p] = Nil;
  }

  // How many of the F bytes at a and b agree, the first byte aside (it chose the tree); eight
  // at a time, as the search spends most of its time here.
  static int CommonLength(const std::uint8_t* a, const std::uint8_t* b) {
    static_assert(std::endian::native == std::endian::little);
    int i = 1;
    for (; i + 8 <= F; i += 8) {
      std::uint64_t x, y;
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return i + std::countr_zero(x ^ y) / 8;
    }
    while (i < F && a[i] == b[i]) ++i;
    return i;
  }

  void DeleteNode(int p) {
    if (dad_[p] == Nil) return;
    int q;
    if (rson_[p] == Nil) {
      q = lson_[p];
    } else if (lson_[p] == Nil) {
      q = rson_[p];
    } else {
      q = lson_[p];
      if (rson_[q] != Nil) {
        do {
          q = rson_[q];
        } while (rson_[q] != Nil);
        rson_[dad_[q]] = lson_[q];
        dad_[lson_[q]] = dad_[q];
        lson_[q] = lson_[p];
        dad_[lson_[p]] = q;
      }
      rson_[q] = rson_[p];
      dad_[rson_[p]] = q;
    }
    dad_[q] = dad_[p];
    if (rson_[dad_[p]] == p)
      rson_[dad_[p]] = q;
    else
      lson_[dad_[p]] = q;
    dad_[p] = Nil;
  }

  // Most significant bit first; at most 32 bits at once.
  void PutBits(int count, std::uint32_t value) {
    bits_ = (bits_ << count) | value;
    bitCount_ += count;
    while (bitCount_ >= 8) {
      bitCount_ -= 8;
      write_(static_cast<std::uint8_t>(bits_ >> bitCount_));
    }
    bits_ &= (1u << bitCount_) - 1;
  }

  // The path from the root to the symbol's leaf; an odd node is the second child. Codes deeper
  // than 16 bits are written whole.
  void EncodeChar(int symbol) {
    std::uint32_t code = 0;
    int length = 0;
    int k = huffman_.prnt[symbol + T];
    do {
      code |= static_cast<std::uint32_t>(k & 1) << length;
      ++length;
    } while ((k = huffman_.prnt[k]) != Root);
    PutBits(length, code);
    huffman_.Update(symbol);
  }

  void EncodePosition(int position) {
    const int upper = position >> 6;
    PutBits(PositionLength[upper], PositionCode[upper] >> (8 - PositionLength[upper]));
    PutBits(6, static_cast<std::uint32_t>(position & 0x3F));
  }

  const TLZH::TWriteByte& write_;
  std::array<std::uint8_t, N + F - 1> text_{};
  std::array<int, N + 1> lson_{};
  std::array<int, N + 257> rson_ = [] {
    std::array<int, N + 257> roots{};
    roots.fill(Nil);
    return roots;
  }();
  std::array<int, N + 1> dad_ = [] {
    std::array<int, N + 1> nodes{};
    nodes.fill(Nil);
    return nodes;
  }();
  int matchPosition_ = 0;
  int matchLength_ = 0;
  THuffman huffman_;
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;
};

class TDecoder {
public:
  TDecoder(const TLZH::TReadByte& read) : read_(read) {}

  std::uint32_t Run(std::uint32_t size, const TLZH::TWriteByte& write) {
    std::memset(text_.data(), ' ', BlankFill);
    int r = BlankFill;
    std::uint32_t count = 0;
    while (count < size && !dry_) {
      const int c = DecodeChar();
      if (c < 256) {
        write(static_cast<std::uint8_t>(c));
        text_[r] = static_cast<std::uint8_t>(c);
        r = (r + 1) & (N - 1);
        ++count;
      } else {
        const int from = (r - DecodePosition() - 1) & (N - 1);
        const int length = std::min<std::uint32_t>(c - 255 + Threshold, size - count);
        for (int k = 0; k < length; ++k) {
          const std::uint8_t b = text_[(from + k) & (N - 1)];
          write(b);
          text_[r] = b;
          r = (r + 1) & (N - 1);
        }
        count += static_cast<std::uint32_t>(length);
      }
    }
    return count;
  }

private:
  int GetBit() {
    if (bitCount_ == 0) {
      const int c = read_();
      if (c >= 0) {
        bits_ = static_cast<unsigned>(c);
      } else {
        bits_ = 0;
        dry_ = ++missing_ > TLZH::MaxMissingInput;
      }
      bitCount_ = 8;
    }
    --bitCount_;
    return static_cast<int>((bits_ >> bitCount_) & 1);
  }

  int DecodeChar() {
    int c = huffman_.son[Root];
    while (c < T) c = huffman_.son[c + GetBit()];
    c -= T;
    huffman_.Update(c);
    return c;
  }

  int DecodePosition() {
    unsigned next8 = 0;
    for (int k = 0; k < 8; ++k) next8 = (next8 << 1) | static_cast<unsigned>(GetBit());
    const int upper = PositionDecoding.upper[next8];
    // The code used PositionLength bits of these 8; the rest begin the lower 6 bits.
    unsigned lower = next8;
    for (int k = 0; k < PositionLength[upper] - 2; ++k) lower = (lower << 1) | static_cast<unsigned>(GetBit());
    return (upper << 6) | static_cast<int>(lower & 0x3F);
  }

  const TLZH::TReadByte& read_;
  std::array<std::uint8_t, N> text_{};
  THuffman huffman_;
  unsigned bits_ = 0;
  int bitCount_ = 0;
  std::uint32_t missing_ = 0;
  bool dry_ = false;
};

constexpr std::array<std::uint8_t, 4> HzlMagic = {'!', 'H', 'Z', 'L'};
constexpr std::size_t HzlHeaderSize = 8;

}  // namespace

void TLZH::Encode(const TReadByte& read, const TWriteByte& write) {
  std::make_unique<TEncoder>(write)->Run(read);
}

std::uint32_t TLZH::Decode(std::uint32_t size, const TReadByte& read, const TWriteByte& write) {
  return std::make_unique<TDecoder>(read)->Run(size, write);
}

// The byte counts of one run, kept in the driver's block rhythm.
class TLzrw::TRun {
public:
  TRun(TLzrw& owner, std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output)
      : owner_(owner), input_(input), output_(output) {}

  int Read() {
    if (position_ == input_.size()) return -1;
    if (position_ == taken_) {
      taken_ += std::min(BlockSize, input_.size() - taken_);
      UpdateRatio();
    }
    return input_[position_++];
  }

  void Write(std::uint8_t b) {
    if (pending_ == BlockSize) {
      handedOn_ += pending_;
      pending_ = 0;
      UpdateRatio();
    }
    output_.push_back(b);
    ++pending_;
  }

  void Skip(std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) Read();
  }
  // The header goes straight to the output, ahead of the block rhythm.
  void WriteHeader(std::uint32_t size) {
    output_.insert(output_.end(), HzlMagic.begin(), HzlMagic.end());
    for (int shift = 0; shift < 32; shift += 8) output_.push_back(static_cast<std::uint8_t>(size >> shift));
    handedOn_ += HzlHeaderSize;
  }

  std::size_t Finish() {
    handedOn_ += pending_;
    pending_ = 0;
    UpdateRatio();
    return handedOn_;
  }

private:
  void UpdateRatio() {
    owner_.ratio_ = taken_ == 0 ? 0 : static_cast<double>(handedOn_) / static_cast<double>(taken_);
    if (owner_.OnRatio) owner_.OnRatio(owner_.ratio_);
  }

  TLzrw& owner_;
  std::span<const std::uint8_t> input_;
  std::vector<std::uint8_t>& output_;
  std::size_t position_ = 0;
  std::size_t taken_ = 0;
  std::size_t handedOn_ = 0;
  std::size_t pending_ = 0;
};

void TLzrw::Fail(const std::string& text) {
  messages_.push_back(text);
  throw ELzrw1Exception(text);
}

std::size_t TLzrw::Compress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output) {
  messages_.clear();
  if (input.empty() || input.size() > std::numeric_limits<std::uint32_t>::max())
    Fail("Compressor : Failed to obtain the size of the input stream !");
  TRun run(*this, input, output);
  run.WriteHeader(static_cast<std::uint32_t>(input.size()));
  engine_.Encode([&run] { return run.Read(); }, [&run](std::uint8_t b) { run.Write(b); });
  return run.Finish();
}

void TLzrw::Decompress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output) {
  messages_.clear();
  if (input.size() < HzlMagic.size()) Fail("Lzrw : Error reading from input stream !");
  if (!std::equal(HzlMagic.begin(), HzlMagic.end(), input.begin()))
    Fail("Compressor : input stream contains no valid header !");
  if (input.size() < HzlHeaderSize) Fail("Lzrw : Error reading from input stream !");
  std::uint32_t size = 0;
  for (int k = 3; k >= 0; --k) size = (size << 8) | input[4 + static_cast<std::size_t>(k)];
  TRun run(*this, input, output);
  run.Skip(HzlHeaderSize);
  const std::uint32_t written =
      engine_.Decode(size, [&run] { return run.Read(); }, [&run](std::uint8_t b) { run.Write(b); });
  run.Finish();
  if (written != size) Fail("Compression: Original and compressed sizes do not match !");
}

}  // namespace qv
