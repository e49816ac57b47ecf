#pragma once
// The language table: finds the language files, chooses the language (edition, registry,
// installer, the user's language, German, the first file), loads one file's texts at a time,
// hands out texts by number and tells its registered windows when the language changes
// (WM_QV_LANGUAGECHANGED, wParam new id, lParam previous id).
//
// Everything runs on the main thread except GetText, GetTextNoAccel and FilterLangIdSections,
// which any thread may call at any time, also while a language is being activated.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/common_db.h"
#include "foundation/support/lang_entry.h"

namespace qv {

// ScanLanguageFiles when the language folder does not exist.
constexpr int ErrLanguagePathNotFound = 281002700;

class TLanguage : public TCommonDB {
public:
  // Numbers of the texts cached at each activation (the last two are the time and date
  // formats of the display code).
  static constexpr std::array<std::int32_t, 7> CachedTextNumbers = {
      114010030, 114010020, 114010021, 114010022, 114010023, 114010010, 114010011};

  // One per language file, in the order found; Entries[i]->Name is the list's name.
  std::vector<std::unique_ptr<TLangEntry>> Entries;
  std::uint16_t LoadedId = 0;    // 0 while none is loaded
  std::uint16_t SelectedId = 0;  // 0 while none is chosen
  std::string LangFolder;
  // The texts of CachedTextNumbers, in that order.
  std::array<std::string, CachedTextNumbers.size()> CachedTexts;

  // The edition's settings; set by the start sequence before any text is read.
  std::function<std::string()> ProductTitle;         // replaces "{ProgramTitel}"
  std::function<std::uint16_t()> ForcedLanguageId;  // 0 or unset: the edition forces none

  TLangEntry* Current() const { return current_; }

  // 0, or ErrLanguagePathNotFound. Reads the header of every "*.lng" file of LangFolder.
  int ScanLanguageFiles();
  // The edition's forced language, else the registry value "Language" (written as 0 when
  // missing), else the installer's choice "Installer_Language"; 0 when none of them names one.
  // The key is GlobalRegistryKey under HKEY_CURRENT_USER.
  void ReadLanguageSetting();
  // Stores LoadedId as "Language" for the next start.
  void SaveLanguageSetting() const;
  // False only when there is no language file.
  bool ChooseLanguage();
  // Loads the selected language unless it is loaded already. Raises when its file cannot be
  // read.
  void ActivateLanguage();

  bool HasLanguage() const { return SelectedId != 0; }
  bool HasLanguageId(int id) const { return FindLanguage(id) != nullptr; }
  TLangEntry* FindLanguage(int id) const;
  int IndexOfLanguage(int id) const;
  int GetLanguageIdAt(int index) const;

  // The text of the number in the loaded language with "{ProgramTitel}" (any letter case)
  // replaced by the product title; empty when missing or no language is loaded.
  std::string GetText(std::int32_t id) const;
  // GetText without any "&".
  std::string GetTextNoAccel(std::int32_t id) const;
  // Keeps the part before the first "{$LangID=n}" marker and each marked section whose n is 0
  // or the loaded language's id.
  std::string FilterLangIdSections(std::string_view text) const;

private:
  struct TLoaded {
    std::shared_ptr<const TLangTexts> texts;
    std::uint16_t primaryId = 0;
  };
  TLoaded Loaded() const;

  TLangEntry* current_ = nullptr;
  mutable std::mutex loadedLock_;  // guards loaded_, which other threads read
  TLoaded loaded_;
};

}  // namespace qv
