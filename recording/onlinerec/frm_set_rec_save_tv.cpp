/*
 * Builds a modal settings dialog in code and moves an account name and password between it and a
 * recorder. The constructor creates the controls and then calls FormCreate, which sizes, skins,
 * captions and centres the window. Execute fills the controls through Prepare, runs the dialog and
 * hands the texts back only after OK. Prepare also keeps a pointer to the recorder for the login
 * check and the last-login line, so the recorder must stay alive while the form uses it.
 */
#include "recording/onlinerec/frm_set_rec_save_tv.h"

#include "foundation/gui/translate_components.h"
#include "foundation/support/language.h"
#include "foundation/time/date_time_utils.h"
#include "platform/gui/font.h"
#include "platform/gui/qt_color.h"
#include "recording/onlinerec/recorder_save_tv.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// Text numbers of the form.
constexpr std::int32_t CaptionText = 114368000, HeadingText = 114368001, NameText = 114368002,
                       PasswordText = 114368003, AccountNoticeText = 114368004, ResponsibilityText = 114368005,
                       FolderText = 114368006, LastLoginText = 114368007, UnknownText = 114368008,
                       CheckedText = 114368009, NoNameText = 114368010, NoPasswordText = 114368011,
                       OkText = 114368020, CancelText = 114368021, CheckText = 114368022;

QLineEdit* NewEdit(QWidget* parent, const char* name, QRect bounds) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(bounds);
  return edit;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmSetRecSaveTV::TfrmSetRecSaveTV(QWidget* Parent) : TfrmStandardWin(Parent) {
  SetTag(CaptionText);
  // Qt deletes pnlWork together with the form, and the edits together with pnlWork, so nothing
  // here is deleted by hand.
  pnlWork = new QWidget(this);
  pnlWork->setObjectName("pnlWork");
  pnlWork->resize(WorkWidth, WorkHeight);
  Label7 = NewDialogLabel(pnlWork, "Label7", HeadingText, {16, 10, 440, 24});
  Label7->setFont(ToQFont(TFont{.Height = -17, .Style = fsBold}));
  Label6 = new THyperlinkLabel(pnlWork);
  Label6->setObjectName("Label6");
  Label6->setGeometry(16, 36, 440, 20);
  Label6->SetUseAsHyperlink(false);
  Label6->OnClick = [this] { Label6MouseDown(); };
  Label3 = NewDialogLabel(pnlWork, "Label3", AccountNoticeText, {16, 62, 440, 36});
  Label3->setWordWrap(true);
  Label1 = NewDialogLabel(pnlWork, "Label1", NameText, {16, 110, 110, 20});
  ediName = NewEdit(pnlWork, "ediName", {130, 108, 200, 22});
  Label2 = NewDialogLabel(pnlWork, "Label2", PasswordText, {16, 140, 110, 20});
  ediPass = NewEdit(pnlWork, "ediPass", {130, 138, 200, 22});
  ediPass->setEchoMode(QLineEdit::Password);
  // The number passed is 0 here because ApplyLanguage captions the three buttons itself;
  // labLastLogin and labDir2 below get theirs from Prepare, as their texts depend on the recorder.
  Button1 = NewDialogButton(pnlWork, "Button1", 0, {340, 136, 116, 25});
  labLastLogin = NewDialogLabel(pnlWork, "labLastLogin", 0, {16, 170, 440, 20});
  Label4 = NewDialogLabel(pnlWork, "Label4", ResponsibilityText, {16, 198, 440, 36});
  Label4->setWordWrap(true);
  labDir1 = NewDialogLabel(pnlWork, "labDir1", FolderText, {16, 244, 440, 18});
  labDir2 = NewDialogLabel(pnlWork, "labDir2", 0, {16, 262, 440, 18});
  btnOK = NewDialogButton(pnlWork, "btnOK", 0, {236, 302, 106, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 0, {350, 302, 106, 25});

  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  connect(Button1, &QAbstractButton::clicked, this, [this] { Button1Click(); });
  // Must stay the last step: FormCreate reaches ApplySkin and ApplyLanguage, which use pnlWork,
  // Label6 and the three buttons, and these pointers have no value before the lines above.
  FormCreate();
}

void TfrmSetRecSaveTV::FormCreate() {
  TfrmStandardWin::FormCreate();
  AllowMaximize = AllowMinimize = false;
  BorderIcons = biSystemMenu;
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
  CenterOnWorkArea();
}

// Without a language service every text is empty, so callers need no null check of their own.
std::string TfrmSetRecSaveTV::Text(std::int32_t Id) const {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetText(Id) : std::string();
}

void TfrmSetRecSaveTV::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  // Without a skin the controls keep the look they were created with.
  if (!skin) return;
  for (TSpeedButton97* button : {btnOK, btnCancel, Button1}) skin->SkinButton(button, "btnDefaultStandard");
  QPalette palette = pnlWork->palette();
  palette.setColor(QPalette::Window, ToQColor(skin->ColWindows));
  pnlWork->setPalette(palette);
  pnlWork->setAutoFillBackground(true);
  Label6->SetHyperlinkColor(skin->ColURLStd);
}

