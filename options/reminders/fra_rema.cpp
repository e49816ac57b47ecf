/*
 * Shows the reminder settings as controls and writes them back to a TUser. LoadSettings first
 * fills the lead-time list and then selects, StoreSettings reads the controls, and the sound's
 * loop flag travels in SoundUntilStopped because no control on the page holds it. The auto-close
 * caption is composed from the slider value and rebuilt when the slider moves or the language
 * changes. The browse pictures and the program button share BrowseInto, which goes through the
 * replaceable OpenDialog and the filter kept in OpenDialogFilter.
 */
#include "options/reminders/fra_rema.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <QPainter>

#include "foundation/settings/user.h"
#include "options/parts/page_icon.h"
#include "platform/gui/bell_outline.h"
#include "platform/gui/file_dialog.h"
#include "recording/markdialogs/frm_set_sound.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// An alarm bell.
QImage ReminderIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(120, 80, 0), 1.5));
    Painter.setBrush(QColor(240, 190, 40));
    Painter.drawPath(BellOutline(QRectF(6, 5, 20, 19), 4, 1));
    Painter.drawEllipse(QPointF(16, 27), 3, 2.5);
  });
}

QImage FolderPicture() {
  QImage picture(20, 18, QImage::Format_ARGB32);
  // A new QImage has undefined pixels; without this fill, the area around the folder would show
  // random content.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QColor(150, 110, 20));
  painter.setBrush(QColor(250, 210, 90));
  painter.drawRect(1, 5, 17, 11);
  painter.drawRect(1, 3, 7, 2);
  return picture;
}

// Qt's filter of a "text|patterns" filter.
QString QtFilter(const std::string& Filter) {
  // Splits at the first bar only. "*.exe; *.bat; *.com|*.exe;*.bat;*.com" becomes "*.exe; *.bat;
  // *.com (*.exe *.bat *.com)", since Qt separates patterns by spaces. A text without a bar, the
  // empty one included, yields an empty filter.
  const std::size_t bar = Filter.find('|');
  if (bar == std::string::npos) return {};
  QString patterns = QString::fromStdString(Filter.substr(bar + 1));
  patterns.replace(QChar(';'), QChar(' '));
  return QString::fromStdString(Filter.substr(0, bar)) + QStringLiteral(" (") + patterns.simplified() +
         QStringLiteral(")");
}

std::string ChooseFile(QWidget* Owner, const std::string& Folder, const std::string& Filter) {
  return RunFileDialog(Owner, {.Folder = Folder, .Filters = QtFilter(Filter).toStdString()});
}

// Index 99 in a list of 20 selects entry 19, and -1 selects entry 0. The box must already have an
// entry: with none, the upper bound would be -1, below the lower bound, which std::clamp does not
// permit.
void SelectClamped(TEnhComboBox* Box, int Index) { Box->setCurrentIndex(std::clamp(Index, 0, Box->count() - 1)); }

}  // namespace

TBrowseImage::TBrowseImage(QWidget* Parent, const char* Name, QRect Bounds) : TClickImage(Parent) {
  setObjectName(Name);
  setGeometry(Bounds);
  setPixmap(QPixmap::fromImage(FolderPicture()));
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
}

std::string AutoCloseDuration(int Seconds) {
  // 59 keeps plain seconds, 75 gives "1:15" and 120 gives "2:00". The word changes at 120 and not
  // at 61, so 1:59 still takes the same word as 1:00.
  if (Seconds < 60) return std::to_string(Seconds) + " " + WindowText(114010026);
  // Large enough for any int that gets here: the longest result, "35791394:07", needs 12
  // characters with its terminator.
  char minutes[16];
  std::snprintf(minutes, sizeof minutes, "%d:%02d", Seconds / 60, Seconds % 60);
  return std::string(minutes) + " " + WindowText(Seconds < 120 ? 114010025 : 114010021);
}

