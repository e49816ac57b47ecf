/*
 * Tests the reminder page and the speech page, each through its own fixture. The reminder tests
 * drive the controls and compare captions, stored settings and the arguments passed to a replaced
 * file chooser. The speech tests run the page on a fake output that lists voices only after one
 * has been created and records what the page asks of it. Expected texts are the German ones.
 */
#include <gtest/gtest.h>

#include "foundation/gui/translate_components.h"
#include "foundation/settings/user.h"
#include "options/parts/tests/option_page_fixture.h"
#include "options/reminders/fra_rema.h"
#include "options/reminders/fra_speech.h"
#include "recording/markdialogs/frm_set_sound.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"

namespace qv {
namespace {

class ReminderPageTest : public PageTest<TfraRema> {
protected:
  ReminderPageTest() : PageTest([](QWidget* Host, TLanguage&, TUser&) { return std::make_unique<TfraRema>(Host); }) {}
};

TEST_F(ReminderPageTest, TheAutoCloseCaptionNamesSecondsMinuteOrMinutes) {
  // Covers both slider limits, 3 and 300, and each side of the two wording changes, 59/60 and
  // 119/120.
  const struct {
    int seconds;
    const char* caption;
  } cases[] = {{3, "3 Sekunden"}, {59, "59 Sekunden"}, {60, "1:00 Minute"}, {119, "1:59 Minute"},
               {120, "2:00 Minuten"}, {300, "5:00 Minuten"}};
  for (const auto& c : cases) {
    page_->trkAutoClose->setValue(c.seconds);
    // The expected literal is split after \x9f because a hex escape takes in every hex digit that
    // follows, and the "e" of the next letters is one.
    EXPECT_EQ(page_->btnRemindAutoClose->text().toStdString(),
              "Erinnerungsfenster automatisch schlie\xc3\x9f" "en nach " + std::string(c.caption))
        << c.seconds;
  }
}

// Stored choices beyond the lists select their last entries; what the page shows goes back.
TEST_F(ReminderPageTest, LoadsClampedChoicesAndStoresWhatItShows) {
  // 99 and 9 lie beyond their lists; the page has to select the last entry of each, which is index
  // 19 of 20 for the lead time.
  settings_.LeadTimeIndex = 99;
  settings_.ReminderType = 9;
  settings_.RemindAutoClose = true;
  settings_.RemindAutoCloseSeconds = 75;
  settings_.ReminderSound = "/klang/gong.wav";
  settings_.ReminderSoundLoop = true;
  settings_.ReminderProgram = "/bin/aufnahme";
  settings_.ManualProgram = true;
  page_->LoadSettings(settings_);
  ASSERT_EQ(page_->boxRemBefore->count(), 20);
  EXPECT_EQ(page_->boxRemBefore->itemText(14).toStdString(), "8 Stunden vorher");
  EXPECT_EQ(page_->boxRemBefore->currentIndex(), 19);
  EXPECT_EQ(page_->boxRemindType->currentIndex(), page_->boxRemindType->count() - 1);
  // "1:15 Minute" is 11 characters long, so only the composed time at the end of the caption is
  // compared.
  EXPECT_EQ(page_->btnRemindAutoClose->text().right(11).toStdString(), "1:15 Minute");
  SaveSnapshot(RenderWidget(*page_), "options_reminder_page");

  page_->boxRemindType->setCurrentIndex(1);
  page_->boxRemBefore->setCurrentIndex(4);
  // A fresh object, so the values checked below come from the page and not from the settings that
  // were loaded.
  TUser stored;
  page_->StoreSettings(stored);
  EXPECT_EQ(stored.LeadTimeIndex, 4);
  EXPECT_EQ(stored.ReminderType, 1);
  // Follows from selecting entry 1 above; the flag is never set on the page itself.
  EXPECT_TRUE(stored.RemindTypeIsOne);
  EXPECT_TRUE(stored.RemindAutoClose);
  EXPECT_EQ(stored.RemindAutoCloseSeconds, 75);
  EXPECT_EQ(stored.ReminderSound, "/klang/gong.wav");
  EXPECT_TRUE(stored.ReminderSoundLoop);
  EXPECT_EQ(stored.ReminderProgram, "/bin/aufnahme");
  EXPECT_TRUE(stored.ManualProgram);
  EXPECT_FALSE(stored.RemindAgain);
}

TEST_F(ReminderPageTest, TheSoundDialogChangesTheSoundOnlyOnOk) {
  page_->ediSound->setText("/alt.wav");
  page_->SoundUntilStopped = false;
  // The first round changes both the file and the toggle and then cancels, which shows that
  // neither leaks through.
  WhileShown<TfrmSetSound>([](TfrmSetSound& shown) {
    EXPECT_EQ(shown.ediFile->text().toStdString(), "/alt.wav");
    shown.ediFile->setText("/neu.wav");
    shown.btnStopManual->click();
    shown.btnCancel->click();
  });
  page_->btnChangeSound->click();
  EXPECT_EQ(page_->ediSound->text().toStdString(), "/alt.wav");
  EXPECT_FALSE(page_->SoundUntilStopped);

  WhileShown<TfrmSetSound>([](TfrmSetSound& shown) {
    shown.ediFile->setText("/neu.wav");
    // The cancelled round left the flag false, so a single click turns the toggle on, and OK must
    // carry over both values.
    shown.btnStopManual->click();
    shown.btnOK->click();
  });
  page_->btnChangeSound->click();
  EXPECT_EQ(page_->ediSound->text().toStdString(), "/neu.wav");
  EXPECT_TRUE(page_->SoundUntilStopped);
}

// The program browser sets its filter; the other browsers keep whatever the dialog has.
TEST_F(ReminderPageTest, BrowsersStartInTheFilesFolderAndTheProgramOneSetsTheFilter) {
  std::vector<std::pair<std::string, std::string>> calls;
  page_->OpenDialog = [&calls](QWidget*, const std::string& Folder, const std::string& Filter) {
    calls.emplace_back(Folder, Filter);
    // An empty answer for "/leer" plays the cancelled dialog; any other folder yields a chosen
    // file.
    return Folder == "/leer" ? std::string() : "/gewaehlt/datei";
  };
  page_->ediSound->setText("/klang/gong.wav");
  page_->ediProgStart->setText("/leer/prog");
  // The order matters: the sound picture comes before the program button and so sees no filter
  // yet, while the program picture comes after it and sees the filter that stayed.
  page_->Image5Click();
  page_->btnDefineProg->click();
  page_->Image1Click();
  const std::string programs = "*.exe; *.bat; *.com|*.exe;*.bat;*.com";
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], std::make_pair(std::string("/klang"), std::string()));
  EXPECT_EQ(calls[1], std::make_pair(std::string("/leer"), programs));
  EXPECT_EQ(calls[2], std::make_pair(std::string("/leer"), programs));
  EXPECT_EQ(page_->ediSound->text().toStdString(), "/gewaehlt/datei");
  // The chooser answered empty for this field both times, so its old text has to remain.
  EXPECT_EQ(page_->ediProgStart->text().toStdString(), "/leer/prog");
}

