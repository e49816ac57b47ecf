#pragma once
// Which files found by the search the import may offer: only the user's own, in folders that no
// one but the user or root can write, so that a file planted by someone else (in the shared
// temporary folder, on a shared disk) never becomes the user's settings, marks or day files.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace qv {

struct TPathOwner {
  unsigned Uid = 0;
  unsigned Mode = 0;  // the permission bits, the sticky bit included
};
using TPathOwnerReader = std::function<std::optional<TPathOwner>(const std::string& Path)>;

// The owner and mode of the path itself (a link is not followed); none when it cannot be read.
std::optional<TPathOwner> ReadPathOwner(const std::string& Path);

class TOfferedFiles {
public:
  TOfferedFiles(unsigned User, TPathOwnerReader Reader);

  // The file belongs to the user and no one else can write it; its folder and every folder
  // above belong to the user or root and no one else can write them, but for a folder of root
  // with the sticky bit above the file's folder (as the temporary folder), where no one else
  // can move the user's folder away.
  bool MayOffer(const std::string& Folder, const std::string& FileName);

private:
  bool SafeFolder(const std::string& Folder, bool FilesFolder);

  unsigned user_;
  TPathOwnerReader reader_;
  std::map<std::pair<std::string, bool>, bool> folders_;  // the verdicts so far
};

// Path lies in Folder or below it.
bool InsideFolder(const std::string& Path, const std::string& Folder);

}  // namespace qv
