/*
 * Builds the display text of channel entries and manages the tables that hold them. A table frees
 * its entries only when it owns them, so one set of entries can serve both the presets and an
 * allocation that points at them.
 */
#include "recording/recorders/channel_map.h"

#include "foundation/base/number_utils.h"
#include "foundation/base/string_utils.h"

namespace qv {

void TChannelMappingEntry::NormalizeNames() {
  if (user || !ChnS.empty() || ChnL.empty()) return;
  ChnS = ChnL;
  ChnL.clear();
}

namespace {

void AppendNumber(std::string& text, const std::string& number) {
  text = text.empty() ? number : text + "  (" + number + ")";
}

}  // namespace

// With suffix "Rec", short name "Eins" and posI 5 the line is "Rec: Eins  (5)". Without names,
// posI 5, tuner "DVB" and TunID 3 give "5 DVB [3]", with no suffix.
void TChannelMappingEntry::DisplayText(const std::string& suffix, std::string& text) const {
  if (user) {
    text = posS;
  } else {
    text = ChnS;
    if (!ChnL.empty()) text += "  (" + ChnL + ")";
    if (posI > 0) AppendNumber(text, std::to_string(posI));
    if (posF > 0) AppendNumber(text, FloatToStrGeneral(posF));
    if (!posS.empty()) text += "  " + posS;
  }
  if ((Tuner.empty() && TunID == -1) || !ChnS.empty() || !ChnL.empty()) {
    text = suffix + ": " + text;
  } else {
    if (!Tuner.empty()) text += " " + Tuner;
    if (TunID != -1) text += " [" + std::to_string(TunID) + "]";
  }
  text = TrimBlanks(text);
}

TChnMapTable::~TChnMapTable() { ClearAll(); }

void TChnMapTable::ClearAll() {
  if (OwnsObjects) {
    for (int i = 0; i < GetCount(); ++i) delete Entry(i);
  }
  Clear();
}

void TChnMapTable::DeleteUserEntries() {
  // Runs backwards because Delete moves later entries down. The user flag is read through the
  // pointer, so an allocation must be cleared of user entries before the owning table frees them.
  for (int i = GetCount() - 1; i >= 0; --i) {
    TChannelMappingEntry* entry = Entry(i);
    if (entry == nullptr || !entry->user) continue;
    if (OwnsObjects) delete entry;
    Delete(i);
  }
}

void TChnMapTable::AddEntry(std::int32_t key, TChannelMappingEntry* entry) {
  if (entry != nullptr) AddObject(key, entry);
}

}  // namespace qv
