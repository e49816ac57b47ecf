#pragma once
// The set-up program's looks from skin.zip beside it: the archive's bitmaps, kept in memory
// under their entry names without extension ("DialogBackground.bmp" is "DialogBackground"),
// and the [Dialog] settings of its Skin.ini. Without the archive every bitmap is missing and
// every setting has its default, and the program draws with the system's looks.
//
// Skin.ini is extracted into a folder of this skin's own (readable by the user only, removed
// with the skin) and read there on each question; when it has gone, the next question extracts
// it again.
#include "foundation/graphics/color.h"
#include "platform/gui/bitmap.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qv {

class CUnzipArchive;

// The frames of one button look: frame time in milliseconds to its bitmap.
using CFrameMap = std::map<unsigned, const TBitmap*>;

// The magenta that is transparent in button bitmaps.
constexpr TColor SkinTransparentColor = 0xFF00FF;

class CSkin {
public:
  CSkin() = default;
  ~CSkin();
  CSkin(const CSkin&) = delete;
  CSkin& operator=(const CSkin&) = delete;

  // False when the archive cannot be opened; the bitmaps are then left as they were.
  bool LoadArchive(const std::string& path);

  // The bitmap of exactly that name (letter case counts), or nullptr. It stays the skin's.
  const TBitmap* GetBitmap(const std::string& name) const;
  // The bitmaps named prefix (letter case ignored) followed by nothing or by decimal digits,
  // under the time those digits give (none: 0): Button_Over, Button_Over250 and
  // Button_Over500 are frames at 0, 250 and 500 ms; Button_Overlay is none of them.
  void CollectFrames(const std::string& prefix, CFrameMap& frames) const;

  std::int32_t GetInt(const std::string& section, const std::string& key, std::int32_t defaultValue) const;
  // "true" and "false" in any letter case; anything else gives the default.
  bool GetBool(const std::string& section, const std::string& key, bool defaultValue) const;
  std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
  // Three decimal numbers "red green blue", each taken modulo 256; components left out are 0.
  TColor GetColor(const std::string& section, const std::string& key, TColor defaultValue) const;
  // The leading whole numbers of the value, split at blanks, commas, tabs and line feeds.
  bool GetIntList(const std::string& section, const std::string& key, std::vector<int>& values) const;
  // Left, top, right, bottom: true only when the value holds exactly four numbers.
  bool GetFourInts(const std::string& section, const std::string& key, std::array<int, 4>& values) const;

  // Where the extracted Skin.ini lies (empty before the first extraction); for tests.
  const std::string& SettingsPath() const { return settingsPath_; }

private:
  std::string ReadValue(const std::string& section, const std::string& key, const std::string& defaultValue) const;
  void ExtractSettingsFile(const CUnzipArchive& archive) const;
  void EnsureSettingsFile() const;

  std::string archivePath_;
  std::unordered_map<std::string, std::unique_ptr<TBitmap>> bitmaps_;
  // The settings file is found again on demand, also from a const question.
  mutable std::string folder_;
  mutable std::string settingsPath_;
};

}  // namespace qv
