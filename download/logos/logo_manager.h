#pragma once
// TLogoManager keeps the channel logos in the logo folder: it loads them into the channels'
// pictures, fetches missing or outdated ones through the download queue once a day and tells
// its listener windows (WM_QV_LOGOSCHANGED 1, 1) when logos came, several at once as one
// message. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/common_db.h"
#include "platform/core/clock.h"

namespace qv {

class TChSetup;
class TChannel;
class TDownloader;
class TDOB;

class TLogoManager : public TCommonDB {
public:
  static constexpr TDateTime CheckInterval = 1;              // a day
  static constexpr TDateTime StartDelay = 5.787E-5;          // 5 seconds after the program's start
  static constexpr TDateTime RepaintDelay = 3.4722E-5;       // 3 seconds after a downloaded logo

  TChSetup* ChannelSetup = nullptr;  // not owned
  std::uint8_t CheckRequested = 0;
  TDateTime LastCheck = 0;
  TDateTime RepaintAt = 0;
  // Set by the creator: the logo folder, the queue logos come through (none: nothing is
  // fetched) and the program's start time.
  std::string LogoFolder;
  TDownloader* Downloader = nullptr;
  TDateTime StartTime = 0;

  void LoadCachedLogos() { CheckLogos(false); }
  void RequestCheck() { CheckRequested = 1; }
  // The next tick after the first seconds of the program checks.
  void RequestCheckNow() {
    CheckRequested = 1;
    LastCheck = 0;
  }
  void Tick();
  void CheckLogos(bool Download);

private:
  void LogoJobDone(TDOB* Job);

  // Queue jobs outlive the manager; their hooks check it still lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qv
