#pragma once
// Copying folders and files into a target folder, as the data-folder move needs it: each
// source lands in the target under its own name, folders with everything below them, files
// already there are replaced. A link that points below the source's own folder brings what it
// points to; any other link becomes a link to the same place, so it is never followed out.
// The caller learns the progress after each file and may cancel.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

struct TCopyProgress {
  std::uintmax_t BytesDone = 0;
  std::uintmax_t BytesTotal = 0;
  std::string CurrentFile;
};

// False cancels the copy.
using TCopyProgressEvent = std::function<bool(const TCopyProgress& Progress)>;

// True when every source was copied; false on the first failure (Error names it) or a cancel
// (Error empty). Then everything the copy made in Target is removed again.
bool CopyIntoFolder(const std::vector<std::string>& Sources, const std::string& Target,
                    const TCopyProgressEvent& Progress, std::string& Error);

}  // namespace qv