TfraRema::TfraRema(QWidget* Parent) : TOptionPage(Parent, "fraRema", ReminderIcon()), OpenDialog(ChooseFile) {
  labRemWin = NewDialogLabel(this, "labRemWin", 114120600, {20, 10, 420, 20});
  labAnzeige = NewDialogLabel(this, "labAnzeige", 114120601, {20, 36, 100, 20});
  boxRemindType = new TEnhComboBox(this);
  boxRemindType->setObjectName("boxRemindType");
  // This box gets a text number as its tag and no entries here, whereas boxRemBefore carries no
  // tag and is filled by FillLeadChoices.
  boxRemindType->setProperty("tag", 114120602);
  boxRemindType->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxRemindType->setGeometry(130, 33, 310, 22);
  // The text number is 0 because trkAutoCloseChange composes this caption.
  btnRemindAutoClose = NewToggleButton(this, "btnRemindAutoClose", 0, {20, 62, 420, 22}, 1, true);
  trkAutoClose = new QSlider(Qt::Horizontal, this);
  trkAutoClose->setObjectName("trkAutoClose");
  trkAutoClose->setRange(AutoCloseMin, AutoCloseMax);
  // Set before the signal is connected below, so it does not build the caption yet; the first call
  // of FillLeadChoices does.
  trkAutoClose->setValue(AutoCloseStart);
  trkAutoClose->setTickPosition(QSlider::NoTicks);
  trkAutoClose->setGeometry(44, 86, 300, 20);
  btnRemindDeleteOld = NewToggleButton(this, "btnRemindDeleteOld", 114120640, {20, 110, 420, 22}, 2, true);
  labSound = NewDialogLabel(this, "labSound", 114120610, {20, 140, 330, 18});
  ediSound = new QLineEdit(this);
  ediSound->setObjectName("ediSound");
  ediSound->setGeometry(20, 160, 314, 22);
  Image5 = new TBrowseImage(this, "Image5", {336, 160, 22, 22});
  btnChangeSound = NewDialogButton(this, "btnChangeSound", 114120611, {362, 158, 88, 25});
  labProgSt = NewDialogLabel(this, "labProgSt", 114120620, {20, 190, 330, 18});
  ediProgStart = new QLineEdit(this);
  ediProgStart->setObjectName("ediProgStart");
  ediProgStart->setGeometry(20, 210, 314, 22);
  Image1 = new TBrowseImage(this, "Image1", {336, 210, 22, 22});
  btnDefineProg = NewDialogButton(this, "btnDefineProg", 114120621, {362, 208, 88, 25});
  btnManualProg = NewToggleButton(this, "btnManualProg", 114120630, {20, 238, 420, 22}, 3, true);
  labRemRem = NewDialogLabel(this, "labRemRem", 114120660, {20, 270, 420, 20});
  labRem = NewDialogLabel(this, "labRem", 114120661, {20, 296, 100, 20});
  boxRemBefore = new TEnhComboBox(this);
  boxRemBefore->setObjectName("boxRemBefore");
  boxRemBefore->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxRemBefore->setGeometry(130, 293, 200, 22);
  btnRemindAgain = NewToggleButton(this, "btnRemindAgain", 114120680, {20, 324, 420, 22}, 4, true);
  for (QLabel* label : {labRemWin, labAnzeige, labSound, labProgSt, labRemRem, labRem})
    label->setAttribute(Qt::WA_TranslucentBackground);
  for (QLabel* heading : {labRemWin, labRemRem}) {
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
  }

  connect(trkAutoClose, &QSlider::valueChanged, this, [this] { trkAutoCloseChange(); });
  connect(btnChangeSound, &QAbstractButton::clicked, this, [this] { btnChangeSoundClick(); });
  connect(btnDefineProg, &QAbstractButton::clicked, this, [this] { btnDefineProgClick(); });
  Image5->OnClick = [this] { Image5Click(); };
  Image1->OnClick = [this] { Image1Click(); };
}

void TfraRema::FillLeadChoices() {
  // Each text may hold several lines, so the three are joined by the same line break and split
  // into one list. The settings store a position in this list, so the order of the texts and the
  // number of their lines decide what a stored index means.
  const std::string leads = WindowText(114330030) + "\r\n" + WindowText(114330031) + "\r\n" + WindowText(114330032);
  boxRemBefore->clear();
  boxRemBefore->addItems(QString::fromStdString(leads).split(QStringLiteral("\r\n")));
  // The caption contains translated words too, so it is rebuilt together with the list.
  trkAutoCloseChange();
}

void TfraRema::LoadSettings(const TUser& Settings) {
  // Comes first, because clearing the list drops its selection and SelectClamped needs entries to
  // choose from.
  FillLeadChoices();
  SelectClamped(boxRemBefore, Settings.LeadTimeIndex);
  ediSound->setText(QString::fromStdString(Settings.ReminderSound));
  SoundUntilStopped = Settings.ReminderSoundLoop;
  btnRemindAutoClose->SetDown(Settings.RemindAutoClose);
  btnRemindDeleteOld->SetDown(Settings.RemindDeleteOld);
  btnRemindAgain->SetDown(Settings.RemindAgain);
  btnManualProg->SetDown(Settings.ManualProgram);
  SelectClamped(boxRemindType, Settings.ReminderType);
  ediProgStart->setText(QString::fromStdString(Settings.ReminderProgram));
  // The slider clamps to its range: a stored 0 shows as 3 seconds, and StoreSettings would then
  // write 3.
  trkAutoClose->setValue(Settings.RemindAutoCloseSeconds);
  trkAutoCloseChange();
}

