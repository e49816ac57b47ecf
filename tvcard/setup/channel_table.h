#pragma once
// channels.dat, the channel map the set-up program hands to the console recorder and the main
// program: one line per pair of a guide channel (its KANUM text) and a TV-card channel (device
// type and channel id), "0010001 11 42", in the Windows code page with CR LF line ends.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The file's name; it lies beside the set-up program and the console recorder.
inline constexpr char ChannelsFileName[] = "channels.dat";

struct TChannelTableEntry {
  std::string Kanum;  // seven decimal digits as the set-up program writes it
  std::int32_t DeviceType = 0;
  std::int32_t ChannelId = 0;

  friend bool operator==(const TChannelTableEntry&, const TChannelTableEntry&) = default;
};

class CChannelTable {
public:
  // The longest KANUM token a reader takes; a longer one makes the file malformed.
  static constexpr std::size_t MaxKanumLength = 31;

  CChannelTable() = default;
  // Loads the file; a failed load leaves the table empty.
  explicit CChannelTable(const std::string& path) { Load(path); }

  void Add(TChannelTableEntry entry) { entries_.push_back(std::move(entry)); }
  const std::vector<TChannelTableEntry>& Entries() const { return entries_; }
  // The first entry of that KANUM text (same bytes, same length), or nothing.
  const TChannelTableEntry* Find(const std::string& kanum) const;

  // Replaces the file safely; false when it cannot be written.
  bool Save(const std::string& path) const;
  // Replaces the entries by the file's. The reader does not care where lines end: it reads
  // triples of a token and two signed numbers, each after optional white space. False, with
  // the table empty, when the file cannot be read or holds a malformed or short triple.
  bool Load(const std::string& path);

private:
  std::vector<TChannelTableEntry> entries_;
};

}  // namespace qv