// A speech output whose voice is made on demand.
struct TFakeSpeech {
  bool created = false;
  std::vector<std::string> voices = {"Anna   weiblich", "Bernd   m\xc3\xa4nnlich"};
  int freed = 0;
  std::pair<int, int> chosen = {-1, -1};
  // The functions capture this, so the fake must stay in place for as long as the page can call
  // them.
  TSpeechOutput Output() {
    return {[this] { return created; }, [this] { created = true; },
            [this] { return created ? voices : std::vector<std::string>(); }, [this] { ++freed; },
            [this](int Index, int Level) {
              // Records the zero-based voice number and the level exactly as the page passes them,
              // for comparison with the list position chosen in the test.
              chosen = {Index, Level};
              return voices[static_cast<std::size_t>(Index)];
            }};
  }
};

// The fake comes first, so that it exists when the page lists its voices.
struct FakeSpeechHolder {
  TFakeSpeech speech_;
};

class SpeechPageTest : protected FakeSpeechHolder, public PageTest<TfraSpeech> {
protected:
  SpeechPageTest()
      : PageTest([this](QWidget* Host, TLanguage&, TUser&) { return std::make_unique<TfraSpeech>(Host, speech_.Output()); }) {}
};

TEST_F(SpeechPageTest, OpeningTheListMakesTheVoiceAndListsIt) {
  // Before a voice exists, the list holds only the entry for no speech output.
  ASSERT_EQ(page_->boxSpeakers->count(), 1);
  EXPECT_EQ(page_->boxSpeakers->itemText(0).toStdString(), "Keine Sprachausgabe");
  page_->boxSpeakersDropDown();
  EXPECT_TRUE(speech_.created);
  // The entry for no voice plus the two voices of the fake.
  ASSERT_EQ(page_->boxSpeakers->count(), 3);
  EXPECT_EQ(page_->boxSpeakers->itemText(2).toStdString(), "Bernd   m\xc3\xa4nnlich");
  EXPECT_EQ(page_->boxLevel->count(), 4);
}

TEST_F(SpeechPageTest, AVoiceEnablesTheLevelAndNoVoiceStoresLevelZero) {
  // The voices must be listed first; otherwise SetValues would find no entry 2 to select.
  page_->boxSpeakersDropDown();
  page_->SetValues(2, 3);
  EXPECT_EQ(page_->boxLevel->currentIndex(), 2);
  EXPECT_TRUE(page_->boxLevel->isEnabled());
  SaveSnapshot(RenderWidget(*page_), "options_speech_page");
  page_->StoreSettings(settings_);
  EXPECT_EQ(settings_.SpeechSpeaker, 2);
  EXPECT_EQ(settings_.SpeechLevel, 3);
  // List entry 2 is voice 1 for the output, while the level keeps its stored value 3, although its
  // line in the box is 2.
  EXPECT_EQ(speech_.chosen, std::make_pair(1, 3));

  page_->boxSpeakers->setCurrentIndex(0);
  EXPECT_FALSE(page_->boxLevel->isEnabled());
  page_->StoreSettings(settings_);
  EXPECT_EQ(settings_.SpeechSpeaker, 0);
  EXPECT_EQ(settings_.SpeechLevel, 0);
  EXPECT_EQ(speech_.freed, 1);

  // Level 0 has no line of its own and must select the first one instead of position -1.
  page_->SetValues(0, 0);
  EXPECT_EQ(page_->boxLevel->currentIndex(), 0);
  EXPECT_FALSE(page_->boxLevel->isEnabled());
}

}  // namespace
}  // namespace qv