void TfraRema::StoreSettings(TUser& Settings) const {
  Settings.LeadTimeIndex = boxRemBefore->currentIndex();
  Settings.ReminderSound = ediSound->text().toStdString();
  Settings.ReminderSoundLoop = SoundUntilStopped;
  Settings.RemindAutoClose = btnRemindAutoClose->Down();
  Settings.RemindDeleteOld = btnRemindDeleteOld->Down();
  Settings.RemindAgain = btnRemindAgain->Down();
  Settings.ManualProgram = btnManualProg->Down();
  // With nothing selected the index is -1, which the cast to an unsigned byte would turn into 255;
  // the lower bound makes it 0.
  Settings.ReminderType = static_cast<std::uint8_t>(std::max(boxRemindType->currentIndex(), 0));
  // Derived from the same index as ReminderType, so the two agree. LoadSettings reads only
  // ReminderType.
  Settings.RemindTypeIsOne = boxRemindType->currentIndex() == 1;
  Settings.ReminderProgram = ediProgStart->text().toStdString();
  Settings.RemindAutoCloseSeconds = trkAutoClose->value();
}

void TfraRema::ApplySkin() {
  TOptionPage::ApplySkin();
  SkinCheckButtons({btnRemindAutoClose, btnRemindDeleteOld, btnRemindAgain, btnManualProg});
  if (const TSkinNew* skin = WindowServices().Skin)
    for (TSpeedButton97* button : {btnDefineProg, btnChangeSound}) skin->SkinButton(button, "btnSimpleOnWin");
}

std::vector<QWidget*> TfraRema::KeyButtons() const {
  return {btnManualProg, btnRemindDeleteOld, btnRemindAutoClose, btnRemindAgain};
}

void TfraRema::LanguageApplied(const std::string& Reserved) {
  // Remembered by position, since refilling clears the list. If nothing was selected yet, the -1
  // becomes entry 0.
  const int lead = boxRemBefore->currentIndex();
  FillLeadChoices();
  SelectClamped(boxRemBefore, lead);
  TOptionPage::LanguageApplied(Reserved);
  // Follows the base call, so that the buttons are fitted to the captions the language change
  // leaves behind.
  FitCheckButtons({btnRemindAutoClose, btnRemindDeleteOld, btnRemindAgain, btnManualProg});
}

void TfraRema::trkAutoCloseChange() {
  // At 75 seconds the German caption ends in "1:15 Minute". The text length varies with the value,
  // so the button is fitted again after each change.
  btnRemindAutoClose->setText(
      QString::fromStdString(WindowText(114120670) + " " + AutoCloseDuration(trkAutoClose->value())));
  FitCheckButtons({btnRemindAutoClose});
}

void TfraRema::btnChangeSoundClick() {
  TfrmSetSound dialog(this);
  // Any end other than a confirmed one returns before the field or the flag is touched, so both
  // change together or not at all.
  if (!dialog.Execute(ediSound->text().toStdString(), SoundUntilStopped)) return;
  ediSound->setText(QString::fromStdString(dialog.FileName));
  SoundUntilStopped = dialog.btnStopManual->Down();
}

void TfraRema::BrowseInto(QLineEdit* Edit) {
  // "/klang/gong.wav" opens the dialog in "/klang"; an empty field gives an empty folder.
  const std::string folder = std::filesystem::path(Edit->text().toStdString()).parent_path().string();
  // Calling an empty std::function would throw, so a missing chooser counts as a cancelled one. An
  // empty answer keeps the field as it was.
  const std::string chosen = OpenDialog ? OpenDialog(this, folder, OpenDialogFilter) : std::string();
  if (!chosen.empty()) Edit->setText(QString::fromStdString(chosen));
}

void TfraRema::Image5Click() { BrowseInto(ediSound); }

void TfraRema::btnDefineProgClick() {
  OpenDialogFilter = "*.exe; *.bat; *.com|*.exe;*.bat;*.com";
  BrowseInto(ediProgStart);
}

// Fills the same field as btnDefineProgClick but passes on the filter it finds, which is empty
// until that button has been used.
void TfraRema::Image1Click() { BrowseInto(ediProgStart); }

}  // namespace qv
