/*
 * Asks how long before a broadcast a reminder fires and writes the answer into the reminder.
 * Execute chains the two halves: Ask loads the controls from the reminder and runs the dialog, and
 * WriteBack reads the same controls after OK. A caller that uses the halves itself must run Ask
 * first, because WriteBack relies on the list index and on the enabled state of btnRemindAgain
 * that Ask leaves behind. The position in boxBefore is the shared currency: LeadIndexOfMinutes and
 * LeadMinutesOfIndex translate between it and minutes, and the settings store it as the next
 * default.
 */
#include "recording/markdialogs/frm_set_remind_time.h"

#include <algorithm>
#include <cmath>

#include "foundation/settings/user.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/format_date_time.h"
#include "platform/gui/font.h"
#include "platform/gui/qt_color.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/markdialogs/remind_lead.h"
#include "recording/marks/rem.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// TDateTime counts in days, so minutes become a fraction of one: 15 / 1440.0 is about 0.0104.
constexpr TDateTime MinutesPerDay = 1440.0;

TFont TitleFont(const char* Name) { return TFont{.Name = Name, .Height = -19, .Style = fsBold}; }

}  // namespace

TfrmSetRemindTime::TfrmSetRemindTime(QWidget* Parent) : TfrmStandardWin(Parent) {
  setObjectName("frmSetRemindTime");
  SetTag(114330000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, WorkWidth, 74);
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  Gradient2->setGeometry(0, WorkHeight - 44, WorkWidth, 44);
  labTitel = NewDialogLabel(pnlWork, "labTitel", 0, {20, 10, WorkWidth - 40, 28});
  labStart = NewDialogLabel(pnlWork, "labStart", 0, {20, 42, WorkWidth - 40, 20});
  labStart->setFont(ToQFont(TFont{.Height = -15}));
  Label1 = NewDialogLabel(pnlWork, "Label1", 114330010, {20, 88, WorkWidth - 40, 22});
  Label1->setFont(ToQFont(TFont{.Height = -15, .Style = fsBold}));
  SetLabelClearType(Label1, true);
  Label2 = NewDialogLabel(pnlWork, "Label2", 114330020, {20, 122, 150, 20});
  boxBefore = new TEnhComboBox(pnlWork);
  boxBefore->setObjectName("boxBefore");
  boxBefore->setGeometry(180, 118, 200, 24);
  boxBefore->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxBefore->SetDropDownCount(12);
  boxBefore->SetTooltip(true);
  btnRemindAgain = NewToggleButton(pnlWork, "btnRemindAgain", 114330040, {180, 156, 290, 24}, 1, true);
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 220, WorkHeight - 35, 100, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {WorkWidth - 110, WorkHeight - 35, 100, 25});

  connect(boxBefore, &QComboBox::currentIndexChanged, this, [this](int) { boxBeforeChange(); });
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // Comes last because FormCreate goes on to ApplySkin and ApplyLanguage, which use the controls
  // created above.
  FormCreate();
}

void TfrmSetRemindTime::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_SetRec.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
}

void TfrmSetRemindTime::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel});
  // White on black whatever the skin gives the other lists.
  boxBefore->SetColor(clBlack);
  boxBefore->SetFont(TFont{.Name = "Arial", .Color = clWhite});
  if (const TSkinNew* skin = WindowServices().Skin) {
    SkinCheckButtons({btnRemindAgain});
    skin->SkinGradients2(Gradient1, Gradient2);
  }
}

void TfrmSetRemindTime::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmSetRemindTime::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  // Clearing the list loses the selection, so the index is saved first and restored after the
  // refill. On the first call the list is still empty and the index is -1, which the clamp turns
  // into 0.
  const int selected = boxBefore->currentIndex();
  TranslateDialog(*this, 114330000);
  const std::string leads = MarkText(114330030) + "\r\n" + MarkText(114330031) + "\r\n" + MarkText(114330032);
  boxBefore->clear();
  boxBefore->addItems(QString::fromStdString(leads).split(QStringLiteral("\r\n")));
  boxBefore->setCurrentIndex(std::clamp(selected, 0, boxBefore->count() - 1));
  std::string used;
  SpreadKeys({btnOK, btnCancel, btnRemindAgain}, used);
  FitCheckButtons({btnRemindAgain});
}

