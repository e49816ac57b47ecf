#pragma once
// Finding the user files of an older installation on the local disks: the marks file
// remarks.dat, the settings file config.dat and folders of day files ("vd*.dat"). The search
// walks the folders itself, hidden ones included; it never follows a symbolic link and never
// enters /proc or /sys, so that link loops and the kernel's endless trees cannot hold it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

enum TOldFileKind : std::uint8_t { ofkRemarks = 1, ofkConfig = 2, ofkDayFiles = 3 };

struct TOldFile {
  TOldFileKind Kind = ofkRemarks;
  std::string Folder;  // without a trailing "/"
  std::string FileName;
  std::uintmax_t Size = 0;
};

class TOldInstallSearch {
public:
  // Told of every folder before it is read and after each of its entries; false ends the search.
  std::function<bool(const std::string& Folder)> OnFolder;
  std::function<bool()> OnEntry;
  std::function<void(const TOldFile& File)> OnFound;
  // Folders that are searched as roots of their own and so not entered from another root.
  std::vector<std::string> OwnRoots;

  // False when a handler ended the search.
  bool SearchFolder(const std::string& Folder);
};

}  // namespace qv
