/*
 * Lets the user set a recording window around a broadcast and choose a recorder and quality, then
 * writes the choice into a TRec. The window can be edited as minutes or as clock times; whichever
 * was changed last is the source, and UpdateTimes derives the other, the warning colours and the
 * time bar from it. The flag busy_ keeps those writes from coming back as user edits. Execute
 * drives it all: it fills the lists, sets the default minutes, shows the dialog and stores the
 * result, while ShowSetRecordTime wraps it and passes the recording to the marks store.
 */
#include "recording/recdialogs/frm_set_record_time.h"

#include <algorithm>
#include <cmath>

#include <QStyle>

#include "foundation/graphics/color_math.h"
#include "foundation/gui/translate_components.h"
#include "foundation/settings/user.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/format_date_time.h"
#include "recording/manager/recorders.h"
#include "recording/marks/rec.h"
#include "recording/marks/remarks.h"
#include "recording/recdialogs/record_window.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/mask_edit.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t CaptionText = 114210000;
constexpr std::int32_t ExplanationText = 114210010;
constexpr std::int32_t StartLabelText = 114210020;
constexpr std::int32_t EndLabelText = 114210030;
constexpr std::int32_t BroadcastTimeText = 114210040;
constexpr std::int32_t LessHint = 114210051;
constexpr std::int32_t MoreHint = 114210061;
constexpr std::int32_t RecorderLabelText = 114210070;
constexpr std::int32_t QualityLabelText = 114210090;
constexpr std::int32_t NoRecorderText = 114230020;
constexpr std::int32_t MinutesUnitText = 114010020;

constexpr double MinutesPerDay = 1440.0;
constexpr char ClockMask[] = "!90:00;1;_";
// In minutes: each end can be moved by up to 999, which is 16 hours and 39 minutes, either way.
constexpr int SpinLimit = 999;
constexpr int BarTop = 194, BarHeight = 14;
constexpr int ListHeight = 22;
// Just under three minutes: shorter recordings are flagged.
constexpr TDateTime ShortestRecording = 0.0020833;
// The end colours of the bar's outer parts: grey-blue where the recording takes in more than
// the broadcast, orange where it cuts into it.
constexpr TColor WiderColor = 13089974;
constexpr TColor NarrowerColor = 33023;

QSpinBox* NewSpin(QWidget* Parent, const char* Name) {
  auto* spin = new QSpinBox(Parent);
  spin->setObjectName(Name);
  spin->setRange(-SpinLimit, SpinLimit);
  return spin;
}

TMaskEdit* NewClockEdit(QWidget* Parent, const char* Name) {
  auto* edit = new TMaskEdit(Parent);
  edit->setObjectName(Name);
  edit->SetEditMask(ClockMask);
  return edit;
}

TGradient* NewBarPart(QWidget* Parent, const char* Name, TColor Begin, TColor End) {
  auto* part = new TGradient(Parent);
  part->setObjectName(Name);
  part->SetColorBegin(Begin);
  part->SetColorEnd(End);
  part->SetHorizontal(false);
  return part;
}

std::string ClockText(TDateTime Value) { return FormatDateTime("hh:nn", Value); }

bool SameDay(TDateTime A, TDateTime B) { return std::floor(A) == std::floor(B); }

}  // namespace

TfrmSetRecordTime::TfrmSetRecordTime(TRecordingServices Services, QWidget* Parent)
    : TfrmRecordDialog({.CaptionText = CaptionText,
                        .Caption = "Aufnahme planen",
                        .ExplanationText = ExplanationText,
                        .Picture = QStyle::SP_DriveDVDIcon,
                        .Width = ClientWidth,
                        .Height = ClientHeight},
                       Parent),
      services_(Services) {
  labStart = NewDialogLabel(pnlWork, "labStart", BroadcastTimeText);
  labStart->setGeometry(20, 100, 110, 18);
  // Has no text number because ShowRecordWindow writes the broadcast's times into it.
  labStart2 = NewDialogLabel(pnlWork, "labStart2");
  labStart2->setGeometry(130, 100, ClientWidth - 150, 18);
  CreateTimeControls();
  CreateChoiceControls();
  // Has to come last: it leads to ApplySkin, which uses the combo boxes, spin fields and buttons
  // created above.
  FormCreate();
}

