#pragma once
// The current skin as read from a .qvrskin file (ui/skinfile/skin_file_format.h): its header
// fields, its global settings (the plain fields inherited from TSkinSettings), its images and its
// entries. The engine can read the header alone, to list and check skins, and can drop the
// bulky images while no window needs them and read them again later. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/common_db.h"
#include "foundation/graphics/ext_picture.h"
#include "platform/core/clock.h"
#include "ui/skinfile/skin_button_look.h"
#include "ui/skinfile/skin_obj.h"
#include "ui/skinfile/skin_settings.h"

namespace qv {

class TSkinData : public TCommonDB, public TSkinSettings {
public:
  std::vector<std::string> SettingsText;
  // In file order; names compare without case and the first of equal names is found.
  std::vector<std::unique_ptr<TSkinResource>> Images;
  std::vector<std::unique_ptr<TSkinObj>> Entries;
  std::string FileName;         // the selected skin file; empty: none
  bool LoadPending = false;     // the content must still (or again) be read from the file
  double RequiredVersion = 0;   // lowest program version that may use the skin; 0 any
  TDateTime SkinDate = 0;
  std::string SkinName;
  std::string SkinAuthor;
  std::string Note;
  std::uint16_t EditionId = 0;  // 0: any edition
  std::unique_ptr<TExtPicture> Preview;

  TSkinData();

  // The empty skin: no file, default settings, no images or entries, SkinDate now.
  void Clear();
  // Drops images, entries and the settings text and marks the content as pending; the header,
  // the global settings and FileName stay.
  void FreeSkinData();
  // Selects path when it differs from FileName and exists: Clear, then FileName and
  // LoadPending are set. False (nothing changed) otherwise.
  bool SelectSkinFile(const std::string& path);
  // Reads the selected file. False for a missing, empty, unreadable or wrongly formatted file
  // or an error in its records, which is logged; what was read before the error stays.
  bool LoadSkin(bool HeaderOnly);
  // The same on the bytes of a skin file.
  bool LoadSkinFromBytes(const std::vector<std::uint8_t>& bytes, bool HeaderOnly);
  // True when the version text (such as "4.21", any separator) is a number of at least
  // RequiredVersion.
  bool SupportsProgramVersion(std::string_view versionText) const;
  // Posts WM_QV_SKINCHANGED (1, 0) to every registered window.
  void NotifySkinChanged();

  // The entry of the first of the ";"-separated names that the skin defines, or nullptr.
  TSkinObj* FindSkinObj(std::string_view names) const;
  const TSkinResource* FindImage(std::string_view name) const;
  // The picture callback of the skin image control. With an entry found: picture is created
  // when missing and reads the entry's glyph, or is freed when the entry has none. Without an
  // entry picture stays as it is.
  void GetEntryPicture(std::unique_ptr<TExtPicture>& picture, std::string_view names) const;

  // Reads SettingsText: global settings and entries (the entries are built anew). Raises
  // std::invalid_argument for a value that does not convert.
  void ParseSettingsText();

private:
  void ReadContent(std::vector<std::uint8_t> content);
};

}  // namespace qv
