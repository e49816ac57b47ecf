#include "shell/sequence/skin_loading.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "foundation/files/global_paths.h"
#include "foundation/settings/wide_tag_items.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/log.h"
#include "foundation/support/sys_info.h"
#include "platform/core/diagnostics.h"
#include "shell/services/global_services.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

bool IsSkinFileName(const std::string& Name) {
  constexpr std::string_view extension = ".qvrskin";
  return Name.size() > extension.size() &&
         strcasecmp(Name.c_str() + Name.size() - extension.size(), extension.data()) == 0;
}

// The edition's own list: one file name a line.
std::vector<std::string> SkinNames(const std::string& Text) {
  std::vector<std::string> names = SplitLines(Text);
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
  return names;
}

bool EditionFits(std::uint16_t SkinEdition) {
  const TModifier& edition = *GlobalModifier;
  return SkinEdition == edition.EditionNumber || (edition.AcceptNeutralSkins != 0 && SkinEdition == 0);
}

// The low byte of the skin's recommendation; a skin without one leaves the colour set alone.
void ApplySkinColorSet() {
  const std::int32_t recommended = GlobalSkin->ColSetRecommended;
  if (recommended < 0) return;
  const auto id = static_cast<std::uint8_t>(recommended & 0xFF);
  if (GlobalSettings) GlobalSettings->ColorSetId = id;
  if (BrowserDataSet) BrowserDataSet->SelectColorSet(id);
}

}  // namespace

void SearchSkinFiles() {
  if (!SkinFileList) SkinFileList = std::make_unique<std::vector<std::string>>();
  const std::string& folder = GlobalPaths.SkinFolder;
  WriteLog(LogPlain, "searching for skinfiles in " + folder);
  if (GlobalModifier && !GlobalModifier->SkinFiles.empty()) {
    *SkinFileList = SkinNames(GlobalModifier->SkinFiles);
  } else {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (!it->is_directory(error) && IsSkinFileName(name)) found.push_back(name);
    }
    std::sort(found.begin(), found.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    for (const std::string& name : found) {
      SkinFileList->push_back(name);
      WriteLog(LogPlain, "found " + folder + "/" + name);
    }
  }
  WriteLog(LogPlain, "%");
}

std::int32_t TrySkinFile(const std::string& Name) {
  TSkinNew& skin = *GlobalSkin;
  skin.Clear();
  skin.SelectSkinFile(GlobalPaths.SkinFolder + "/" + Name);
  std::int32_t code = 0;
  if (!skin.LoadSkin(false)) {
    code = ErrSkinNotLoaded;
  } else if (!skin.SupportsProgramVersion(GlobalVersionInfo.Text)) {
    code = ErrSkinVersion;
  } else if (!EditionFits(skin.EditionId)) {
    code = ErrSkinEdition;
  }
  if (code == 0) {
    skin.NotifySkinChanged();
    return 0;
  }
  WriteLog(LogError, std::to_string(code) + " = " + GetErrorCodeText(code));
  skin.Clear();
  return code;
}

bool LoadSkinWithFallback(const std::string& Name, bool ApplyColorSet) {
  if (!SkinFileList || SkinFileList->empty()) {
    WriteLog(LogError, "no skinfiles found, reinstall!");
    return false;
  }
  WriteLog(LogPlain, "loading skinsource");
  bool loaded = !Name.empty() && TrySkinFile(Name) == 0;
  if (loaded && ApplyColorSet) ApplySkinColorSet();
  if (!loaded) loaded = TrySkinFile(GlobalModifier->DefaultSkin) == 0;
  for (std::size_t i = 0; !loaded && i < SkinFileList->size(); ++i) loaded = TrySkinFile((*SkinFileList)[i]) == 0;
  WriteLog(LogPlain, "%");
  return loaded;
}

}  // namespace qv