void TfrmSetRemindTime::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  ClickForKey(Key, btnOK, btnCancel);
}

void TfrmSetRemindTime::FitTitle() {
  labTitel->setFont(ToQFont(TitleFont("Arial")));
  // The width is measured with Arial already set, so the order of the two steps matters. On a
  // panel 490 wide, a title that needs more than 460 pixels gets the narrow font.
  if (labTitel->sizeHint().width() > pnlWork->width() - 30) labTitel->setFont(ToQFont(TitleFont("Arial Narrow")));
}

void TfrmSetRemindTime::boxBeforeChange() {
  // A second sound can be chosen only with an entry other than the first and while the broadcast
  // has not begun. The button keeps its down state when disabled, so WriteBack checks both.
  btnRemindAgain->setEnabled(boxBefore->currentIndex() != 0 && !started_);
}

bool TfrmSetRemindTime::Execute(TRem* Rem) {
  if (!Rem) return false;
  const bool ok = Ask(*Rem);
  if (ok) WriteBack(*Rem);
  return ok;
}

// Rem.Cast must point to a broadcast, since it is used without a check.
bool TfrmSetRemindTime::Ask(const TRem& Rem) {
  const TTVDat& cast = *Rem.Cast;
  labTitel->setText(QString::fromStdString(cast.Title));
  FitTitle();
  labStart->setText(QString::fromStdString(FormatDateTime("ddddd   hh:nn", cast.Start)));
  const TTimeParts start = DecodeTime(cast.Start);
  // A DueTime of 0 counts as the start itself, which makes the difference below 0 minutes.
  const TTimeParts due = DecodeTime(Rem.DueTime == 0 ? cast.Start : Rem.DueTime);
  // Works on clock hours and minutes only. A start at 20:05 with a due time of 19:55 gives (20 -
  // 19) * 60 + (5 - 55) = 10.
  const int minutes = (start.Hour - due.Hour) * 60 + (start.Minute - due.Minute);
  const TUser* settings = MarkServices().Settings;
  // The remembered choice is only the fallback, and the clamp keeps a stored index within the
  // list. The lead found from the reminder's own due time replaces it unless LeadIndexOfMinutes
  // returns a negative index.
  int lead = std::clamp(settings ? settings->RemindTimeChoice : 0, 0, boxBefore->count() - 1);
  if (const int fromDue = LeadIndexOfMinutes(minutes); fromDue >= 0) lead = fromDue;
  // Taken once before the dialog shows, so a broadcast that begins while the dialog is open does
  // not change the button.
  started_ = UserClockNow() >= cast.Start;
  boxBefore->setCurrentIndex(lead);
  btnRemindAgain->SetDown(Rem.RemindAgain != 0);
  // Called directly because currentIndexChanged stays silent when the index is already the wanted
  // one, while started_ may have changed since the last run.
  boxBeforeChange();
  return ShowModal() == mrOk;
}

void TfrmSetRemindTime::WriteBack(TRem& Rem) {
  const int chosen = boxBefore->currentIndex();
  Rem.Flag4 = 1;
  // Counted back from the start, not from the old due time, so confirming twice does not shift the
  // reminder further. A lead of 10 minutes subtracts 10 / 1440.0, about 0.0069 of a day.
  Rem.DueTime = Rem.Cast->Start - LeadMinutesOfIndex(chosen) / MinutesPerDay;
  // A button that is down but disabled yields 0, for example when the first list entry was picked
  // after the button had been pressed.
  Rem.RemindAgain = btnRemindAgain->Down() && btnRemindAgain->isEnabled() ? 1 : 0;
  // Without settings the reminder is still changed and only the defaults are skipped. The default
  // for the second sound is the value just written, so a disabled button stores 0 there as well.
  if (TUser* settings = MarkServices().Settings) {
    settings->NewReminderDefault = Rem.RemindAgain;
    settings->RemindTimeChoice = chosen;
  }
}

}  // namespace qv
