#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace qv::qvdata {

// A byte buffer for a whole output file, filled before it is read, so never cleared first. It
// lies on huge pages where the system offers them: taking megabytes in 4 KB pages, one fault
// each, costs more than decoding them.
class TLargeBuffer {
public:
  explicit TLargeBuffer(std::size_t size);  // std::bad_alloc when there is no memory
  ~TLargeBuffer();
  TLargeBuffer(const TLargeBuffer&) = delete;
  TLargeBuffer& operator=(const TLargeBuffer&) = delete;

  std::span<std::uint8_t> Bytes() const { return {data_, size_}; }

private:
  void* mapping_ = nullptr;
  std::size_t mapped_ = 0;
  std::uint8_t* data_ = nullptr;
  std::size_t size_;
};

}  // namespace qv::qvdata
