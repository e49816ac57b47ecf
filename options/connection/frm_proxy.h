#pragma once
// TfrmProxy: the proxy values of the connection page (host, port, user and password of an HTTP
// proxy, whether to use it, whether to bypass caches) and the data servers' port. The password
// is shown masked; the values go back to the caller only on OK.
#include <QLabel>
#include <QLineEdit>

#include "options/connection/fra_conn.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TBrandpack;
class TGradient;
class TSpeedButton97;

class TfrmProxy : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 420, WorkHeight = 338;

  TfrmProxy(const TBrandpack* Servers, QWidget* Parent);

  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* labProx;
  TSpeedButton97* btnUseProxy;
  QLabel* labProxProx;
  QLineEdit* ediProxy;
  QLabel* labProxPort;
  QLineEdit* ediPort;
  QLabel* labProxUName;
  QLineEdit* ediProxyUsername;
  QLabel* labProxPass;
  QLineEdit* ediProxyPassword;
  QLabel* labStdPort;
  QLineEdit* ediStandardPort;
  QLabel* labExpl;
  TSpeedButton97* btnNoCache;
  TSpeedButton97* btnShowServers;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  // Shows the values; on OK writes every one back (an empty standard port as "80").
  bool Execute(TProxyValues& Values);
  // The proxy fields are usable only while the proxy is switched on.
  void UpdateControls();

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

  void btnShowServersClick();

private:
  const TBrandpack* servers_;
};

}  // namespace qv