void TfrmSetRecSaveTV::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // Only the position follows the work rectangle; the panel keeps the fixed size from the
  // constructor, the same size that FormCreate asks for with SetWorkSize.
  const TWorkRect& work = WorkRect();
  pnlWork->move(work.Left, work.Top);
}

void TfrmSetRecSaveTV::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  if (const TLanguage* language = WindowServices().Language) {
    TranslateComponents(*language, this);
    SetCaption(language->GetText(CaptionText));
  }
  // Set outside the language check, so without a language the three captions become empty.
  btnOK->SetCaption(Text(OkText));
  btnCancel->SetCaption(Text(CancelText));
  Button1->SetCaption(Text(CheckText));
}

void TfrmSetRecSaveTV::SetSmoothFont(QLabel* Label) { SetLabelClearType(Label, true); }

void TfrmSetRecSaveTV::ShowLastLogin(std::int32_t PrefixId, const char* Separator) {
  // A time of 0 stands for no successful login yet, and a missing recorder is treated alike: both
  // show the text for an unknown time.
  const TDateTime last = recorder_ ? recorder_->LastSuccessfulLogin : 0;
  labLastLogin->setText(Q(Text(PrefixId) + Separator + (last == 0 ? Text(UnknownText) : DateTimeText(last))));
}

// Stores the recorder before ShowLastLogin reads it. Calling Prepare again overwrites what the
// user has typed with the recorder's values.
void TfrmSetRecSaveTV::Prepare(TRecorderSaveTV& Recorder) {
  recorder_ = &Recorder;
  ediName->setText(Q(Recorder.AccountName));
  ediPass->setText(Q(Recorder.AccountPassword));
  ShowLastLogin(LastLoginText, " ");
  Label6->SetCaption(Recorder.WebUrl);
  Label6->SetHyperlink(Recorder.VendorUrl);
  SetSmoothFont(Label6);
  SetSmoothFont(Label7);
  labDir2->setText(Q(Recorder.SettingsFolder));
}

bool TfrmSetRecSaveTV::Execute(TRecorderSaveTV& Recorder) {
  Prepare(Recorder);
  // Any result other than OK leaves the recorder's account as it was, even after a login check
  // with other values.
  if (ShowModal() != mrOk) return false;
  Recorder.SetAccount(ediName->text().toStdString(), ediPass->text().toStdString());
  return true;
}

void TfrmSetRecSaveTV::Button1Click() {
  if (!recorder_) return;
  const std::string name = ediName->text().toStdString();
  const std::string password = ediPass->text().toStdString();
  // The login is tried before the fields are looked at, and an empty field only picks the message
  // for a failed try. An empty name fails inside the recorder without a request; an empty password
  // is still sent to the service, as a request without that field.
  if (recorder_->CheckLogin(name, password)) {
    ShowLastLogin(CheckedText, "");
  } else if (name.empty()) {
    labLastLogin->setText(Q(Text(NoNameText)));
  } else if (password.empty()) {
    labLastLogin->setText(Q(Text(NoPasswordText)));
  } else {
    labLastLogin->setText(Q(recorder_->LastErrorText));
  }
}

void TfrmSetRecSaveTV::Label6MouseDown() { Label6->OpenHyperlink(); }

}  // namespace qv
