/*
 * Encodes bytes as literals and back-references into a 4096-byte ring, each written with an
 * adaptive Huffman code, and decodes such bits again. Encode finds matches through binary search
 * trees over the ring (InsertNode, DeleteNode) and passes them to EncodeChar and EncodePosition,
 * which pack bits through Putcode. Decode reads the same symbols through DecodeChar and
 * DecodePosition and copies from its own ring. Both directions start from the same Huffman tree
 * and call update after each symbol, so the two trees stay equal without being transmitted. The
 * original size is not part of the bits, so Decode has to be told it.
 */
#include "foundation/codecs/tests/lzhuf_reference.h"

#include <cstring>

// Kept as close to the published text as C++ allows: the same globals (reset by each call, as a
// fresh process of the published tool would have them), the same loops, 16-bit bit buffers as
// on the machines it was written for. Not thread-safe, which is fine for an oracle.
namespace qv::lzhuf_reference {
namespace {

#define N 4096
#define F 60
#define THRESHOLD 2
#define NIL N
// Symbols 0 to 255 are literals and 256 to 313 are match lengths 3 to 60, 314 in all. Their tree
// therefore has T = 627 nodes, with the root in the last slot, R = 626.
#define N_CHAR (256 - THRESHOLD + F)
#define T (N_CHAR * 2 - 1)
#define R (T - 1)
#define MAX_FREQ 0x8000

const std::vector<std::uint8_t>* infile;
std::size_t inpos;
std::vector<std::uint8_t>* outfile;

int getc_() { return inpos < infile->size() ? (*infile)[inpos++] : -1; }
void putc_(unsigned c) { outfile->push_back(static_cast<std::uint8_t>(c)); }

// The first F - 1 bytes are mirrored behind the ring, so a string comparison starting near the end
// can run on without wrapping its index.
unsigned char text_buf[N + F - 1];
// Slots N + 1 to N + 256 of rson are the roots of 256 trees, one per first byte. Index N is NIL,
// and dad[NIL] exists so that links can be rewired without testing for a missing child.
int match_position, match_length, lson[N + 1], rson[N + 257], dad[N + 1];

void InitTree() {
  int i;
  for (i = N + 1; i <= N + 256; i++) rson[i] = NIL;
  for (i = 0; i < N; i++) dad[i] = NIL;
}

// Adds the string at r to its tree and, on the way down, leaves the longest match in match_length
// and its distance minus one in match_position. Encode reads both right after the call, so the
// last insertion must be that of the current position.
void InsertNode(int r) {
  int i, p, cmp;
  unsigned char* key;
  unsigned c;

  cmp = 1;
  key = &text_buf[r];
  p = N + 1 + key[0];
  rson[r] = lson[r] = NIL;
  match_length = 0;
  for (;;) {
    if (cmp >= 0) {
      if (rson[p] != NIL)
        p = rson[p];
      else {
        rson[p] = r;
        dad[r] = p;
        return;
      }
    } else {
      if (lson[p] != NIL)
        p = lson[p];
      else {
        lson[p] = r;
        dad[r] = p;
        return;
      }
    }
    // Byte 0 is equal already, since the tree was picked by it. The sign of the first difference
    // decides the next branch.
    for (i = 1; i < F; i++)
      if ((cmp = key[i] - text_buf[p + i]) != 0) break;
    if (i > THRESHOLD) {
      if (i > match_length) {
        match_position = ((r - p) & (N - 1)) - 1;
        if ((match_length = i) >= F) break;
      }
      if (i == match_length) {
        // Among equally long matches the nearest wins, because small positions get shorter codes.
        if ((c = static_cast<unsigned>(((r - p) & (N - 1)) - 1)) < static_cast<unsigned>(match_position)) {
          match_position = static_cast<int>(c);
        }
      }
    }
  }
  // The whole look-ahead matched, so r takes over the place of p in the tree. The newer copy stays
  // in the ring longer.
  dad[r] = dad[p];
  lson[r] = lson[p];
  rson[r] = rson[p];
  dad[lson[p]] = r;
  dad[rson[p]] = r;
  if (rson[dad[p]] == p)
    rson[dad[p]] = r;
  else
    lson[dad[p]] = r;
  dad[p] = NIL;
}

// Unlinks p, and does nothing if it is not in a tree. With two children, its place goes to the
// largest node of the left subtree, which keeps the sort order.
void DeleteNode(int p) {
  int q;
  if (dad[p] == NIL) return;
  if (rson[p] == NIL)
    q = lson[p];
  else if (lson[p] == NIL)
    q = rson[p];
  else {
    q = lson[p];
    if (rson[q] != NIL) {
      do {
        q = rson[q];
      } while (rson[q] != NIL);
      rson[dad[q]] = lson[q];
      dad[lson[q]] = dad[q];
      lson[q] = lson[p];
      dad[lson[p]] = q;
    }
    rson[q] = rson[p];
    dad[rson[p]] = q;
  }
  dad[q] = dad[p];
  if (rson[dad[p]] == p)
    rson[dad[p]] = q;
  else
    lson[dad[p]] = q;
  dad[p] = NIL;
}

const unsigned char p_len[64] = {
    0x03, 0x04, 0x04, 0x04, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x05, 0x06, 0x06, 0x06, 0x06,
    0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x06, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
    0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07,
    0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08};

const unsigned char p_code[64] = {
    0x00, 0x20, 0x30, 0x40, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90, 0x94, 0x98, 0x9C,
    0xA0, 0xA4, 0xA8, 0xAC, 0xB0, 0xB4, 0xB8, 0xBC, 0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE,
    0xD0, 0xD2, 0xD4, 0xD6, 0xD8, 0xDA, 0xDC, 0xDE, 0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};

// The published decoding tables, written out as they are printed there (32 x 0, 16 x 1, ...).
unsigned char d_code[256];
unsigned char d_len[256];
void FillDecodingTables() {
  static const int counts[] = {32, 16, 16, 16, 8, 8, 8, 8, 8, 8, 8, 8, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                               4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                               2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  static const int lens[] = {3, 4, 5, 6, 7, 8};
  static const int firsts[] = {0x00, 0x20, 0x50, 0x90, 0xC0, 0xF0};
  int b = 0;
  for (int code = 0; code < 64; code++)
    for (int k = 0; k < counts[code]; k++) d_code[b++] = static_cast<unsigned char>(code);
  for (int g = 0; g < 6; g++)
    for (int v = firsts[g]; v < (g < 5 ? firsts[g + 1] : 256); v++) d_len[v] = static_cast<unsigned char>(lens[g]);
}

// Nodes are kept in order of rising frequency, and siblings sit in neighbouring slots. A son value
// below T is the first slot of a pair, and one from T upwards is a leaf for symbol son - T.
unsigned freq[T + 1];
int prnt[T + N_CHAR];
int son[T];

std::uint16_t getbuf;
unsigned char getlen;

// Refills until more than 8 bits are held, then takes the top one. Past the end of the input it
// supplies zero bits instead of failing.
int GetBit() {
  int i;
  while (getlen <= 8) {
    if ((i = getc_()) < 0) i = 0;
    getbuf = static_cast<std::uint16_t>(getbuf | (i << (8 - getlen)));
    getlen += 8;
  }
  i = getbuf;
  getbuf = static_cast<std::uint16_t>(getbuf << 1);
  getlen--;
  return (i & 0x8000) != 0;  // "i < 0" with 16-bit int
}

int GetByte() {
  int i;
  while (getlen <= 8) {
    if ((i = getc_()) < 0) i = 0;
    getbuf = static_cast<std::uint16_t>(getbuf | (i << (8 - getlen)));
    getlen += 8;
  }
  i = getbuf;
  getbuf = static_cast<std::uint16_t>(getbuf << 8);
  getlen -= 8;
  return i >> 8;
}

std::uint16_t putbuf;
unsigned char putlen;

// Appends the top l bits of the left-aligned 16-bit code c. With 5 bits pending and l = 6, one
// byte goes out and 3 bits stay at the top of putbuf.
void Putcode(int l, unsigned c) {
  putbuf = static_cast<std::uint16_t>(putbuf | (c >> putlen));
  if ((putlen += l) >= 8) {
    putc_(putbuf >> 8);
    if ((putlen -= 8) >= 8) {
      putc_(putbuf & 0xFF);
      putlen -= 8;
      // The bits of c that were shifted out of putbuf are fetched again from c: 7 pending and l =
      // 12 make two bytes, and the last 3 bits come from c << 9.
      putbuf = static_cast<std::uint16_t>(c << (l - putlen));
    } else {
      putbuf = static_cast<std::uint16_t>(putbuf << 8);
    }
  }
}

void StartHuff() {
  int i, j;
  for (i = 0; i < N_CHAR; i++) {
    freq[i] = 1;
    son[i] = i + T;
    prnt[i + T] = i;
  }
  i = 0;
  j = N_CHAR;
  while (j <= R) {
    freq[j] = freq[i] + freq[i + 1];
    son[j] = i;
    prnt[i] = prnt[i + 1] = j;
    i += 2;
    j++;
  }
  // A sentinel above every real count, which stops the search in update at the root.
  freq[T] = 0xffff;
  prnt[R] = 0;
}

// Halves the leaf counts, rounding up so that none becomes zero, and builds the inner nodes anew.
// Each new node is inserted behind those of equal or lower frequency, so the slots stay sorted.
void reconst() {
  int i, j, k;
  unsigned f, l;
  j = 0;
  for (i = 0; i < T; i++) {
    if (son[i] >= T) {
      freq[j] = (freq[i] + 1) / 2;
      son[j] = son[i];
      j++;
    }
  }
  for (i = 0, j = N_CHAR; j < T; i += 2, j++) {
    k = i + 1;
    f = freq[j] = freq[i] + freq[k];
    for (k = j - 1; f < freq[k]; k--) {
    }
    k++;
    l = static_cast<unsigned>(j - k);  // elements; the original counts 2-byte words in bytes
    std::memmove(&freq[k + 1], &freq[k], l * sizeof freq[0]);
    freq[k] = f;
    std::memmove(&son[k + 1], &son[k], l * sizeof son[0]);
    son[k] = i;
  }
  for (i = 0; i < T; i++) {
    if ((k = son[i]) >= T) {
      prnt[k] = i;
    } else {
      prnt[k] = prnt[k + 1] = i;
    }
  }
}

// Counts symbol c once more on the path from its leaf to the root, whose parent 0 ends the loop.
void update(int c) {
  int i, j, l;
  unsigned k;
  if (freq[R] == MAX_FREQ) reconst();
  c = prnt[c + T];
  do {
    k = ++freq[c];
    if (k > freq[l = c + 1]) {
      // Finds the last slot whose count is still below k. For counts 3, 3, 3, 5 with the first
      // raised to 4, the node trades places with the third, and the order holds.
      while (k > freq[++l]) {
      }
      l--;
      freq[c] = freq[l];
      freq[l] = k;
      i = son[c];
      prnt[i] = l;
      if (i < T) prnt[i + 1] = l;
      j = son[l];
      son[l] = i;
      prnt[j] = c;
      if (j < T) prnt[j + 1] = c;
      son[c] = j;
      c = l;
    }
  } while ((c = prnt[c]) != 0);
}

// Walks from leaf to root, so the bits arrive last first and are shifted in from the top. An odd
// slot is the second of its pair and gives a 1. The code must be written before update changes the
// tree.
void EncodeChar(unsigned c) {
  unsigned i;
  int j, k;
  i = 0;
  j = 0;
  k = prnt[c + T];
  do {
    i >>= 1;
    if (k & 1) i += 0x8000;
    j++;
  } while ((k = prnt[k]) != R);
  Putcode(j, i);
  update(static_cast<int>(c));
}

void EncodePosition(unsigned c) {
  unsigned i;
  i = c >> 6;
  Putcode(p_len[i], static_cast<unsigned>(p_code[i]) << 8);
  Putcode(6, (c & 0x3f) << 10);
}

void EncodeEnd() {
  if (putlen) putc_(putbuf >> 8);
}

int DecodeChar() {
  unsigned c;
  c = static_cast<unsigned>(son[R]);
  while (c < T) {
    c += static_cast<unsigned>(GetBit());
    c = static_cast<unsigned>(son[c]);
  }
  c -= T;
  update(static_cast<int>(c));
  return static_cast<int>(c);
}

// Reverses EncodePosition. Position 100 is written as 0010 for its upper part 1, then 100100 for
// 36. The first byte read, 0x29, gives upper part 1 and code length 4, so 4 - 2 = 2 more bits
// complete the low six.
int DecodePosition() {
  unsigned i, j, c;
  i = static_cast<unsigned>(GetByte());
  c = static_cast<unsigned>(d_code[i]) << 6;
  j = d_len[i];
  j -= 2;
  while (j--) {
    i = (i << 1) + static_cast<unsigned>(GetBit());
  }
  return static_cast<int>(c | (i & 0x3f));
}

void Reset() {
  std::memset(text_buf, 0, sizeof text_buf);
  std::memset(lson, 0, sizeof lson);
  std::memset(rson, 0, sizeof rson);
  std::memset(dad, 0, sizeof dad);
  match_position = match_length = 0;
  getbuf = putbuf = 0;
  getlen = putlen = 0;
  inpos = 0;
  FillDecodingTables();
}

}  // namespace

std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  out.reserve(data.size());  // as a buffered output file, not a vector growing under putc
  Reset();
  infile = &data;
  outfile = &out;
  if (data.empty()) return out;

