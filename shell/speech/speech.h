#pragma once
// The speech output (GlobalSpeech): reads broadcasts, dates and the captions of pressed buttons
// aloud through the speech voice, which it makes on demand. Texts handed to Say wait 500 ms and
// a newer one takes their place, so quick navigation speaks only where it stops. Without an
// installed voice it is not ready and every speaking call does nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTimer>

#include "platform/core/clock.h"
#include "platform/speech/espeak_voice.h"

class QObject;
class QWidget;

namespace qv {

class TChannel;
class TTVDat;

// Language texts the spoken broadcasts and dates use.
constexpr std::int32_t TextSpokenMinutes = 115000001;
constexpr std::int32_t TextSpokenSubtitles = 115000002;
constexpr std::int32_t TextSpokenYesterday = 115000010;
constexpr std::int32_t TextSpokenToday = 115000011;
constexpr std::int32_t TextSpokenTomorrow = 115000012;

// From these levels on: broadcasts are spoken; with their attribute note and short
// description; the captions of pressed buttons too.
constexpr int SpeechLevelCasts = 2;
constexpr int SpeechLevelDetails = 3;
constexpr int SpeechLevelButtons = 4;

class TSpeech {
public:
  using TFindChannel = std::function<TChannel*(std::int32_t ChannelId, std::int32_t KanumId)>;
  using TGetText = std::function<std::string(std::int32_t Id)>;

  explicit TSpeech(TVoiceFactory Factory = EspeakVoiceFactory());
  ~TSpeech();
  TSpeech(const TSpeech&) = delete;
  TSpeech& operator=(const TSpeech&) = delete;

  TFindChannel OnFindChannel;
  TGetText OnGetText;
  // The user's speech level (settings value); see the thresholds above.
  int Level = 0;

  // One entry per installed voice: its description, three blanks, its gender.
  const std::vector<std::string>& Speakers() const { return speakers_; }
  const std::string& SpeakerName() const { return speakerName_; }

  // Makes the voice and lists the installed voices; an ESpeechError of the voice reaches the
  // caller, and the voice counts as made all the same.
  void CreateVoice();
  void FreeVoice();
  bool VoiceCreated() const { return voiceCreated_; }
  bool IsReady() const { return voiceCreated_ && !speakers_.empty(); }
  // Makes the voice unless ready; an index beyond the list takes the last voice, a negative
  // one changes nothing.
  void SetSpeaker(int Index);

  // Queues Text: spoken 500 ms after the last call, unless another comes first.
  void Say(const std::string& Text);
  // Speaks Text at once, dropping what is being said.
  void SpeakNow(const std::string& Text);
  void Stop();
  bool IsSpeaking() const { return speaking_; }

  // Channel, time, title, duration and, by level, the subtitle note and the short description.
  void SpeakCast(const TTVDat* Dat);
  // Yesterday, today, tomorrow, or weekday and date; at once and at any level.
  void SpeakDate(TDateTime Date);
  // Every skinned button inside Parent speaks its caption when pressed (level 4).
  void HookButtons(QWidget& Parent);
  // The caption of a pressed skinned button or a chosen menu entry, queued (level 4).
  void SpeakCaption(QObject* Sender);

  // The queue's 60 ms tick.
  void TimerTick();
  bool TimerActive() const { return timer_.isActive(); }

private:
  std::string Text(std::int32_t Id) const;

  TVoiceFactory factory_;
  std::unique_ptr<TVoice> voice_;
  bool voiceCreated_ = false;
  std::vector<std::string> speakers_;
  std::string speakerName_ = "no speaker";
  std::string pendingText_;
  std::uint32_t pendingSince_ = 0;
  bool speaking_ = false;
  QTimer timer_;
  // Lets hooked buttons outlive the speech output without calling into it.
  std::shared_ptr<TSpeech*> self_;
};

}  // namespace qv
