#pragma once
// TfraConn: the connection page of the options window: dial-up or LAN (with their automatic
// hang-up, detection and download switches), how many days are fetched ahead, and the proxy
// values, which the page holds while the options window is open and edits in TfrmProxy.
#include <string>

#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TBrandpack;
class TEnhComboBox;
class TSpeedButton97;
class TUser;

// The proxy values of the settings, as the page and the proxy dialog pass them on.
struct TProxyValues {
  bool UseProxy = false;
  std::string StandardPort;
  bool NoCache = false;
  std::string Password;
  std::string User;
  std::string Port;
  std::string Host;
};

class TfraConn : public TOptionPage {
public:
  static constexpr int PageId = 1;

  // Servers: the brand pack whose data servers the proxy dialog lists (may be null).
  TfraConn(QWidget* Parent, const TBrandpack* Servers);

  TSpeedButton97* btnLoadGetDial;
  TSpeedButton97* btnAutoHangUp;
  TSpeedButton97* btnDialAutoConDetect;
  TSpeedButton97* btnLoadGetLan;
  TSpeedButton97* btnLANAutoGet;
  QLabel* labTimeRange;
  TEnhComboBox* boxLoadGetTime;
  QLabel* labProxy;
  TSpeedButton97* btnProxy;

  TProxyValues Proxy;

  void LoadSettings(const TUser& Settings);
  void StoreSettings(TUser& Settings) const;

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;
  void LanguageApplied(const std::string& Reserved) override;

  void btnLoadGetDialClick();
  void btnProxyClick();

private:
  const TBrandpack* servers_;
};

// The days box's entry of a number of days, and the days of an entry.
int DownloadDaysEntry(int Days);
int DownloadDaysOfEntry(int Entry);

}  // namespace qv