  int i, c, len, r, s, last_match_length;
  StartHuff();
  InitTree();
  s = 0;
  r = N - F;
  for (i = s; i < r; i++) text_buf[i] = ' ';
  for (len = 0; len < F && (c = getc_()) != -1; len++) text_buf[r + len] = static_cast<unsigned char>(c);
  // Strings starting in the blanks before the text are inserted too, so leading spaces can already
  // be matches. Position r comes last to leave its own match in the globals.
  for (i = 1; i <= F; i++) InsertNode(r - i);
  InsertNode(r);
  do {
    // Near the end of the input the look-ahead holds stale bytes, and a match must not reach into
    // them.
    if (match_length > len) match_length = len;
    if (match_length <= THRESHOLD) {
      match_length = 1;
      EncodeChar(text_buf[r]);
    } else {
      EncodeChar(static_cast<unsigned>(255 - THRESHOLD + match_length));
      EncodePosition(static_cast<unsigned>(match_position));
    }
    last_match_length = match_length;
    for (i = 0; i < last_match_length && (c = getc_()) != -1; i++) {
      // The string at s must leave the tree before its first byte is overwritten.
      DeleteNode(s);
      text_buf[s] = static_cast<unsigned char>(c);
      if (s < F - 1) text_buf[s + N] = static_cast<unsigned char>(c);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      InsertNode(r);
    }
    // Once the input has ended, the window still slides for the rest of the match: after 2 bytes
    // read for a match of 5, three rounds shrink len by 3.
    while (i++ < last_match_length) {
      DeleteNode(s);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      if (--len) InsertNode(r);
    }
  } while (len > 0);
  EncodeEnd();
  return out;
}

// The last match is written whole, so the result can be up to 59 bytes longer than size.
std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& bits, std::uint32_t size) {
  std::vector<std::uint8_t> out;
  out.reserve(size);
  Reset();
  infile = &bits;
  outfile = &out;
  if (size == 0) return out;

  int i, j, k, r, c;
  unsigned long count;
  StartHuff();
  for (i = 0; i < N - F; i++) text_buf[i] = ' ';
  r = N - F;
  for (count = 0; count < size;) {
    c = DecodeChar();
    if (c < 256) {
      putc_(static_cast<unsigned>(c));
      text_buf[r++] = static_cast<unsigned char>(c);
      r &= (N - 1);
      count++;
    } else {
      i = (r - DecodePosition() - 1) & (N - 1);
      j = c - 255 + THRESHOLD;
      for (k = 0; k < j; k++) {
        // Read byte by byte because source and target may overlap: position 0 repeats the last
        // byte j times.
        c = text_buf[(i + k) & (N - 1)];
        putc_(static_cast<unsigned>(c));
        text_buf[r++] = static_cast<unsigned char>(c);
        r &= (N - 1);
        count++;
      }
    }
  }
  return out;
}

#undef N
#undef F
#undef THRESHOLD
#undef NIL
#undef N_CHAR
#undef T
#undef R
#undef MAX_FREQ

}  // namespace qv::lzhuf_reference
