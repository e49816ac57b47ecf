#pragma once
// The speech voice the program speaks through: the installed voices with their names and
// genders, one chosen voice, asynchronous speaking that first purges whatever is being said,
// skipping all that is queued, and the start and the end of every spoken text reported as
// events on the thread that made the voice (the main thread), when it pumps its messages.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

struct TVoiceToken {
  std::string Description;
  std::string Gender;  // "Male", "Female", or empty when the voice does not say
};

class TVoice {
public:
  using TStreamEvent = std::function<void()>;

  virtual ~TVoice() = default;
  virtual std::vector<TVoiceToken> GetVoices() const = 0;
  // False for an index outside GetVoices().
  virtual bool SetVoice(std::size_t Index) = 0;
  // Returns at once; the text is spoken after whatever was being said has been dropped.
  virtual void Speak(const std::string& Text) = 0;
  // Stops what is being said and drops what waits.
  virtual void Skip() = 0;

  // Each spoken text starts once and ends once, a skipped one too; a text that the next Speak
  // purges gives way to that one's start instead.
  TStreamEvent OnStartStream;
  TStreamEvent OnEndStream;
};

// A voice object that cannot be made at all (not a voice without installed voices: that one
// is made and lists nothing).
class ESpeechError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

using TVoiceFactory = std::function<std::unique_ptr<TVoice>()>;

}  // namespace qv
