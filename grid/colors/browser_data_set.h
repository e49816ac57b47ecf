#pragma once
// What every programme grid of the program shares: the colour schemes with the active one, soft
// motion of scrolling, a display option and the format of start times. Grids join it and get
// every change pushed into them.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/graphics/ext_picture.h"
#include "grid/colors/color_set.h"

namespace qv {

// The side of a grid the data set pushes its settings and colours into.
class TDataSetBrowser {
public:
  virtual void SetDisplayOption(bool Value) = 0;
  virtual void SetUseSoftMotion(bool Value) = 0;
  virtual void SetTimeFormat(const std::string& Value) = 0;
  // Takes the colours of the data set's active set.
  virtual void ApplyColors() = 0;
  // Drops everything drawn and waits for its data to be reloaded.
  virtual void ResetView() = 0;

protected:
  ~TDataSetBrowser() = default;
};

// One colour-set entry: the name it is listed under and the set.
struct TColorSetEntry {
  std::string Name;
  std::unique_ptr<TColorSet> Set;
};

class TTVBrowserDataSet {
public:
  // A new picture for a channel's key text, or none; the caller owns it.
  using TGetChannelLogo = std::function<std::unique_ptr<TExtPicture>(const std::string& Key)>;

  TTVBrowserDataSet() = default;
  TTVBrowserDataSet(const TTVBrowserDataSet&) = delete;
  TTVBrowserDataSet& operator=(const TTVBrowserDataSet&) = delete;

  TGetChannelLogo OnGetChannelLogo;
  bool DisplayOption = false;      // pushed into every grid by ApplySettings
  std::string TimeFormat = "hh:nn";

  const std::vector<TDataSetBrowser*>& Browsers() const { return browsers_; }
  const std::vector<TColorSetEntry>& ColorSets() const { return colorSets_; }
  TColorSet* ActiveColorSet() const { return activeColorSet_; }
  bool SoftMotion() const { return softMotion_; }

  // Joins the grid, pushes the settings and the active colours into it.
  void RegisterBrowser(TDataSetBrowser* Browser);
  void UnregisterBrowser(TDataSetBrowser* Browser);
  void ApplySettings(TDataSetBrowser& Browser) const;
  void ApplySettingsToAll() const;
  // Stored only; the caller pushes it with ApplySettingsToAll.
  void SetSoftMotion(bool Value) { softMotion_ = Value; }
  void ResetAllBrowsers();

  // Told of a line that does not convert, which is then passed over.
  using TBadLineEvent = std::function<void(const std::string& Line, const std::exception& Error)>;
  // Parses every line that is not empty and does not begin with "//" or "#". A line that does
  // not convert goes to OnBadLine when one is given, else throws std::invalid_argument, the
  // lines before it staying loaded.
  void LoadColorSets(const std::vector<std::string>& Lines, const TBadLineEvent& OnBadLine = {});
  // One line: a new set, or, from its "ID=" field on, the listed set of that ID (fields before
  // "ID=" then go to the discarded new set). The line's set becomes the active one. A line that
  // does not convert throws std::invalid_argument and changes nothing.
  void ParseColorSet(const std::string& Line);
  // The active set as a line, every field followed by Separator; nothing without an active set.
  void ColorSetToText(const std::string& Separator, std::string& Text) const;
  // Makes the first set of that ID active (the last listed when none has it) and applies it to
  // every grid; nothing when the active set has that ID already and it is not 0.
  void SelectColorSet(std::uint8_t Id);
  std::uint8_t GetActiveColorSetId() const { return activeColorSet_ ? activeColorSet_->ID : 0; }
  // Gives the set of that ID a new name; nothing for an empty name or an unknown ID.
  void RenameColorSet(std::uint8_t Id, const std::string& Name);

private:
  TColorSetEntry* FindEntry(std::uint8_t Id);

  std::vector<TDataSetBrowser*> browsers_;
  TColorSet* activeColorSet_ = nullptr;
  std::vector<TColorSetEntry> colorSets_;
  bool softMotion_ = false;
};

}  // namespace qv
