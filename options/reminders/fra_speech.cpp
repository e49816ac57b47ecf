/*
 * Lets the user pick a voice and a speech level, reaching the speech output only through the
 * functions in speech_, each of which may be empty. Entry 0 of the speaker list stands for no
 * voice, so list positions are one higher than the voice numbers given to SetSpeaker. Voices are
 * created when the list is first opened, after which FillSpeakers rebuilds it. StoreSettings both
 * writes the settings and applies the choice, releasing the voice when none is selected.
 */
#include "options/reminders/fra_speech.h"

#include <algorithm>

#include <QPainter>

#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "foundation/settings/user.h"
#include "options/parts/page_icon.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// A speaking head.
QImage SpeechIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(40, 60, 110), 1.5));
    Painter.setBrush(QColor(120, 160, 220));
    Painter.drawEllipse(3, 6, 16, 20);
    Painter.setBrush(Qt::NoBrush);
    // Each arc is 4 pixels taller than the last and starts 2 higher, so all three stay centred on
    // y = 16. Qt counts angles in sixteenths of a degree: from -60, spanning 120 degrees, the arcs
    // open to the right.
    for (int wave = 0; wave < 3; ++wave) Painter.drawArc(18 + 3 * wave, 10 - 2 * wave, 6 + 2 * wave, 12 + 4 * wave, -60 * 16, 120 * 16);
  });
}

// Keeps the list open when a combo box's pop-up asks for its entries first.
class TDropDownBox : public TEnhComboBox {
public:
  using TEnhComboBox::TEnhComboBox;
  std::function<void()> OnDropDown;
  void showPopup() override {
    // Has to run before the base call, so that the pop-up shows the list as the handler leaves it.
    if (OnDropDown) OnDropDown();
    TEnhComboBox::showPopup();
  }
};

}  // namespace

TfraSpeech::TfraSpeech(QWidget* Parent, TSpeechOutput Speech)
    : TOptionPage(Parent, "fraSpeech", SpeechIcon()), speech_(std::move(Speech)) {
  labSpeech = NewDialogLabel(this, "labSpeech", 114121400, {20, 10, 420, 20});
  QFont heading = labSpeech->font();
  heading.setBold(true);
  labSpeech->setFont(heading);
  labSpeaker = NewDialogLabel(this, "labSpeaker", 114121401, {20, 42, 100, 20});
  auto* speakers = new TDropDownBox(this);
  speakers->OnDropDown = [this] { boxSpeakersDropDown(); };
  boxSpeakers = speakers;
  boxSpeakers->setObjectName("boxSpeakers");
  boxSpeakers->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxSpeakers->setGeometry(130, 39, 310, 22);
  labSpeechExpl = NewDialogLabel(this, "labSpeechExpl", 114121402, {20, 72, 420, 60});
  labSpeechExpl->setWordWrap(true);
  labSpeechExpl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labSpeechLev = NewDialogLabel(this, "labSpeechLev", 114121410, {20, 146, 100, 20});
  boxLevel = new TEnhComboBox(this);
  boxLevel->setObjectName("boxLevel");
  boxLevel->setProperty("tag", 114121411);
  boxLevel->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxLevel->setGeometry(130, 143, 310, 22);
  for (QLabel* label : {labSpeech, labSpeaker, labSpeechExpl, labSpeechLev})
    label->setAttribute(Qt::WA_TranslucentBackground);
  FillSpeakers();
  boxLevel->setCurrentIndex(0);
  // Connected after the first fill, so boxSpeakersChange answers only later selections.
  connect(boxSpeakers, &QComboBox::currentIndexChanged, this, [this] { boxSpeakersChange(); });
}

void TfraSpeech::FillSpeakers() {
  const int selected = boxSpeakers->currentIndex();
  // Clearing and refilling would otherwise signal passing selections to boxSpeakersChange.
  const QSignalBlocker quiet(boxSpeakers);
  boxSpeakers->clear();
  boxSpeakers->addItem(QString::fromStdString(WindowText(114121403)));
  if (speech_.Speakers)
    for (const std::string& speaker : speech_.Speakers()) boxSpeakers->addItem(QString::fromStdString(speaker));
  // Restored by position, not by name. Entry 0 is always present, so the upper bound is never
  // below 0; position 2 falls back to 0 if no voices are listed.
  boxSpeakers->setCurrentIndex(std::clamp(selected, 0, boxSpeakers->count() - 1));
}

void TfraSpeech::boxSpeakersDropDown() {
  // Creates a voice only if the output can report its state and reports that it is not ready;
  // later openings leave the list alone.
  if (speech_.IsReady && !speech_.IsReady() && speech_.CreateVoice) {
    speech_.CreateVoice();
    FillSpeakers();
  }
  if (boxLevel->currentIndex() < 0) boxLevel->setCurrentIndex(0);
}

void TfraSpeech::boxSpeakersChange() { boxLevel->setEnabled(boxSpeakers->currentIndex() > 0); }

void TfraSpeech::SetValues(int Speaker, int Level) {
  boxSpeakers->setCurrentIndex(Speaker);
  boxLevel->setCurrentIndex(Level == 0 ? 0 : Level - 1);
  // Set directly as well, because selecting the entry that is already current sends no signal.
  boxLevel->setEnabled(boxSpeakers->currentIndex() > 0);
}

void TfraSpeech::StoreSettings(TUser& Settings) const {
  Settings.SpeechSpeaker = boxSpeakers->currentIndex();
  Settings.SpeechLevel = boxLevel->currentIndex() + 1;
  // Covers entry 0 and also -1, an empty selection. The level becomes 0 whatever line boxLevel
  // still shows.
  if (Settings.SpeechSpeaker < 1) {
    Settings.SpeechLevel = 0;
    if (speech_.FreeVoice) speech_.FreeVoice();
  } else if (speech_.SetSpeaker) {
    // The call inside the log text is what applies the voice, so it must survive any change to the
    // logging. List entry 2 with level 3 calls SetSpeaker(1, 3).
    WriteLog(LogPlain, "& speaker set to: " + speech_.SetSpeaker(Settings.SpeechSpeaker - 1, Settings.SpeechLevel));
  }
}

// Entry 0 and the level lines follow the language; the choice stays.
void TfraSpeech::LanguageApplied(const std::string& Reserved) {
  TOptionPage::LanguageApplied(Reserved);
  const int level = boxLevel->currentIndex();
  FillSpeakers();
  // Below 0 means that no level is selected after the base call; the first line is then chosen.
  if (boxLevel->currentIndex() < 0) boxLevel->setCurrentIndex(std::max(level, 0));
}

}  // namespace qv