void TfrmSetRecordTime::CreateTimeControls() {
  labS = NewDialogLabel(pnlWork, "labS", StartLabelText);
  labS->setGeometry(20, 132, 150, 16);
  ediFrom = NewClockEdit(pnlWork, "ediFrom");
  ediFrom->setGeometry(20, 150, 52, 22);
  spinFrom = NewSpin(pnlWork, "spinFrom");
  spinFrom->setGeometry(78, 150, 64, 22);
  btnMore = NewDialogButton(pnlWork, "btnMore", 0, "<  >");
  btnMore->setToolTip(QString::number(MoreHint));
  btnMore->setGeometry(ClientWidth / 2 - 50, 150, 44, 22);
  btnLess = NewDialogButton(pnlWork, "btnLess", 0, "> <");
  btnLess->setToolTip(QString::number(LessHint));
  btnLess->setGeometry(ClientWidth / 2 + 6, 150, 44, 22);
  spinTo = NewSpin(pnlWork, "spinTo");
  spinTo->setGeometry(ClientWidth - 142, 150, 64, 22);
  ediTo = NewClockEdit(pnlWork, "ediTo");
  ediTo->setGeometry(ClientWidth - 72, 150, 52, 22);
  labG = NewDialogLabel(pnlWork, "labG", EndLabelText);
  labG->setAlignment(Qt::AlignRight);
  labG->setGeometry(ClientWidth - 170, 132, 150, 16);
  gradVorl = NewBarPart(pnlWork, "gradVorl", clWhite, WiderColor);
  gradMean = NewBarPart(pnlWork, "gradMean", clWhite, 0x3CA03C);
  gradNach = NewBarPart(pnlWork, "gradNach", clWhite, WiderColor);
  // The parts start with no width; ShowTimeBar gives them their place once the times are known.
  for (TGradient* part : {gradVorl, gradMean, gradNach}) part->setGeometry(0, BarTop, 0, BarHeight);
  labVorl = NewDialogLabel(pnlWork, "labVorl");
  labMean = NewDialogLabel(pnlWork, "labMean");
  labNach = NewDialogLabel(pnlWork, "labNach");
  for (QLabel* label : {labVorl, labMean, labNach}) label->setGeometry(0, BarTop - 18, 60, 16);
  labTime = NewDialogLabel(pnlWork, "labTime");
  labTime->setAlignment(Qt::AlignHCenter);
  labTime->setGeometry(0, BarTop + BarHeight + 4, ClientWidth, 16);

  connect(btnMore, &QAbstractButton::clicked, this, [this] { btnMoreClick(); });
  connect(btnLess, &QAbstractButton::clicked, this, [this] { btnLessClick(); });
  // Any change of a spin field gets here, also one made by code, so code that sets both fields
  // holds busy_ when it wants no update in between.
  for (QSpinBox* spin : {spinFrom, spinTo}) connect(spin, &QSpinBox::valueChanged, this, [this] { SpinChange(); });
}

void TfrmSetRecordTime::CreateChoiceControls() {
  labDevice = NewDialogLabel(pnlWork, "labDevice", RecorderLabelText);
  labDevice->setGeometry(20, 252, ClientWidth - 40, 16);
  reclst = new TEnhComboBox(pnlWork);
  reclst->setObjectName("reclst");
  reclst->SetStyle(TComboBoxStyle::csDropDownList);
  reclst->setGeometry(20, 270, ClientWidth - 40, ListHeight);
  labQuality = NewDialogLabel(pnlWork, "labQuality", QualityLabelText);
  labQuality->setGeometry(20, 300, ClientWidth - 40, 16);
  boxQualities = new TEnhComboBox(pnlWork);
  boxQualities->setObjectName("boxQualities");
  boxQualities->SetStyle(TComboBoxStyle::csDropDownList);
  boxQualities->setGeometry(20, 318, ClientWidth - 40, ListHeight);
  // This also fires while FillRecorders clears and fills the list, so offered_ has to match the
  // list at each of those steps.
  connect(reclst, &QComboBox::currentIndexChanged, this, [this] { FillQualities(); });
}

