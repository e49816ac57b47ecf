/*
 * Writes a list of resource entries as one flat run of bytes and parses such bytes back. The
 * writer appends field after field through PutLE and PutId; the reader takes the same fields in
 * the same order through TTableReader, whose position moves forward only. Both sides must change
 * together, since the bytes carry no field names and a shifted field would garble what follows.
 */
#include "platform/core/resource_table.h"

#include <cstring>

namespace qv {
namespace {

constexpr char Magic[4] = {'Q', 'V', 'R', 'T'};
constexpr std::uint8_t NumberKind = 0;
constexpr std::uint8_t TextKind = 1;

// Lowest byte first: the value 0x1234 in 2 bytes becomes 34 12. Bits above the given byte count
// are dropped.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutId(std::vector<std::uint8_t>& out, const TResourceId& id) {
  if (id.IsNumber()) {
    out.push_back(NumberKind);
    PutLE(out, *id.Number, 2);
    return;
  }
  out.push_back(TextKind);
  PutLE(out, static_cast<std::uint32_t>(id.Text.size()), 2);
  out.insert(out.end(), id.Text.begin(), id.Text.end());
}

class TTableReader {
public:
  explicit TTableReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Take(std::size_t count, std::span<const std::uint8_t>& part) {
    // pos_ never passes the size, so the subtraction cannot wrap, whereas pos_ + count might. A
    // refused take leaves pos_ and part unchanged.
    if (bytes_.size() - pos_ < count) return false;
    part = bytes_.subspan(pos_, count);
    pos_ += count;
    return true;
  }
  bool TakeLE(int count, std::uint32_t& value) {
    std::span<const std::uint8_t> part;
    if (!Take(static_cast<std::size_t>(count), part)) return false;
    value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<std::uint32_t>(part[i]) << (8 * i);
    return true;
  }
  bool TakeId(TResourceId& id) {
    std::uint32_t kind = 0;
    std::uint32_t value = 0;
    // Both kinds follow the kind byte with two bytes, the number itself or the text's length, so
    // they are read before the kind is examined.
    if (!TakeLE(1, kind) || !TakeLE(2, value)) return false;
    if (kind == NumberKind) {
      id = TResourceId::Numbered(static_cast<std::uint16_t>(value));
      return true;
    }
    std::span<const std::uint8_t> text;
    if (kind != TextKind || !Take(value, text)) return false;
    id = TResourceId::Named(std::string(text.begin(), text.end()));
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> WriteResourceTable(const std::vector<TResourceEntry>& entries) {
  std::vector<std::uint8_t> out(std::begin(Magic), std::end(Magic));
  PutLE(out, static_cast<std::uint32_t>(entries.size()), 4);
  for (const TResourceEntry& entry : entries) {
    PutId(out, entry.Type);
    PutId(out, entry.Name);
    PutLE(out, entry.Language, 2);
    PutLE(out, static_cast<std::uint32_t>(entry.Data.size()), 4);
    out.insert(out.end(), entry.Data.begin(), entry.Data.end());
  }
  return out;
}

std::optional<std::vector<TResourceEntry>> ReadResourceTable(std::span<const std::uint8_t> bytes) {
  TTableReader reader(bytes);
  std::span<const std::uint8_t> magic;
  std::uint32_t count = 0;
  // Take comes first, so memcmp sees four bytes even when the input is shorter.
  if (!reader.Take(sizeof Magic, magic) || std::memcmp(magic.data(), Magic, sizeof Magic) != 0 ||
      !reader.TakeLE(4, count))
    return std::nullopt;
  std::vector<TResourceEntry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    TResourceEntry entry;
    std::uint32_t language = 0;
    std::uint32_t size = 0;
    std::span<const std::uint8_t> data;
    if (!reader.TakeId(entry.Type) || !reader.TakeId(entry.Name) || !reader.TakeLE(2, language) ||
        !reader.TakeLE(4, size) || !reader.Take(size, data))
      return std::nullopt;
    entry.Language = static_cast<std::uint16_t>(language);
    // The data is copied, so the entries do not depend on the caller's bytes staying alive.
    entry.Data.assign(data.begin(), data.end());
    entries.push_back(std::move(entry));
  }
  // Bytes left after the counted entries make the whole table invalid.
  if (!reader.AtEnd()) return std::nullopt;
  return entries;
}

}  // namespace qv
