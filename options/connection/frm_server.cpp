/*
 * Shows the data servers' addresses in a read-only list with a single OK button. The constructor
 * creates the controls and finishes with FormCreate, which sizes, skins, translates and centres
 * the window. Execute builds the list from the brand pack each time, so servers added after
 * construction appear as well.
 */
#include "options/connection/frm_server.h"

#include "download/inventory/brandpack.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {

TfrmServer::TfrmServer(const TBrandpack* Servers, QWidget* Parent) : TfrmStandardWin(Parent), servers_(Servers) {
  setObjectName("frmServer");
  SetTag(114100000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->SetHorizontal(false);
  Gradient1->setGeometry(0, 0, WorkWidth, WorkHeight);
  labServ = NewDialogLabel(pnlWork, "labServ", 114100010, {20, 12, WorkWidth - 40, 18});
  labExplain = NewDialogLabel(pnlWork, "labExplain", 114100020, {20, 32, WorkWidth - 40, 34});
  labExplain->setWordWrap(true);
  mmoServer = new QPlainTextEdit(pnlWork);
  mmoServer->setObjectName("mmoServer");
  mmoServer->setReadOnly(true);
  mmoServer->setGeometry(20, 72, WorkWidth - 40, 142);
  // With a work area of 400 by 260 the button starts at 292, 224, ten below the list, which ends
  // at 214, and shares its right edge of 380.
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 108, WorkHeight - 36, 88, 25});
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  FormCreate();
}

void TfrmServer::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
  CenterOnWorkArea();
}

void TfrmServer::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  if (Key != VK_RETURN && Key != VK_ESCAPE) return;
  // Clearing Key marks it as used up; with only one button, Return and Escape both close the
  // window through it.
  Key = 0;
  btnOK->click();
}

void TfrmServer::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK});
  if (const TSkinNew* skin = WindowServices().Skin) skin->SkinGradient(Gradient1);
}

void TfrmServer::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmServer::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114100000);
  std::string used;
  SpreadKeysEx({btnOK}, "", used);
}

void TfrmServer::Execute() {
  QStringList lines;
  // Without a brand pack the list stays empty, but the window still opens. Entries of Servers must
  // not be null.
  if (servers_)
    for (const auto& server : servers_->Servers) lines << QString::fromStdString(server->MaskText);
  // Replaces the former text; join puts breaks only between addresses, so no empty line follows
  // the last.
  mmoServer->setPlainText(lines.join(QChar('\n')));
  ShowModal();
}

}  // namespace qv