void TfrmSetRecordTime::FormCreate() {
  TfrmRecordDialog::FormCreate();
  SetHelpTopic("Help_SetRem.htm");
}

void TfrmSetRecordTime::ApplySkin() {
  TfrmRecordDialog::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  // The combo box's own drawing of its frame and drop-down button, in the skin's colours.
  for (TEnhComboBox* box : {reclst, boxQualities}) {
    box->SetColor(skin->ColMemoGround);
    TFont font = box->Font();
    font.Color = skin->ColMemoText;
    box->SetFont(font);
    box->SetColorButton(skin->ColFace);
    box->SetColorBorderOuter(skin->ColBtnFrame);
    box->SetColorBorderInner(BlendColors(skin->ColFace, skin->ColMemoGround, 50));
    box->SetDrawSpecialDesign(true);
  }
  // Only the background is set here; the text colour depends on the times and is set by
  // UpdateTimes.
  for (QSpinBox* spin : {spinFrom, spinTo}) SetControlColor(*spin, QPalette::Base, skin->ColMemoGround);
  for (TSpeedButton97* button : {btnLess, btnMore}) {
    button->SetColor1(skin->ColWindows);
    button->SetColor2(skin->ColWindows);
  }
}

// Widens the window by two minutes in all: -5 and 10 become -6 and 11. Each setValue triggers
// SpinChange, so the clock times and the bar follow without a call here. A field already at its
// limit stays there.
void TfrmSetRecordTime::btnMoreClick() {
  spinFrom->setValue(spinFrom->value() - 1);
  spinTo->setValue(spinTo->value() + 1);
}

// The reverse of btnMoreClick: -5 and 10 become -4 and 9, so the recording starts a minute later
// and ends a minute earlier.
void TfrmSetRecordTime::btnLessClick() {
  spinFrom->setValue(spinFrom->value() + 1);
  spinTo->setValue(spinTo->value() - 1);
}

void TfrmSetRecordTime::SpinChange() {
  // UpdateTimes is writing the fields itself; taking that for user input would change which side
  // counts as the source.
  if (busy_) return;
  minutesChangedLast_ = true;
  UpdateTimes();
}

void TfrmSetRecordTime::EditTimeChange() {
  if (busy_) return;
  // From now on the clock times are the source and the minutes are derived from them.
  minutesChangedLast_ = false;
  UpdateTimes();
}

// Collects the recorders that may still take Cast, keeping offered_ and reclst in the same order
// so that a list index finds its recorder. The lock is taken for short reads only, and the marks
// are searched without it. With no recorder manager the list stays empty and the loop does not
// run.
void TfrmSetRecordTime::FillRecorders(const TTVDat& Cast) {
  std::vector<TSelectableRecorder> selectable;
  if (services_.Recorders) {
    TCriticalSectionGuard guard(services_.Recorders->TaskLock());
    selectable = services_.Recorders->SelectableRecorders();
  }
  // A recorder that takes one recording of a broadcast only is not offered it twice.
  offered_.clear();
  reclst->clear();
  for (const auto& [name, recorder] : selectable) {
    bool multiple = false;
    std::int32_t id = 0;
    {
      TCriticalSectionGuard guard(services_.Recorders->TaskLock());
      multiple = recorder->MultipleRecordings;
      id = recorder->RecorderID;
    }
    // A recorder without MultipleRecordings is left out as soon as one recording of this broadcast
    // is marked for its id. Without a marks store this test is dropped and the recorder is
    // offered.
    if (!multiple && services_.Remarks && !services_.Remarks->FindRecordsOfCast(Cast, id).empty()) continue;
    // Goes in before the list entry: adding the first entry selects it, and FillQualities then
    // looks up offered_[0].
    offered_.push_back(recorder);
    reclst->addItem(QString::fromStdString(name));
  }
}

