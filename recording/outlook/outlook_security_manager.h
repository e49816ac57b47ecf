#pragma once
// TOutlookSecurityManager: where the calendar program would ask the user before another program
// reaches its object model, this switch keeps it quiet. The calendar programs this platform
// drives never ask, so the stand-in only keeps the switch's state: it is always available and
// connecting or switching cannot fail.
#include "platform/com/late_binding.h"

namespace qv {

class TOutlookSecurityManager {
public:
  // Availability as the component reports it: 0 ready (1 to 4 name why it is not).
  static constexpr int StateReady = 0;

  void Connect(const TAutoObject& Application) { application_ = Application; }
  int State() const { return StateReady; }
  void SetObjectModelPromptsOff(bool Off) { promptsOff_ = Off; }
  bool ObjectModelPromptsOff() const { return promptsOff_; }
  void Disconnect() { application_ = TAutoObject(); }

private:
  TAutoObject application_;
  bool promptsOff_ = false;
};

}  // namespace qv
