#pragma once
// names.dat, the TV-card channel names: "<id> <name>" per line in ascending id order, every
// channel of the TV-card software's list, in the Windows code page with CR LF line ends.
#include <cstdint>
#include <map>
#include <string>

namespace qv {

// The file's name; it lies beside the set-up program and the console recorder.
inline constexpr char NamesFileName[] = "names.dat";

class CNameTable {
public:
  // A later name for the same id replaces the earlier one.
  void SetName(std::int32_t id, std::string name) { names_[id] = std::move(name); }
  const std::map<std::int32_t, std::string>& Names() const { return names_; }

  // Replaces the file safely, line breaks inside a name written as blanks; false when it cannot
  // be written.
  bool Save(const std::string& path) const;

private:
  std::map<std::int32_t, std::string> names_;
};

}  // namespace qv
