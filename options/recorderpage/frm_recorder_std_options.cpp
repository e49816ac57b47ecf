/*
 * Runs a fixed-size modal dialog that edits two minute margins and hands them back through
 * references. The constructor builds the controls on one work panel and ends with FormCreate,
 * which sets the size, skin and texts and so depends on those controls. Execute fills the two spin
 * boxes, shows the dialog, and copies the boxes back only when the result is mrOk, which the OK
 * button sets.
 */
#include "options/recorderpage/frm_recorder_std_options.h"

#include <QStyle>

#include "options/parts/spin_edit.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t CaptionText = 114730000;
constexpr std::int32_t MinutesText = 114010021;

}  // namespace

TfrmRecorderStdOptions::TfrmRecorderStdOptions(QWidget* Parent) : TfrmStandardWin(Parent) {
  setObjectName("frmRecorderStdOptions");
  SetTag(CaptionText);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, WorkWidth, 74);
  Image = NewDialogLabel(pnlWork, "Image", 0, {14, 12, 32, 32});
  Image->setPixmap(style()->standardIcon(QStyle::SP_MediaPlay).pixmap(32, 32));
  labExpl = NewDialogLabel(pnlWork, "labExpl", 114361010, {58, 6, WorkWidth - 72, 34});
  labExpl2 = NewDialogLabel(pnlWork, "labExpl2", 114361020, {58, 40, WorkWidth - 72, 32});
  labStart = NewDialogLabel(pnlWork, "labStart", 114361030, {20, 90, 200, 22});
  // Both boxes accept -99 to 99, so either margin can lie before or after its reference time.
  // QSpinBox clamps a value set beyond that range.
  ediStart = NewSpinEdit(pnlWork, "ediStart", -MarginLimit, MarginLimit, 0, {230, 90, 64, 22});
  Label8 = NewDialogLabel(pnlWork, "Label8", MinutesText, {302, 90, 110, 22});
  labSEx = NewDialogLabel(pnlWork, "labSEx", 114361050, {20, 114, WorkWidth - 40, 30});
  labStop = NewDialogLabel(pnlWork, "labStop", 114361040, {20, 150, 200, 22});
  ediEnd = NewSpinEdit(pnlWork, "ediEnd", -MarginLimit, MarginLimit, 0, {230, 150, 64, 22});
  Label9 = NewDialogLabel(pnlWork, "Label9", MinutesText, {302, 150, 110, 22});
  labEEx = NewDialogLabel(pnlWork, "labEEx", 114361060, {20, 174, WorkWidth - 40, 30});
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 220, WorkHeight - 34, 100, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {WorkWidth - 110, WorkHeight - 34, 100, 25});
  // QLabel does not wrap by default; a text wider than one of these labels would be cut off.
  for (QLabel* label : {labExpl, labExpl2, labSEx, labEEx}) label->setWordWrap(true);
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // Stays last: the skin and language steps reached from here use Gradient1 and the two buttons,
  // which are unset pointers until the lines above have run.
  FormCreate();
}

void TfrmRecorderStdOptions::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_RecorderStdOpt.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
}

void TfrmRecorderStdOptions::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel});
  if (const TSkinNew* skin = WindowServices().Skin) skin->SkinGradient(Gradient1);
}

void TfrmRecorderStdOptions::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmRecorderStdOptions::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, CaptionText);
  // Starts empty on each language change, so nothing from the earlier captions carries over into
  // SpreadKeys.
  std::string used;
  SpreadKeys({btnOK, btnCancel}, used);
}

void TfrmRecorderStdOptions::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  ClickForKey(Key, btnOK, btnCancel);
}

bool TfrmRecorderStdOptions::Execute(int& StartMargin, int& EndMargin) {
  // The box clamps what it is given: a StartMargin of 150 shows as 99, and OK then returns 99,
  // while Cancel leaves the caller's 150.
  ediStart->setValue(StartMargin);
  ediEnd->setValue(EndMargin);
  if (ShowModal() != mrOk) return false;
  // A value typed but not yet taken by the editor counts as well.
  ediStart->interpretText();
  ediEnd->interpretText();
  StartMargin = ediStart->value();
  EndMargin = ediEnd->value();
  return true;
}

}  // namespace qv
