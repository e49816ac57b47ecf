#pragma once
// TfraSpeech: the speech page of the options window: the voice (or none) and how much is
// spoken. The page reaches the speech output only through TSpeechOutput.
#include <functional>
#include <string>
#include <vector>

#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TEnhComboBox;
class TUser;

// What the page and its apply step use of the speech output.
struct TSpeechOutput {
  std::function<bool()> IsReady;
  // Makes the voice and lists the installed voices.
  std::function<void()> CreateVoice;
  std::function<std::vector<std::string>()> Speakers;
  std::function<void()> FreeVoice;
  // Chooses voice Index with Level and answers the chosen voice's name.
  std::function<std::string(int Index, int Level)> SetSpeaker;
};

class TfraSpeech : public TOptionPage {
public:
  static constexpr int PageId = 15;

  TfraSpeech(QWidget* Parent, TSpeechOutput Speech);

  QLabel* labSpeech;
  QLabel* labSpeaker;
  QLabel* labSpeechExpl;
  QLabel* labSpeechLev;
  TEnhComboBox* boxSpeakers;
  TEnhComboBox* boxLevel;

  void SetValues(int Speaker, int Level);
  // Stores the choice and hands it to the speech output; the log line of a chosen voice.
  void StoreSettings(TUser& Settings) const;

  std::vector<QWidget*> KeyButtons() const override { return {}; }
  void LanguageApplied(const std::string& Reserved) override;

  void boxSpeakersDropDown();
  void boxSpeakersChange();

private:
  void FillSpeakers();

  TSpeechOutput speech_;
};

}  // namespace qv
