#pragma once
// Finding the skin files and loading a skin with its fallbacks: the requested file, then the
// edition's default skin, then every skin found, until one loads, fits this program's version
// and the edition.
#include <cstdint>
#include <string>

namespace qv {

// The skin-load codes; their texts come through the language table.
constexpr std::int32_t ErrSkinVersion = 282000001;
constexpr std::int32_t ErrSkinEdition = 282000002;
constexpr std::int32_t ErrSkinNotLoaded = 282000003;

// Fills SkinFileList (created when missing) with the edition's own list, or else with the
// ".qvrskin" files of the skin folder, logging each.
void SearchSkinFiles();
// 0 when the skin folder's file loaded into GlobalSkin and fits; else the skin-load code, logged,
// with GlobalSkin cleared again.
std::int32_t TrySkinFile(const std::string& Name);
// False, logged, when no skin could be loaded. An empty Name (no skin chosen yet) is not tried.
// With ApplyColorSet, a skin loaded by Name makes the colour set it recommends the user's and
// the grids'.
bool LoadSkinWithFallback(const std::string& Name, bool ApplyColorSet);

}  // namespace qv
