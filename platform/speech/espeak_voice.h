#pragma once
// The speech voice on the espeak-ng library. The library is one per process: it is set up on
// the first voice made, in that voice's output mode, and every later voice shares it. Without
// its voice data the voice lists nothing and speaks nothing.
#include "platform/speech/voice.h"

namespace qv {

enum class TEspeakOutput {
  Playback,   // the library plays to the audio output
  Retrieval,  // the library hands the sound back and it is dropped: events without a device
};

std::unique_ptr<TVoice> CreateEspeakVoice(TEspeakOutput Output);
// Playback: the program's voice.
TVoiceFactory EspeakVoiceFactory();

}  // namespace qv
