/*
 * Moves the connection settings between TUser and the page's controls. LoadSettings fills the
 * toggles, the days box and the Proxy copy; StoreSettings writes all of them back. In between, the
 * two radio buttons decide which toggles are enabled, and the proxy dialog edits only the Proxy
 * copy, so the settings stay as they were until StoreSettings runs. Two small functions translate
 * between a number of days and an entry of the days box.
 */
#include "options/connection/fra_conn.h"

#include <algorithm>

#include <QPainter>

#include "foundation/settings/user.h"
#include "options/connection/frm_proxy.h"
#include "options/parts/page_icon.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int DaysOfEntries[] = {3, 7, 14, 21};

// A globe with its meridian and equator.
QImage ConnectionIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setBrush(QColor(70, 130, 200));
    Painter.setPen(QPen(QColor(20, 50, 110), 2));
    Painter.drawEllipse(3, 3, 26, 26);
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(QColor(230, 240, 255), 1.5));
    Painter.drawEllipse(10, 4, 12, 24);
    Painter.drawLine(4, 16, 28, 16);
    Painter.drawLine(7, 9, 25, 9);
    Painter.drawLine(7, 23, 25, 23);
  });
}

}  // namespace

// Picks the first entry that covers the days, and the last one for anything longer. The limits
// have to match DaysOfEntries: 7 gives entry 1, 8 gives entry 2, 60 gives entry 3. Zero and
// negative numbers give entry 0.
int DownloadDaysEntry(int Days) { return Days < 4 ? 0 : Days < 8 ? 1 : Days < 15 ? 2 : 3; }

// The clamp keeps the index inside the table; -1, a combo box's index for no selection, becomes
// entry 0 and so 3 days.
int DownloadDaysOfEntry(int Entry) { return DaysOfEntries[std::clamp(Entry, 0, 3)]; }

TfraConn::TfraConn(QWidget* Parent, const TBrandpack* Servers)
    : TOptionPage(Parent, "fraConn", ConnectionIcon()), servers_(Servers) {
  // Dial-up and LAN share group 1, so pressing one releases the other; the remaining toggles have
  // a group each and switch independently.
  btnLoadGetDial = NewToggleButton(this, "btnLoadGetDial", 114120100, {20, 20, 420, 22}, 1, false);
  btnAutoHangUp = NewToggleButton(this, "btnAutoHangUp", 114120110, {44, 46, 396, 22}, 2, true);
  btnDialAutoConDetect = NewToggleButton(this, "btnDialAutoConDetect", 114120120, {44, 70, 396, 22}, 3, true);
  btnLoadGetLan = NewToggleButton(this, "btnLoadGetLan", 114120130, {20, 108, 420, 22}, 1, false);
  btnLANAutoGet = NewToggleButton(this, "btnLANAutoGet", 114120140, {44, 134, 396, 22}, 4, true);
  labTimeRange = NewDialogLabel(this, "labTimeRange", 114120150, {20, 186, 250, 20});
  boxLoadGetTime = new TEnhComboBox(this);
  boxLoadGetTime->setObjectName("boxLoadGetTime");
  boxLoadGetTime->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  // No entries are added here: they arrive with the translation and must stand in the order of
  // DaysOfEntries.
  boxLoadGetTime->setProperty("tag", 114120160);
  boxLoadGetTime->setGeometry(280, 183, 140, 22);
  labProxy = NewDialogLabel(this, "labProxy", 114120170, {20, 236, 250, 20});
  btnProxy = NewDialogButton(this, "btnProxy", 114120180, {280, 232, 140, 25});

  for (TSpeedButton97* radio : {btnLoadGetDial, btnLoadGetLan})
    connect(radio, &QAbstractButton::clicked, this, [this] { btnLoadGetDialClick(); });
  connect(btnProxy, &QAbstractButton::clicked, this, [this] { btnProxyClick(); });
}

void TfraConn::LoadSettings(const TUser& Settings) {
  btnLoadGetDial->SetDown(Settings.DialUpConnection);
  btnLoadGetLan->SetDown(!Settings.DialUpConnection);
  btnAutoHangUp->SetDown(Settings.AutoHangUp);
  btnDialAutoConDetect->SetDown(Settings.DialAutoDetect);
  btnLANAutoGet->SetDown(Settings.LanAutoDownload);
  // Needs both radio buttons set, because it derives the enabled toggles from their state.
  btnLoadGetDialClick();
  // Filled by position, so the order must follow the fields of TProxyValues. Note the names:
  // ProxyPortText goes to StandardPort and ProxyKindText to Port, and StoreSettings reverses
  // exactly this.
  Proxy = {Settings.ProxyEnabled, Settings.ProxyPortText, Settings.ProxyOption != 0, Settings.ProxyPassword,
           Settings.ProxyUser,    Settings.ProxyKindText, Settings.ProxyHost};
  boxLoadGetTime->setCurrentIndex(DownloadDaysEntry(Settings.DownloadDays));
}

void TfraConn::StoreSettings(TUser& Settings) const {
  Settings.DialUpConnection = btnLoadGetDial->Down();
  Settings.AutoHangUp = btnAutoHangUp->Down();
  Settings.DialAutoDetect = btnDialAutoConDetect->Down();
  Settings.LanAutoDownload = btnLANAutoGet->Down();
  Settings.ProxyEnabled = Proxy.UseProxy;
  Settings.ProxyPortText = Proxy.StandardPort;
  Settings.ProxyHost = Proxy.Host;
  Settings.ProxyKindText = Proxy.Port;
  Settings.ProxyUser = Proxy.User;
  Settings.ProxyPassword = Proxy.Password;
  Settings.ProxyOption = Proxy.NoCache ? 1 : 0;
  // A number of days without an entry of its own is not kept: 10 loads as entry 2 and is stored as
  // 14.
  Settings.DownloadDays = DownloadDaysOfEntry(boxLoadGetTime->currentIndex());
}

void TfraConn::ApplySkin() {
  TOptionPage::ApplySkin();
  SkinCheckButtons({btnLoadGetDial, btnAutoHangUp, btnDialAutoConDetect, btnLoadGetLan, btnLANAutoGet});
  if (const TSkinNew* skin = WindowServices().Skin) skin->SkinButton(btnProxy, "btnSimpleOnWin");
}

std::vector<QWidget*> TfraConn::KeyButtons() const {
  return {btnLoadGetDial, btnAutoHangUp, btnDialAutoConDetect, btnLoadGetLan, btnLANAutoGet, btnProxy};
}

// The toggles' captions sit right beside their glyphs.
void TfraConn::LanguageApplied(const std::string& Reserved) {
  TOptionPage::LanguageApplied(Reserved);
  FitCheckButtons({btnLoadGetDial, btnAutoHangUp, btnDialAutoConDetect, btnLoadGetLan, btnLANAutoGet});
}

// Serves both radio buttons and LoadSettings. It changes only what is enabled; a disabled toggle
// keeps its pressed state, which StoreSettings still writes.
void TfraConn::btnLoadGetDialClick() {
  btnLANAutoGet->setEnabled(btnLoadGetLan->Down());
  btnAutoHangUp->setEnabled(btnLoadGetDial->Down());
  btnDialAutoConDetect->setEnabled(btnLoadGetDial->Down());
}

void TfraConn::btnProxyClick() {
  TfrmProxy dialog(servers_, this);
  // The result can be ignored, because Execute leaves Proxy untouched unless the user confirms.
  dialog.Execute(Proxy);
}

}  // namespace qv
