#include "platform/speech/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <mutex>

#include "platform/core/messages.h"

namespace qv {
namespace {

constexpr UINT WM_VOICE_START = WM_USER + 1;
constexpr UINT WM_VOICE_END = WM_USER + 2;

struct TInstalledVoice {
  TVoiceToken Token;
  std::string Identifier;
};

std::string GenderText(unsigned char Gender) {
  switch (Gender) {
    case 1: return "Male";
    case 2: return "Female";
    default: return {};
  }
}

// The library's one state. Its callback runs on the library's own thread and only posts: the
// text's handle rides along as the message's user data, so an event of a voice that is gone
// finds no window and is dropped.
class TEspeakLibrary {
public:
  static TEspeakLibrary& Instance(TEspeakOutput Output) {
    static TEspeakLibrary library(Output);
    return library;
  }

  ~TEspeakLibrary() {
    if (ready_) espeak_Terminate();
  }

  bool Ready() const { return ready_; }
  const std::vector<TInstalledVoice>& Voices() const { return voices_; }

private:
  explicit TEspeakLibrary(TEspeakOutput Output) {
    // Without DONT_EXIT the library ends the process when its voice data is missing.
    const espeak_AUDIO_OUTPUT mode = Output == TEspeakOutput::Playback ? AUDIO_OUTPUT_PLAYBACK : AUDIO_OUTPUT_RETRIEVAL;
    ready_ = espeak_Initialize(mode, 0, nullptr, espeakINITIALIZE_DONT_EXIT) > 0;
    if (!ready_) return;
    espeak_SetSynthCallback(&TEspeakLibrary::Callback);
    for (const espeak_VOICE** voice = espeak_ListVoices(nullptr); voice && *voice; ++voice)
      voices_.push_back({{(*voice)->name ? (*voice)->name : "", GenderText((*voice)->gender)},
                         (*voice)->identifier ? (*voice)->identifier : ""});
  }

  static int Callback(short*, int, espeak_EVENT* Events) {
    // The library's thread alone runs this, one text after the other.
    static unsigned started = 0;
    for (espeak_EVENT* e = Events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
      const HWND target = static_cast<HWND>(reinterpret_cast<std::uintptr_t>(e->user_data));
      if (e->unique_identifier != started && e->type != espeakEVENT_MSG_TERMINATED) {
        started = e->unique_identifier;
        PostMessage(target, WM_VOICE_START, e->unique_identifier, 0);
      }
      if (e->type == espeakEVENT_MSG_TERMINATED) PostMessage(target, WM_VOICE_END, e->unique_identifier, 0);
    }
    return 0;
  }

  bool ready_ = false;
  std::vector<TInstalledVoice> voices_;
};

class TEspeakVoice : public TVoice {
public:
  explicit TEspeakVoice(TEspeakOutput Output)
      : library_(TEspeakLibrary::Instance(Output)),
        handle_(AllocateHWnd([this](UINT Msg, WPARAM WParam, LPARAM) { return Event(Msg, WParam); })) {}

  ~TEspeakVoice() override {
    if (library_.Ready() && Running()) espeak_Cancel();
    DeallocateHWnd(handle_);
  }

  std::vector<TVoiceToken> GetVoices() const override {
    std::vector<TVoiceToken> tokens;
    for (const TInstalledVoice& voice : library_.Voices()) tokens.push_back(voice.Token);
    return tokens;
  }

  bool SetVoice(std::size_t Index) override {
    if (Index >= library_.Voices().size()) return false;
    return espeak_SetVoiceByName(library_.Voices()[Index].Identifier.c_str()) == EE_OK;
  }

  void Speak(const std::string& Text) override {
    if (!library_.Ready()) return;
    Skip();
    unsigned id = 0;
    const auto user = reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle_));
    if (espeak_Synth(Text.c_str(), Text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, &id, user) != EE_OK) return;
    current_ = id;
    started_ = ended_ = false;
  }

  void Skip() override {
    if (!library_.Ready() || !Running()) return;
    espeak_Cancel();
    // A text cancelled before the library reported it still ends, once, like any other.
    PostMessage(handle_, WM_VOICE_END, current_, 0);
  }

private:
  bool Running() const { return current_ != 0 && !ended_; }

  LRESULT Event(UINT Msg, WPARAM Id) {
    // Events of texts already purged are late news.
    if (Id != current_) return 0;
    if (Msg == WM_VOICE_START && !started_ && !ended_) {
      started_ = true;
      if (OnStartStream) OnStartStream();
    } else if (Msg == WM_VOICE_END && !ended_) {
      ended_ = true;
      if (OnEndStream) OnEndStream();
    }
    return 0;
  }

  TEspeakLibrary& library_;
  HWND handle_;
  unsigned current_ = 0;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<TVoice> CreateEspeakVoice(TEspeakOutput Output) { return std::make_unique<TEspeakVoice>(Output); }

TVoiceFactory EspeakVoiceFactory() {
  return [] { return CreateEspeakVoice(TEspeakOutput::Playback); };
}

}  // namespace qv
