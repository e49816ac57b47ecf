#pragma once
// The channel-logo manager (GlobalLogoManager) until its own lands: the channel set-up it works
// on and its check requests. It fetches no logo.
namespace qv {
class TChSetup;
}

namespace qv::standin {

class TLogoManager {
public:
  TChSetup* ChannelSetup = nullptr;
  bool CheckRequested = false;

  void LoadCachedLogos() {}
  void RequestCheck() { CheckRequested = true; }
  void RequestCheckNow() { CheckRequested = true; }
  void Tick() {}
};

}  // namespace qv::standin