// Rebuilds the quality list for the selected recorder. Box and label stay hidden when there is no
// selection or the recorder has no levels.
void TfrmSetRecordTime::FillQualities() {
  boxQualities->hide();
  boxQualities->clear();
  qualities_.clear();
  const int index = reclst->currentIndex();
  std::int32_t lastId = -1;
  if (index >= 0 && index < static_cast<int>(offered_.size()) && services_.Recorders) {
    TCriticalSectionGuard guard(services_.Recorders->TaskLock());
    const TRecorder& recorder = *offered_[static_cast<std::size_t>(index)];
    // Copied under the lock, so the box can be filled after the lock is released and Execute can
    // later look up the chosen id by its index.
    if (recorder.HasQualityLevels && recorder.QualityLevels) qualities_ = *recorder.QualityLevels;
    lastId = recorder.LastQualityId;
  }
  if (!qualities_.empty()) {
    for (const TQualityLevel& level : qualities_) boxQualities->addItem(QString::fromStdString(level.Text));
    // The level marked as default wins, then the one used last, then the first. With ids 10, 20
    // and 30, no default and lastId 20, index 1 is selected; with an unknown lastId it is index 0.
    auto chosen = std::find_if(qualities_.begin(), qualities_.end(), [](const TQualityLevel& l) { return l.IsDefault; });
    if (chosen == qualities_.end())
      chosen = std::find_if(qualities_.begin(), qualities_.end(), [&](const TQualityLevel& l) { return l.Id == lastId; });
    boxQualities->setCurrentIndex(chosen == qualities_.end() ? 0 : static_cast<int>(chosen - qualities_.begin()));
    boxQualities->show();
  }
  // isHidden gives the box's own state; isVisible would be false for as long as the window itself
  // is not shown, as when Execute fills it.
  labQuality->setVisible(!boxQualities->isHidden());
}

// Brings both forms of the recording window into line. For a broadcast from 20:15 to 21:45, the
// minutes -5 and 10 give 20:10 and 21:55; typing those clock times gives -5 and 10 back.
void TfrmSetRecordTime::UpdateTimes() {
  if (busy_) return;
  busy_ = true;
  if (minutesChangedLast_) {
    // TDateTime counts days, so minutes are divided by 1440; a negative value starts the recording
    // before the broadcast.
    start_ = castStart_ + spinFrom->value() / MinutesPerDay;
    end_ = castEnd_ + spinTo->value() / MinutesPerDay;
    ediFrom->SetEditText(ClockText(start_));
    ediTo->SetEditText(ClockText(end_));
  } else {
    // A typed time has no date; the broadcast's start serves as the reference for placing it.
    start_ = PlaceClockTime(ReadMaskEditTime(*ediFrom), castStart_);
    spinFrom->setValue(MinutesDiff(castStart_, start_));
    end_ = PlaceClockTime(ReadMaskEditTime(*ediTo), castEnd_);
    spinTo->setValue(MinutesDiff(castEnd_, end_));
  }
  if (const TSkinNew* skin = WindowServices().Skin) {
    // All four fields first return to the normal colour, or a warning would remain after its cause
    // is gone.
    for (QWidget* field : std::initializer_list<QWidget*>{ediFrom, ediTo, spinFrom, spinTo})
      SetFieldTextColor(*field, skin->ColMemoText);
    // Flags a start that is not before the end or has already passed. The colours only warn; they
    // do not disable OK.
    if (start_ >= end_ || UserClockNow() > start_) SetFieldTextColor(*spinFrom, skin->ColTextWarning);
    // The limit is a hair under three minutes, so a window of exactly three is not flagged by
    // rounding, while one of two minutes is.
    if (end_ - start_ < ShortestRecording) SetFieldTextColor(*spinTo, skin->ColTextWarning);
  }
  if (rec_) ShowTimeBar();
  busy_ = false;
}

