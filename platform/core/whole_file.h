#pragma once
// Reading a whole file in one go: one open, the size from the open file, one read of that size
// (more only when the file grows meanwhile), so readers of many files pay no per-byte or
// per-file checks beyond the open.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/large_pages.h"

namespace qv {

// A file that could not be opened or read; the message names the path and the system's reason.
class EFileReadError : public std::runtime_error {
public:
  EFileReadError(const std::string& text, int error, bool missing)
      : std::runtime_error(text), Error(error), Missing(missing) {}
  int Error;     // errno
  bool Missing;  // nothing at the path (or a folder on the way is missing)
};

// Replaces bytes by the file's content, reusing its capacity; raises EFileReadError.
void ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
// Into memory of its own on large pages, not cleared first: for large files read once.
void ReadWholeFile(const std::string& path, TLargePageBytes& bytes);
// The file's content as text, read the same way; raises EFileReadError.
std::string ReadWholeFileText(const std::string& path);

// The same for callers to whom a missing and an unreadable file are alike: false (bytes empty)
// or nothing instead of the error.
bool TryReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);
std::optional<std::string> TryReadWholeFileText(const std::string& path);

}  // namespace qv
