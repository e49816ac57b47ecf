#pragma once
// A recording voice for tests: the voices it is given, what it was asked to speak and to skip;
// the test plays the voice's part by calling Start() and End().
#include "platform/speech/voice.h"

namespace qv {

class TFakeVoice : public TVoice {
public:
  std::vector<TVoiceToken> Voices;
  std::vector<std::string> Spoken;
  int Skips = 0;
  std::size_t Selected = static_cast<std::size_t>(-1);

  std::vector<TVoiceToken> GetVoices() const override { return Voices; }
  bool SetVoice(std::size_t Index) override {
    if (Index >= Voices.size()) return false;
    Selected = Index;
    return true;
  }
  void Speak(const std::string& Text) override { Spoken.push_back(Text); }
  void Skip() override { ++Skips; }

  void Start() {
    if (OnStartStream) OnStartStream();
  }
  void End() {
    if (OnEndStream) OnEndStream();
  }
};

}  // namespace qv
