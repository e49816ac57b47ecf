/*
 * Finds the language files, settles on one language and serves its texts by number. The expected
 * order is ScanLanguageFiles, ReadLanguageSetting, ChooseLanguage, then ActivateLanguage, each
 * building on the Entries or SelectedId left by those before. SelectedId is the wish and LoadedId
 * what is in use; they meet when activation succeeds. Text readers on other threads work from
 * loaded_, a table and its id that are swapped together under a lock.
 */
#include "foundation/support/language.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "foundation/files/global_paths.h"
#include "platform/core/diagnostics.h"
#include "platform/core/program_messages.h"
#include "platform/core/registry.h"
#include "platform/core/registry_values.h"
#include "platform/core/user_language.h"

namespace qv {
namespace {

constexpr std::uint16_t German = 7;
constexpr std::string_view TitleMarker = "{ProgramTitel}";
constexpr std::string_view SectionMarker = "{$LangID=";

bool SameAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

std::string ReplaceTitle(std::string text, const std::string& title) {
  std::size_t at = 0;
  // Adding on the left avoids the wrap-around that subtracting from a shorter text's unsigned size
  // would cause.
  while (at + TitleMarker.size() <= text.size()) {
    if (SameAsciiCase(std::string_view(text).substr(at, TitleMarker.size()), TitleMarker)) {
      text.replace(at, TitleMarker.size(), title);
      // Steps over the inserted title, so a title that contains the marker itself is not replaced
      // again without end.
      at += title.size();
    } else {
      ++at;
    }
  }
  return text;
}

}  // namespace

int TLanguage::ScanLanguageFiles() {
  std::error_code error;
  if (!std::filesystem::is_directory(LangFolder, error)) return ErrLanguagePathNotFound;
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(LangFolder, error)) {
    if (item.is_regular_file(error) && SameAsciiCase(item.path().extension().string(), ".lng")) {
      files.push_back(item.path());
    }
  }
  // The platform lists a folder in no particular order; name order keeps the choice stable.
  std::ranges::sort(files);
  // The order matters beyond display: look-ups take the first entry with an id, and the first
  // entry is the last resort of ChooseLanguage. A file that cannot be read ends the scan with an
  // exception.
  for (const auto& file : files) {
    auto entry = std::make_unique<TLangEntry>();
    entry->FileName = file.string();
    entry->LoadFromFile(true);
    Entries.push_back(std::move(entry));
  }
  return 0;
}

namespace {

// The installer stores the platform's full language id; the table knows the primary ids.
std::uint16_t InstallerLanguageToPrimaryId(std::string_view text) {
  // "1031" gives 7. Empty text, trailing characters or an id not in the map give 0, which leaves
  // the decision to ChooseLanguage.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  static constexpr std::pair<int, std::uint16_t> Map[] = {
      {1030, 6}, {1031, 7}, {1033, 9}, {1034, 10}, {1035, 11},
      {1036, 12}, {1040, 16}, {1043, 19}, {1044, 20}, {1053, 29}};
  for (const auto& [installer, primary] : Map)
    if (installer == value) return primary;
  return 0;
}

}  // namespace

void TLanguage::ReadLanguageSetting() {
  if (ForcedLanguageId) {
    if (const std::uint16_t forced = ForcedLanguageId(); forced != 0) {
      // A forced language returns before the registry is touched, so the user's stored choice
      // stays as it was.
      SelectedId = forced;
      return;
    }
  }
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (registry.OpenKey(GlobalRegistryKey, true) && !registry.ValueExists("Language"))
      registry.WriteInteger("Language", 0);
  } catch (const ERegistryException& error) {
    PlatformLog(LogWarning, std::string("language setting: ") + error.what());
  }
  // A value of another kind counts as none, so that the installer's choice still applies.
  SelectedId = static_cast<std::uint16_t>(
      ReadRegistryInteger(HKEY_CURRENT_USER, GlobalRegistryKey, "Language").value_or(0));
  if (SelectedId == 0)
    SelectedId = InstallerLanguageToPrimaryId(
        ReadRegistryText(HKEY_CURRENT_USER, GlobalRegistryKey, "Installer_Language").value_or(""));
}

void TLanguage::SaveLanguageSetting() const {
  try {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    // Stores the language in use, not the one merely selected. If none was loaded this writes 0,
    // and the next start turns to the installer's choice.
    if (registry.OpenKey(GlobalRegistryKey, true)) registry.WriteInteger("Language", LoadedId);
  } catch (const ERegistryException& error) {
    PlatformLog(LogWarning, std::string("language setting: ") + error.what());
  }
}

