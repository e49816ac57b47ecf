/*
 * Builds and runs the common frame of the recording dialogs in two stages. The constructor creates
 * the controls from the TLook values; FormCreate then sizes, skins, translates and centres the
 * finished window. LayoutWindow fits the panel and buttons to the work area, and mouse and
 * keyboard both end in the two buttons, which set ModalResult.
 */
#include "recording/recdialogs/frm_record_dialog.h"

#include <QApplication>

#include "foundation/support/language.h"
#include "platform/gui/font.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// Holds the 48 pixel picture with 8 pixels above and below it.
constexpr int TitleBandHeight = 64;

}  // namespace

// FormCreate is not called here: during this constructor a virtual call would not reach a
// descendant's overrides, and the descendant's controls do not exist yet.
TfrmRecordDialog::TfrmRecordDialog(const TLook& Look, QWidget* Parent)
    : TfrmStandardWin(Parent), captionText_(Look.CaptionText) {
  SetTag(Look.CaptionText);
  SetCaption(Look.Caption);
  pnlWork = new QWidget(this);
  pnlWork->setObjectName("pnlWork");
  pnlWork->resize(Look.Width, Look.Height);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->SetRadial(true);
  // Created after Gradient1, so the band lies above the background that fills the whole panel.
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  Gradient2->setGeometry(0, 0, Look.Width, TitleBandHeight);
  Image1 = new QLabel(Gradient2);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QApplication::style()->standardIcon(Look.Picture).pixmap(48, 48));
  Image1->setGeometry(12, 8, 48, 48);
  labExpl = NewDialogLabel(Gradient2, "labExpl", Look.ExplanationText);
  labExpl->setWordWrap(true);
  labExpl->setGeometry(72, 6, Look.Width - 84, TitleBandHeight - 12);
  labTitel = NewDialogLabel(pnlWork, "labTitel");
  labTitel->setFont(ToQFont(TFont{.Height = -15, .Style = fsBold}));
  labTitel->setGeometry(20, 74, Look.Width - 40, 22);
  btnOK = NewDialogButton(pnlWork, "btnOK", OkButtonText, "&OK");
  btnCancel = NewDialogButton(pnlWork, "btnCancel", CancelButtonText, "&Abbrechen");
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
}

void TfrmRecordDialog::FormCreate() {
  TfrmStandardWin::FormCreate();
  AllowMaximize = false;
  AllowMinimize = false;
  // The panel still has the size from TLook and gives it to the work area; in LayoutWindow the
  // panel follows the work area instead.
  SetWorkSize(pnlWork->width(), pnlWork->height());
  ApplySkin();
  ApplyLanguage();
  SetLabelClearType(labExpl, true);
  CenterOnWorkArea();
}

void TfrmRecordDialog::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  const TSkinNew* skin = WindowServices().Skin;
  if (!skin) return;
  skin->SkinButton(btnOK, "btnDefaultStandard");
  skin->SkinButton(btnCancel, "btnDefaultStandard");
  skin->SkinGradients2(Gradient1, Gradient2);
}

void TfrmRecordDialog::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  if (WindowState() == TWindowState::wsMaximized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  Gradient1->setGeometry(0, 0, work.Width, work.Height);
  // Places are counted from the right and bottom edges. In a work area of 511 by 400, OK spans 281
  // to 381 and Cancel 391 to 491, both with their top at 362.
  btnOK->setGeometry(work.Width - 230, work.Height - 38, 100, 25);
  btnCancel->setGeometry(work.Width - 120, work.Height - 38, 100, 25);
}

void TfrmRecordDialog::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  if (const TLanguage* language = WindowServices().Language; language && language->Current())
    SetCaption(language->GetText(captionText_));
  std::string used;
  SpreadKeysEx({btnOK, btnCancel}, "", used);
}

void TfrmRecordDialog::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  if (Key == VK_ESCAPE) {
    // Key is a reference; clearing it tells the caller that the key has been used up. The base
    // class runs first, and a key it has cleared presses no button here.
    Key = 0;
    btnCancel->click();
  } else if (Key == VK_RETURN) {
    Key = 0;
    // With OK disabled, Enter is still used up but does nothing.
    if (btnOK->isEnabled()) btnOK->click();
  }
}

std::string TfrmRecordDialog::Text(std::int32_t Id) const {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetText(Id) : std::to_string(Id);
}

}  // namespace qv
