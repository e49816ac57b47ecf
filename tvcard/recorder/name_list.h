#pragma once
// The console recorder's reading of names.dat: "<id> <name>" per line. Reading stops at the
// first line without a blank or without a leading number; the entries before it stay, and a
// later line of the same id replaces the name.
#include <cstdint>
#include <map>
#include <string>

namespace qv {

class NameList {
public:
  // Lines are read in pieces of at most this many characters; the rest of a longer line is
  // skipped, never taken for a line of its own.
  static constexpr std::size_t MaxPiece = 323;

  // A file that cannot be read gives an empty list.
  void Load(const std::string& path);
  bool Empty() const { return names_.empty(); }
  // The name of the channel id; empty when it has no line.
  std::string Name(std::int32_t id) const;

private:
  std::map<std::int32_t, std::string> names_;
};

}  // namespace qv
