#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/large_pages.h"

namespace qv::qvdata {

// Replaces the file at path safely (path is either left as it was or holds all of bytes);
// ECommandError, naming the file, on failure or when path is a folder, a device or a link.
// Not flushed to the disc: an output is made again from its input, as other conversion tools
// have it, and the wait would cost more than the conversion.
void WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes);

// A large input's bytes where the system's file cache holds them, mapped read-only with all
// their pages at once: no fresh memory is cleared and filled for them, which on a virtual
// machine costs about as much as decoding them. What cannot be mapped (no plain file, an empty
// one) is read whole, so a missing or unreadable file is reported as the reader reports it. The
// file must not change while it is mapped, as holds for a conversion tool's input.
class TInputFile {
public:
  explicit TInputFile(const std::string& path);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  std::span<const std::uint8_t> Bytes() const { return mapping_ ? mapped_ : read_.Bytes(); }

private:
  void* mapping_ = nullptr;
  std::span<const std::uint8_t> mapped_;
  TLargePageBytes read_;
};

}  // namespace qv::qvdata
