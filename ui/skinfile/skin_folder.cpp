/*
 * Loads the picture files of one folder, without its subfolders, as skin images named by each
 * picture's FileName; files whose extension is no known picture kind are left out.
 */
#include "ui/skinfile/skin_folder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace qv {

std::vector<TSkinImage> ReadSkinFolder(const std::string& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const TPictureKind kind = PictureKindOfExtension(UpperExtension(it->path().filename().string()));
    if (it->is_regular_file() && kind != TPictureKind::None && kind != TPictureKind::Unknown) files.push_back(it->path());
  }
  if (error) throw std::runtime_error("cannot list the folder " + folder + ": " + error.message());
  // Directory iteration has no fixed order; sorting gives the same image order on every run.
  std::sort(files.begin(), files.end());
  std::vector<TSkinImage> images(files.size());
  for (std::size_t k = 0; k < files.size(); ++k) {
    images[k].Picture.LoadFromFile(files[k].string());
    images[k].Name = images[k].Picture.FileName;
  }
  return images;
}

}  // namespace qv
