/*
 * Keeps the colour sets and shared settings and pushes them into the registered grids. Lines go
 * through LoadColorSets to ParseColorSet, which fills a new or listed set and ends in
 * SelectColorSet, where the grids are told to take the colours. The grids are held as plain
 * pointers, so each must be unregistered before it is destroyed.
 */
#include "grid/colors/browser_data_set.h"

#include <algorithm>
#include <stdexcept>

namespace qv {

void TTVBrowserDataSet::RegisterBrowser(TDataSetBrowser* Browser) {
  if (!Browser) return;
  browsers_.push_back(Browser);
  ApplySettings(*Browser);
  Browser->ApplyColors();
}

void TTVBrowserDataSet::UnregisterBrowser(TDataSetBrowser* Browser) {
  const auto it = std::find(browsers_.begin(), browsers_.end(), Browser);
  if (it != browsers_.end()) browsers_.erase(it);
}

void TTVBrowserDataSet::ApplySettings(TDataSetBrowser& Browser) const {
  Browser.SetDisplayOption(DisplayOption);
  Browser.SetUseSoftMotion(softMotion_);
  Browser.SetTimeFormat(TimeFormat);
}

void TTVBrowserDataSet::ApplySettingsToAll() const {
  for (TDataSetBrowser* browser : browsers_) ApplySettings(*browser);
}

void TTVBrowserDataSet::ResetAllBrowsers() {
  for (TDataSetBrowser* browser : browsers_) browser->ResetView();
}

void TTVBrowserDataSet::LoadColorSets(const std::vector<std::string>& Lines, const TBadLineEvent& OnBadLine) {
  for (const std::string& line : Lines) {
    if (line.empty() || line.starts_with("//") || line.starts_with("#")) continue;
    if (!OnBadLine) {
      ParseColorSet(line);
      continue;
    }
    try {
      ParseColorSet(line);
    } catch (const std::invalid_argument& error) {
      OnBadLine(line, error);
    }
  }
}

void TTVBrowserDataSet::ParseColorSet(const std::string& Line) {
  // Converted in full first, so that a bad field leaves every set as it was.
  const std::vector<TColorSetField> fields = ParseColorSetFields(Line);
  auto fresh = std::make_unique<TColorSet>();
  TColorSet* current = fresh.get();
  for (const TColorSetField& field : fields) {
    ApplyColorSetField(*current, field);
    // Once a listed set has been taken over, fresh is empty and a further ID field no longer
    // switches sets.
    if (field.Kind != TColorSetField::TKind::Id || !fresh) continue;
    if (TColorSetEntry* listed = FindEntry(field.Id)) {
      fresh.reset();
      current = listed->Set.get();
    }
  }
  // Without this, SelectColorSet would return early when the line changed the set already active,
  // and the grids would keep the old colours.
  activeColorSet_ = nullptr;
  // The braces evaluate from left to right, so the name is copied before the set is moved. current
  // stays valid because the set itself does not move.
  if (fresh) colorSets_.push_back({fresh->Name, std::move(fresh)});
  SelectColorSet(current->ID);
}

void TTVBrowserDataSet::ColorSetToText(const std::string& Separator, std::string& Text) const {
  if (activeColorSet_) Text = ColorSetText(*activeColorSet_, Separator);
}

void TTVBrowserDataSet::SelectColorSet(std::uint8_t Id) {
  if (activeColorSet_ && activeColorSet_->ID == Id && Id != 0) return;
  for (TColorSetEntry& entry : colorSets_) {
    // Assigned before the test, so a search without a match ends on the last set.
    activeColorSet_ = entry.Set.get();
    if (entry.Set->ID == Id) break;
  }
  if (!activeColorSet_) return;
  for (TDataSetBrowser* browser : browsers_) browser->ApplyColors();
}

void TTVBrowserDataSet::RenameColorSet(std::uint8_t Id, const std::string& Name) {
  if (Name.empty()) return;
  if (TColorSetEntry* entry = FindEntry(Id)) {
    // The name is stored twice, in the set and in its entry, and both must agree.
    entry->Set->Name = Name;
    entry->Name = Name;
  }
}

// The result points into colorSets_ and is invalid once a set is added.
TColorSetEntry* TTVBrowserDataSet::FindEntry(std::uint8_t Id) {
  const auto it = std::find_if(colorSets_.begin(), colorSets_.end(),
                               [Id](const TColorSetEntry& e) { return e.Set->ID == Id; });
  return it == colorSets_.end() ? nullptr : &*it;
}

}  // namespace qv
