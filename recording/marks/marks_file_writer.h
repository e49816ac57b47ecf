#pragma once
// How the marks store puts remarks.dat on the disc: the new bytes go to a temporary file beside
// it, flushed to the disc, then the present file becomes the backup and the temporary file takes
// its name. A kill at any moment leaves the previous data in one of the two files.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// True when FileName holds Bytes; otherwise Error names the failure and FileName is as it was.
// An empty BackupFileName keeps no backup.
bool WriteMarksFile(const std::string& FileName, const std::string& BackupFileName,
                    const std::vector<std::uint8_t>& Bytes, std::string& Error);

}  // namespace qv
