#pragma once
// A recorder's own channel list (the presets, as the recorder numbers and names its channels)
// and the allocation of the program's channels to those presets, as kept in ChannelMap.xml.
#include <cstdint>
#include <string>

#include "foundation/base/int_obj_list.h"

namespace qv {

class TChannelMappingEntry {
public:
  std::int32_t posI = -1;   // the recorder's programme number
  double posF = -1.0;       // its channel position as a number with fraction
  std::string posS;         // its channel position as text
  std::string ChnS;         // short channel name on the recorder
  std::string ChnL;         // long channel name on the recorder
  std::string Tuner;
  std::int32_t TunID = -1;
  bool user = false;        // made by the user in the mapping dialog, not read from the recorder

  // A recorder that gives only a long name: it becomes the short name.
  void NormalizeNames();
  // The entry's line in the mapping dialog, `suffix` being the recorder's name for it.
  void DisplayText(const std::string& suffix, std::string& text) const;
};

// Keyed, sorted entries. The presets own theirs (keys 0, 1, 2 ... in file order); the
// allocation (program channel id -> preset) refers to the presets' entries.
class TChnMapTable : public TIntObjList {
public:
  explicit TChnMapTable(bool ownsObjects) : OwnsObjects(ownsObjects) {}
  ~TChnMapTable() override;
  TChnMapTable(const TChnMapTable&) = delete;
  TChnMapTable& operator=(const TChnMapTable&) = delete;

  TChannelMappingEntry* Entry(int index) const {
    return static_cast<TChannelMappingEntry*>(GetObject(index));
  }
  void ClearAll();
  void DeleteUserEntries();
  // Takes a non-null entry under the key (owned when the table owns its entries).
  void AddEntry(std::int32_t key, TChannelMappingEntry* entry);

  const bool OwnsObjects;
};

}  // namespace qv