// Each step overwrites SelectedId with the next candidate and stops at the first that has an
// entry. When it returns false, SelectedId is left at German although no entry matches.
bool TLanguage::ChooseLanguage() {
  if (HasLanguageId(SelectedId)) return true;
  SelectedId = PrimaryLangId(GetUserDefaultLangID());
  if (SelectedId != 0 && HasLanguageId(SelectedId)) return true;
  SelectedId = German;
  if (HasLanguageId(SelectedId)) return true;
  if (Entries.empty()) return false;
  SelectedId = Entries.front()->PrimaryId;
  return true;
}

void TLanguage::ActivateLanguage() {
  // An id of 0 means nothing is loaded, so equality alone would not prove that the texts are
  // there.
  if (LoadedId != 0 && LoadedId == SelectedId) return;
  TLangEntry* entry = FindLanguage(SelectedId);
  if (!entry) return;
  // Loaded before the switch, so a file that fails to read leaves the old language in place.
  entry->LoadFromFile(false);
  // Frees the old entry's hold on its table; loaded_ and readers that copied it keep the table
  // alive until they let go.
  if (current_ && current_ != entry) current_->ClearTexts();
  current_ = entry;
  {
    std::lock_guard guard(loadedLock_);
    // Must precede the loop below, because GetText reads loaded_ and would otherwise cache the old
    // language's texts.
    loaded_ = {entry->Texts, entry->PrimaryId};
  }
  for (std::size_t i = 0; i < CachedTextNumbers.size(); ++i) {
    CachedTexts[i] = GetText(CachedTextNumbers[i]);
  }
  // Posted before LoadedId changes, since the message carries the previous id as its second value.
  PostToWindows(WM_QV_LANGUAGECHANGED, SelectedId, LoadedId);
  LoadedId = SelectedId;
}

TLangEntry* TLanguage::FindLanguage(int id) const {
  const int index = IndexOfLanguage(id);
  return index < 0 ? nullptr : Entries[static_cast<std::size_t>(index)].get();
}

int TLanguage::IndexOfLanguage(int id) const {
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    // Only the low 16 bits of id count, so 65543 finds the entry with id 7.
    if (Entries[i]->PrimaryId == static_cast<std::uint16_t>(id)) return static_cast<int>(i);
  }
  return -1;
}

int TLanguage::GetLanguageIdAt(int index) const {
  if (index < 0 || index >= static_cast<int>(Entries.size())) return -1;
  return Entries[static_cast<std::size_t>(index)]->PrimaryId;
}

// Holds the lock just for the copy. The copied pointer keeps the table alive while the caller
// searches it, even if another language is activated meanwhile.
TLanguage::TLoaded TLanguage::Loaded() const {
  std::lock_guard guard(loadedLock_);
  return loaded_;
}

std::string TLanguage::GetText(std::int32_t id) const {
  const TLoaded loaded = Loaded();
  if (!loaded.texts) return {};
  std::string text = FindText(*loaded.texts, id);
  // Most of the work is skipped for texts without a brace. With ProductTitle unset, the marker is
  // replaced by nothing.
  if (text.find('{') == std::string::npos) return text;
  return ReplaceTitle(std::move(text), ProductTitle ? ProductTitle() : std::string());
}

std::string TLanguage::GetTextNoAccel(std::int32_t id) const {
  std::string text = GetText(id);
  // Runs after the title is inserted, so an "&" in the product title is removed too.
  std::erase(text, '&');
  return text;
}

// With language 7 loaded, "A{$LangID=7}B{$LangID=9}C{$LangID=0}D" gives "ABD". The table and id
// are taken once, so a switch midway cannot mix two languages.
std::string TLanguage::FilterLangIdSections(std::string_view text) const {
  const TLoaded loaded = Loaded();
  std::string result;
  bool keep = true;
  for (;;) {
    const auto marker = text.find(SectionMarker);
    if (keep) result += text.substr(0, marker);
    if (marker == std::string_view::npos) return result;
    text.remove_prefix(marker + SectionMarker.size());
    const auto close = text.find('}');
    const auto number = text.substr(0, close);
    int id = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id);
    // A number that cannot be read counts as 0, so its section is kept for every loaded language.
    if (error != std::errc() || end != number.data() + number.size()) id = 0;
    // With no language loaded, only the text before the first marker is kept.
    keep = loaded.texts && (id == 0 || id == loaded.primaryId);
    // A marker without a closing brace uses up the rest of the text.
    text.remove_prefix(close == std::string_view::npos ? text.size() : close + 1);
  }
}

}  // namespace qv
