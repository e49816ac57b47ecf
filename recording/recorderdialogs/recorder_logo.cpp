/*
 * Tries the file names in the order given, so that a missing or undecodable picture merely leads
 * on to the next name.
 */
#include "recording/recorderdialogs/recorder_logo.h"

#include <filesystem>

namespace qv {

QPixmap LoadRecorderLogo(const std::string& Folder, const std::vector<std::string>& FileNames) {
  for (const std::string& name : FileNames) {
    const std::filesystem::path path = std::filesystem::path(Folder) / name;
    // Taking the error here keeps a failing file query from throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;
    QPixmap picture;
    if (picture.load(QString::fromStdString(path.string()))) return picture;
  }
  return {};
}

}  // namespace qv