void TfrmSetRecordTime::ShowTimeBar() {
  // Lead and trail carry a sign: a recording from 20:10 to 21:55 of a broadcast from 20:15 to
  // 21:45 gives lead -5, length 90 and trail 10.
  const int lead = MinutesDiff(castStart_, start_);
  const int length = MinutesDiff(castStart_, castEnd_);
  const int trail = MinutesDiff(castEnd_, end_);
  const std::string unit = " " + Text(MinutesUnitText);
  for (const auto& [label, minutes] : {std::pair{labVorl, lead}, std::pair{labMean, length}, std::pair{labNach, trail}}) {
    label->setText(QString::fromStdString(std::to_string(minutes) + unit));
    // The labels take their final width here because LayoutTimeBar needs the widths to place them.
    label->adjustSize();
  }
  const TTimeBar bar =
      LayoutTimeBar(lead, length, trail, pnlWork->width(), {labVorl->width(), labMean->width(), labNach->width()});
  gradVorl->setGeometry(bar.Before.Left, BarTop, bar.Before.Width, BarHeight);
  // The colour is set on each update, since an edit can turn a widened side into a narrowed one.
  gradVorl->SetColorEnd(bar.WiderBefore ? WiderColor : NarrowerColor);
  gradMean->setGeometry(bar.Broadcast.Left, BarTop, bar.Broadcast.Width, BarHeight);
  gradNach->setGeometry(bar.After.Left, BarTop, bar.After.Width, BarHeight);
  gradNach->SetColorEnd(bar.WiderAfter ? WiderColor : NarrowerColor);
  labVorl->move(bar.BeforeLabel, labVorl->y());
  labMean->move(bar.BroadcastLabel, labMean->y());
  labNach->move(bar.AfterLabel, labNach->y());
  // The date is added as soon as one of the four times falls on another day, as with a broadcast
  // from 23:30 to 00:15.
  const bool oneDay = SameDay(castStart_, castEnd_) && SameDay(castStart_, start_) && SameDay(castStart_, end_);
  const char* format = oneDay ? "hh:mm" : "dd.mm  hh:mm";
  labTime->setText(QString::fromStdString(FormatDateTime(format, start_) + "  -  " + FormatDateTime(format, end_) +
                                          "  (" + std::to_string(MinutesDiff(start_, end_)) + unit + ")"));
  labTime->adjustSize();
  // Centres the text under the broadcast's part, using the width just adjusted: a part at 100 that
  // is 200 wide puts a label of 120 at 140.
  labTime->move(bar.Broadcast.Left + (bar.Broadcast.Width - labTime->width()) / 2, labTime->y());
}

// Shows the broadcast's own title and times, which do not change with the fields. Needs rec_ to be
// set.
void TfrmSetRecordTime::ShowRecordWindow() {
  const TTVDat& cast = *rec_->Cast;
  labTitel->setText(QString::fromStdString(cast.Title));
  labStart2->setText(
      QString::fromStdString(FormatDateTime("ddddd  hh\":\"nn", cast.Start) + " - " + FormatDateTime("hh\":\"nn", castEnd_)));
}

