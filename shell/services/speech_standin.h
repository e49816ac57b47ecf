#pragma once
// The speech output (GlobalSpeech) until its own lands: the channel look-up the start wires and
// the choice of a speaker. No speech engine is installed, so there is no speaker to choose.
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace qv {
class TChannel;
}

namespace qv::standin {

class TSpeech {
public:
  std::function<TChannel*(std::int32_t ChannelId, std::int32_t KanumId)> OnFindChannel;
  // The installed speaker of that index; false when there is none.
  bool SelectSpeaker(int /*Index*/, std::string& /*Name*/) { return false; }
  // Would make a window's buttons speak their captions; without an engine they stay silent.
  void HookButtons(QWidget& /*Window*/) {}
};

}  // namespace qv::standin
