#pragma once
// The shared state of the programme grids (BrowserDataSet) until the grid's own lands: its
// colour-set list with the selected set, and the display values the start hands it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv::standin {

struct TColorSet {
  std::int32_t Id = 0;
  std::string Name;
  std::string Line;  // the definition as read
};

class TTVBrowserDataSet {
public:
  std::vector<TColorSet> ColorSets;
  std::int32_t SelectedColorSet = 0;
  bool DisplayFlag = false;
  bool SoftMotion = false;
  std::string TimeFormatText;
  std::function<void()> PaintHandler;  // the edition's paint handler

  void SelectColorSet(std::int32_t Id) { SelectedColorSet = Id; }
  void SetSoftMotion(bool Value) { SoftMotion = Value; }
  // Each line one colour set ("ID=7; Name=...; ..."); lines without an id are skipped.
  void LoadColorSets(const std::vector<std::string>& Lines);
  bool ParseColorSet(const std::string& Line);
  void RenameColorSet(std::int32_t Id, const std::string& Name);
  void ResetAllBrowsers() {}
  void ApplySettingsToAll() {}
};

}  // namespace qv::standin
