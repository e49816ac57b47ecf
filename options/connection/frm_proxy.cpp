/*
 * Lets the user edit a TProxyValues in a modal window. The constructor creates the controls and
 * then runs FormCreate, which sizes, skins, translates and centres the window. Execute copies the
 * values into the fields, waits for the window to close and copies them back after OK.
 * UpdateControls ties the proxy fields to the switch and runs whenever the switch, the loaded
 * values or the skin change.
 */
#include "options/connection/frm_proxy.h"

#include "options/connection/frm_server.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// The parent owns the edit, as usual in Qt, so nobody deletes it by hand.
QLineEdit* NewEdit(QWidget* Parent, const char* Name, QRect Bounds) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  edit->setGeometry(Bounds);
  return edit;
}

}  // namespace

TfrmProxy::TfrmProxy(const TBrandpack* Servers, QWidget* Parent) : TfrmStandardWin(Parent), servers_(Servers) {
  setObjectName("frmProxy");
  SetTag(114110000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->SetHorizontal(false);
  Gradient1->setGeometry(0, 0, WorkWidth, WorkHeight);
  labProx = NewDialogLabel(pnlWork, "labProx", 114110010, {20, 12, WorkWidth - 40, 34});
  labProx->setWordWrap(true);
  btnUseProxy = NewToggleButton(pnlWork, "btnUseProxy", 114110020, {20, 52, 380, 22}, 1, true);
  labProxProx = NewDialogLabel(pnlWork, "labProxProx", 114110030, {40, 85, 130, 18});
  ediProxy = NewEdit(pnlWork, "ediProxy", {175, 82, 225, 22});
  labProxPort = NewDialogLabel(pnlWork, "labProxPort", 114110040, {40, 113, 130, 18});
  ediPort = NewEdit(pnlWork, "ediPort", {175, 110, 80, 22});
  labProxUName = NewDialogLabel(pnlWork, "labProxUName", 114110050, {40, 141, 130, 18});
  ediProxyUsername = NewEdit(pnlWork, "ediProxyUsername", {175, 138, 225, 22});
  labProxPass = NewDialogLabel(pnlWork, "labProxPass", 114110060, {40, 169, 130, 18});
  ediProxyPassword = NewEdit(pnlWork, "ediProxyPassword", {175, 166, 225, 22});
  ediProxyPassword->setEchoMode(QLineEdit::Password);
  btnNoCache = NewToggleButton(pnlWork, "btnNoCache", 114110090, {40, 196, 360, 22}, 2, true);
  labStdPort = NewDialogLabel(pnlWork, "labStdPort", 114110070, {20, 235, 150, 18});
  ediStandardPort = NewEdit(pnlWork, "ediStandardPort", {175, 232, 80, 22});
  labExpl = NewDialogLabel(pnlWork, "labExpl", 114110080, {20, 258, WorkWidth - 40, 34});
  labExpl->setWordWrap(true);
  btnShowServers = NewDialogButton(pnlWork, "btnShowServers", 114110100, {20, 302, 150, 25});
  // Counted from the right edge: with a width of 420, OK spans 220 to 308 and Cancel 314 to 402.
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 200, 302, 88, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {WorkWidth - 106, 302, 88, 25});

  connect(btnUseProxy, &QAbstractButton::clicked, this, [this] { UpdateControls(); });
  connect(btnShowServers, &QAbstractButton::clicked, this, [this] { btnShowServersClick(); });
  // The buttons only set ModalResult; ShowModal hands it to Execute, which does the copying.
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // Has to come last, since skinning and translating reach for the controls created above. Called
  // from a constructor, it runs this class's version even if a derived class overrides it.
  FormCreate();
}

void TfrmProxy::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_OptProxy.htm");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
  // Centring follows SetWorkSize because the position depends on the final size.
  CenterOnWorkArea();
}

void TfrmProxy::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  // Key is passed by reference, so this sees what the base class left of it.
  ClickForKey(Key, btnOK, btnCancel);
}

void TfrmProxy::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel});
  SkinCheckButtons({btnUseProxy, btnNoCache});
  if (const TSkinNew* skin = WindowServices().Skin) {
    skin->SkinButton(btnShowServers, "btnSimpleOnWin");
    skin->SkinGradient(Gradient1);
  }
  // The fields' background depends on the skin as well as on the switch, so a new skin has to be
  // followed by this call.
  UpdateControls();
}

void TfrmProxy::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmProxy::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114110000);
  std::string used;
  SpreadKeysEx({btnOK, btnCancel, btnUseProxy, btnNoCache, btnShowServers}, "", used);
  FitCheckButtons({btnUseProxy, btnNoCache});
}

bool TfrmProxy::Execute(TProxyValues& Values) {
  ediProxy->setText(QString::fromStdString(Values.Host));
  ediPort->setText(QString::fromStdString(Values.Port));
  ediProxyUsername->setText(QString::fromStdString(Values.User));
  ediProxyPassword->setText(QString::fromStdString(Values.Password));
  ediStandardPort->setText(QString::fromStdString(Values.StandardPort));
  btnNoCache->SetDown(Values.NoCache);
  btnUseProxy->SetDown(Values.UseProxy);
  // Must follow SetDown, so that the fields match the loaded switch and not its earlier state.
  UpdateControls();
  // Any result other than mrOk returns before the first assignment, so the caller's values stay
  // whole.
  if (ShowModal() != mrOk) return false;
  Values.Host = ediProxy->text().toStdString();
  Values.Port = ediPort->text().toStdString();
  Values.User = ediProxyUsername->text().toStdString();
  Values.Password = ediProxyPassword->text().toStdString();
  // Only an empty field becomes 80; other text goes back as typed.
  Values.StandardPort = ediStandardPort->text().isEmpty() ? "80" : ediStandardPort->text().toStdString();
  Values.NoCache = btnNoCache->Down();
  // The proxy fields above are written back even when this is false, so switching the proxy off
  // does not lose them.
  Values.UseProxy = btnUseProxy->Down();
  return true;
}

void TfrmProxy::UpdateControls() {
  const bool on = btnUseProxy->Down();
  btnNoCache->setEnabled(on);
  const TSkinNew* skin = WindowServices().Skin;
  // ediStandardPort is left out on purpose: it belongs to the data servers and stays usable
  // without a proxy.
  for (QLineEdit* edit : {ediProxy, ediPort, ediProxyUsername, ediProxyPassword}) {
    edit->setEnabled(on);
    // Without a skin the fields are still enabled or disabled, but keep their colours.
    if (!skin) continue;
    // Works on a copy of the palette so that only the background changes and the other colours
    // survive.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ToQColor(on ? skin->ColMemoGround : skin->ColWindows));
    edit->setPalette(palette);
  }
}

void TfrmProxy::btnShowServersClick() {
  TfrmServer list(servers_, this);
  list.Execute();
}

}  // namespace qv
