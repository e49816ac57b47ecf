#pragma once
// A non-visual sound player over the system sound service: a sound file played with the
// platform's flags, or a sound resource of the program module (of which it carries none).
#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

enum class TWhereWave { wwInFile, wwInExe };

using TWaveOptions = std::uint8_t;
constexpr TWaveOptions woSync = 1;
constexpr TWaveOptions woNoDefault = 2;
constexpr TWaveOptions woLoop = 4;
constexpr TWaveOptions woNoStop = 8;

class TWave {
public:
  // The name holds at most this many characters; a longer one is cut.
  static constexpr std::size_t MaxWaveNameLength = 255;

  TWhereWave WhereWave = TWhereWave::wwInFile;
  TWaveOptions Options = woSync | woNoDefault | woNoStop;

  const std::string& WaveName() const { return waveName_; }
  void SetWaveName(const std::string& name);

  // False at once without a wave-output device; else whether the sound service played it.
  bool Play() const;
  // Stops any sound the program plays.
  void Stop() const;

private:
  std::string waveName_;
};

}  // namespace qv
