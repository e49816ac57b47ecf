/*
 * Opens the file dialog with a single filter, where "Channel map" and "xml" give "Channel map
 * (*.xml)".
 */
#include "recording/recorderdialogs/choose_file.h"

namespace qv {

std::string ChooseFile(QWidget* Owner, TFileChoice Choice, const std::string& Folder, const std::string& Description,
                       const std::string& Extension) {
  return RunFileDialog(Owner, {.Choice = Choice, .Folder = Folder, .Filters = Description + "  (*." + Extension + ")"});
}

}  // namespace qv
