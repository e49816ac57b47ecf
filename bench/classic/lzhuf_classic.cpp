// lzhuf_classic e|d IN OUT: the test-only transcription of the published LZHUF as a program of
// its own, for whole-process timings beside qvdata. It reads and writes the same HZL framing
// ("!HZL", size, bits) so both programs work on the same files. Built with the benchmarks only.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/codecs/tests/lzhuf_reference.h"

namespace {

bool ReadFile(const char* path, std::vector<std::uint8_t>& bytes) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in) return false;
  std::uint8_t block[1 << 16];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) bytes.insert(bytes.end(), block, block + n);
  const bool ok = !std::ferror(in);
  std::fclose(in);
  return ok;
}

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::uint8_t> input;
  if (argc != 4 || (std::strcmp(argv[1], "e") != 0 && std::strcmp(argv[1], "d") != 0) || !ReadFile(argv[2], input)) {
    std::fprintf(stderr, "usage: lzhuf_classic e|d IN OUT\n");
    return 2;
  }
  std::vector<std::uint8_t> output;
  if (argv[1][0] == 'e') {
    const auto size = static_cast<std::uint32_t>(input.size());
    output = {'!', 'H', 'Z', 'L', static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
              static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
    const auto bits = qv::lzhuf_reference::Encode(input);
    output.insert(output.end(), bits.begin(), bits.end());
  } else {
    if (input.size() < 8) return 1;
    std::uint32_t size = 0;
    for (int k = 7; k >= 4; --k) size = (size << 8) | input[static_cast<std::size_t>(k)];
    output = qv::lzhuf_reference::Decode({input.begin() + 8, input.end()}, size);
  }
  return WriteFile(argv[3], output) ? 0 : 1;
}
