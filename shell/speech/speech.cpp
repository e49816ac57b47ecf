/*
 * Turns broadcasts, dates and button captions into text and passes it to a voice made by the
 * factory. Broadcasts and captions go through Say, which keeps one waiting text that the timer
 * later hands to SpeakNow; dates go to SpeakNow directly. Speaking depends on IsReady, so a voice
 * must have been made, by CreateVoice or SetSpeaker, and have listed at least one speaker.
 */
#include "shell/speech/speech.h"

#include <QAction>
#include <QWidget>

#include <cmath>

#include "foundation/base/string_utils.h"
#include "foundation/listings/channel.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/time/format_date_time.h"
#include "foundation/time/time_zone.h"
#include "platform/gui/control_mouse.h"
#include "ui/buttons/speed_button97.h"

namespace qv {
namespace {

constexpr int TickMs = 60;
constexpr std::uint32_t QueueDelayMs = 500;
constexpr std::uint8_t AttributeSubtitles = 32;
// The platform's short time format in German.
constexpr const char* ShortTimeFormat = "hh:nn";

}  // namespace

TSpeech::TSpeech(TVoiceFactory Factory) : factory_(std::move(Factory)), self_(std::make_shared<TSpeech*>(this)) {
  timer_.setInterval(TickMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { TimerTick(); });
}

TSpeech::~TSpeech() {
  timer_.stop();
  FreeVoice();
  OnFindChannel = nullptr;
}

std::string TSpeech::Text(std::int32_t Id) const { return OnGetText ? OnGetText(Id) : std::string(); }

void TSpeech::CreateVoice() {
  // Set before the factory runs: if that throws, the flag stays true, but the emptied list keeps
  // IsReady false.
  voiceCreated_ = true;
  speakers_.clear();
  voice_ = factory_();
  voice_->OnStartStream = [this] { speaking_ = true; };
  voice_->OnEndStream = [this] { speaking_ = false; };
  for (const TVoiceToken& token : voice_->GetVoices()) speakers_.push_back(token.Description + "   " + token.Gender);
  speakerName_ = "no speaker";
}

// The speaker list survives; IsReady turns false through voiceCreated_. speaking_ is reset here
// because a freed voice reports no end.
void TSpeech::FreeVoice() {
  voice_.reset();
  voiceCreated_ = false;
  speaking_ = false;
}

void TSpeech::SetSpeaker(int Index) {
  if (!IsReady()) CreateVoice();
  if (!IsReady() || Index < 0) return;
  // IsReady guarantees a non-empty list, so size() - 1 cannot wrap. With 3 voices, index 9 becomes
  // 2.
  const std::size_t index = std::min(static_cast<std::size_t>(Index), speakers_.size() - 1);
  voice_->SetVoice(index);
  speakerName_ = speakers_[index];
}

void TSpeech::Say(const std::string& Text) {
  if (!IsReady()) return;
  pendingText_ = Text;
  pendingSince_ = GetTickCount();
  // Starting a running timer restarts it, so the ticks count from the newest text.
  timer_.start();
}

// The unsigned difference stays right when the tick counter wraps. At 60 ms a tick, the eighth
// (480) is too early and the ninth (540) speaks.
void TSpeech::TimerTick() {
  // A tick already queued when the timer stopped finds nothing waiting.
  if (!timer_.isActive() || !IsReady() || GetTickCount() - pendingSince_ <= QueueDelayMs) return;
  SpeakNow(pendingText_);
  pendingText_.clear();
  timer_.stop();
}

void TSpeech::SpeakNow(const std::string& Text) {
  if (IsReady()) voice_->Speak(Text);
}

void TSpeech::Stop() {
  if (IsReady()) voice_->Skip();
}

void TSpeech::SpeakCast(const TTVDat* Dat) {
  if (Level < SpeechLevelCasts || !Dat) return;
  // Without a lookup or a matching channel the name stays empty and the rest is still spoken.
  const TChannel* channel = OnFindChannel ? OnFindChannel(Dat->ChannelId, 0) : nullptr;
  const std::string name = channel ? channel->GetDisplayName() : std::string();
  std::string text = name + " ! . " + FormatDateTime(ShortTimeFormat, Dat->Start) + "! .   " +
                     ReplaceAll(Dat->Title, "...", "") + " .  ! ";
  // A broadcast without a stop time gets no duration.
  if (Dat->Stop > 0) text += std::to_string(Dat->GetDurationMinutes()) + " " + Text(TextSpokenMinutes) + " .   ";
  if (Level >= SpeechLevelDetails) {
    if (Dat->Byte9 & AttributeSubtitles) text += Text(TextSpokenSubtitles) + ". ";
    text += Dat->ShortDescription + ". ";
  }
  Say(text);
}

void TSpeech::SpeakDate(TDateTime Date) {
  // Whole days are compared, so the time of day does not count. Date must be local time, as today
  // is.
  const double day = std::floor(Date);
  const double today = std::floor(ConvertUtcToLocal(NowUtc()));
  std::string text;
  if (day == today - 1) text = Text(TextSpokenYesterday) + ".";
  else if (day == today) text = Text(TextSpokenToday) + ".";
  else if (day == today + 1) text = Text(TextSpokenTomorrow) + ".";
  else text = FormatDateTime("dddd ddddd", Date);
  SpeakNow(text);
}

void TSpeech::HookButtons(QWidget& Parent) {
  // The handlers hold a weak pointer, which expires with this object; a button pressed later then
  // does nothing. Buttons added to Parent afterwards are not hooked.
  const std::weak_ptr<TSpeech*> speech = self_;
  for (TSpeedButton97* button : Parent.findChildren<TSpeedButton97*>()) {
    TControlMouse::Of(button).OnMouseDown = [speech](QWidget* Sender, TMouseButton, int, int) {
      if (const std::shared_ptr<TSpeech*> self = speech.lock()) (*self)->SpeakCaption(Sender);
    };
  }
}

void TSpeech::SpeakCaption(QObject* Sender) {
  if (Level < SpeechLevelButtons) return;
  std::string caption;
  if (const auto* button = dynamic_cast<TSpeedButton97*>(Sender)) caption = button->Caption();
  else if (const auto* item = dynamic_cast<QAction*>(Sender)) caption = item->text().toStdString();
  else return;
  // Removes the shortcut marks: "&Open" is spoken as "Open".
  Say(ReplaceAll(caption, "&", ""));
}

}  // namespace qv
