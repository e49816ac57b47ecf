#include "platform/gui/sound.h"

namespace qv {
namespace {

class TNoSoundDevice : public TSound {
public:
  int OutputDeviceCount() const override { return 0; }
  bool Play(const std::string&, unsigned) override { return false; }
  void Stop() override {}
};

}  // namespace

TSound& TSound::Default() {
  static TNoSoundDevice sound;
  return sound;
}

}  // namespace qv
