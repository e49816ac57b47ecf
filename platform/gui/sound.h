#pragma once
// The system sound service: the number of wave-output devices, playing a sound file or sound
// alias with the platform's play flags, and stopping whatever the program plays.
#include "platform/gui/service_slot.h"

#include <string>
#include <vector>

namespace qv {

// Play flags with the platform's values; without SND_ASYNC a sound plays synchronously.
constexpr unsigned SND_ASYNC = 0x1;
constexpr unsigned SND_NODEFAULT = 0x2;
constexpr unsigned SND_LOOP = 0x8;
constexpr unsigned SND_NOSTOP = 0x10;

class TSound {
public:
  virtual ~TSound() = default;
  virtual int OutputDeviceCount() const = 0;
  // False when the sound could not be played.
  virtual bool Play(const std::string& sound, unsigned flags) = 0;
  virtual void Stop() = 0;
  // Wave files through Qt Multimedia, counting the real audio outputs.
  static TSound& Default();
};

inline TSound& Sound() { return ScopedService<TSound>::Current(); }

struct TFakeSound : TSound {
  struct TPlay {
    std::string sound;
    unsigned flags = 0;
  };
  int devices = 1;
  bool playResult = true;
  std::vector<TPlay> plays;
  int stops = 0;

  int OutputDeviceCount() const override { return devices; }
  bool Play(const std::string& sound, unsigned flags) override {
    plays.push_back({sound, flags});
    return playResult;
  }
  void Stop() override { ++stops; }
};

}  // namespace qv