// Rec is written only after the dialog is accepted and a recorder is selected, so a cancelled
// dialog leaves it unchanged. When the set-up check at the end fails, the result is false although
// Rec is already filled.
bool TfrmSetRecordTime::Execute(bool ShowDialog, TRec& Rec) {
  const TTVDat& cast = *Rec.Cast;
  castStart_ = cast.Start;
  castEnd_ = cast.GetEndTime();
  FillRecorders(cast);
  bool anyQualities = false;
  if (services_.Recorders) {
    TCriticalSectionGuard guard(services_.Recorders->TaskLock());
    // Asks all offered recorders, not just the selected one, because the height is fixed once,
    // before the user can switch between them.
    anyQualities = std::any_of(offered_.begin(), offered_.end(), [](const TRecorder* r) { return r->HasQualityLevels; });
  }
  const bool any = !offered_.empty();
  btnOK->setEnabled(any);
  reclst->setVisible(any);
  labDevice->setVisible(true);
  if (any) {
    reclst->setCurrentIndex(0);
  } else {
    labDevice->setText(QString::fromStdString(Text(NoRecorderText)));
    // The label now holds a different text; without its number a later translation does not put
    // the old one back.
    labDevice->setProperty(TagProperty, 0);
    if (const TSkinNew* skin = WindowServices().Skin)
      SetControlColor(*labDevice, QPalette::WindowText, skin->ColTextWarning);
  }
  // Called directly, as selecting an index that is already current sends no signal.
  FillQualities();
  if (!anyQualities) {
    // Takes out the room of the quality row, whose box is as high as reclst: 400 - 22 - 16 - 4
    // leaves 358.
    SetWorkSize(-1, WorkRect().Height - reclst->height() - labQuality->height() - 4);
    ApplyWorkSize();
  }
  rec_ = &Rec;
  ShowRecordWindow();
  minutesChangedLast_ = true;
  // Keeps the first setValue from running an update while the second field still has its old
  // value; the single UpdateTimes below then works with both.
  busy_ = true;
  spinFrom->setValue(services_.Settings ? services_.Settings->RecorderValue1 : 0);
  spinTo->setValue(services_.Settings ? services_.Settings->RecorderValue2 : 0);
  busy_ = false;
  ediFrom->OnChange = [this] { EditTimeChange(); };
  ediTo->OnChange = [this] { EditTimeChange(); };
  UpdateTimes();

  // Without the dialog the defaults count as accepted: the first recorder, its preselected quality
  // and the minutes from the settings.
  bool result = !ShowDialog || ShowModal() == mrOk;
  const int index = reclst->currentIndex();
  // With no recorder to take it, the recording fails even without a dialog. Past this point
  // services_.Recorders is not null, since offered_ is filled only from it.
  if (index < 0 || index >= static_cast<int>(offered_.size())) result = false;
  if (!result) return false;
  TRecorder& recorder = *offered_[static_cast<std::size_t>(index)];
  Rec.Name = cast.Title;
  Rec.Start = start_;
  Rec.Stop = end_;
  std::int32_t recorderId = 0;
  {
    TCriticalSectionGuard guard(services_.Recorders->TaskLock());
    recorderId = recorder.RecorderID;
    const int quality = boxQualities->currentIndex();
    if (quality >= 0 && quality < static_cast<int>(qualities_.size())) {
      Rec.QualityLevel = qualities_[static_cast<std::size_t>(quality)].Id;
      // Remembered for the next time FillQualities meets this recorder and finds no default level.
      recorder.LastQualityId = Rec.QualityLevel;
    }
  }
  Rec.RecorderId = recorderId;
  // Called after the guard's block has ended, so the set-up check does not run under the lock
  // taken here.
  return services_.Recorders->EnsureRecorderSetup(recorderId, true);
}

void ShowSetRecordTime(QWidget* Owner, const TTVDat* Cast, const TRecordingServices& Services, bool ShowDialog) {
  // The dialog and the hand-over below rely on both services being present, so they are checked
  // once here.
  if (!Cast || !Services.Remarks || !Services.Recorders || Services.Remarks->IsLocked()) return;
  // Declared before the dialog, which keeps a pointer to it, and so outlives it. Its Cast is
  // filled from the caller's broadcast, which stays untouched.
  TRec rec;
  rec.Cast->Assign(Cast);
  TfrmSetRecordTime dialog(Services, Owner);
  // A new recording: always handed to its recorder.
  if (dialog.Execute(ShowDialog, rec)) Services.Remarks->AddRecord(rec, -1, true, 0);
}

}  // namespace qv
