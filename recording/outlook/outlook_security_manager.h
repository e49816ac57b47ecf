#pragma once
// TOutlookSecurityManager: where the calendar program would ask the user before another program
// reaches its object model, this switch keeps it quiet. The calendar programs this platform
// drives never ask, so the stand-in only keeps the switch's state: it is always available and
// connecting or switching cannot fail.
#include "platform/com/late_binding.h"

namespace qv {

class TOutlookSecurityManager {
public:
  void Connect(const TAutoObject& Application) { application_ = Application; }
  void SetObjectModelPromptsOff(bool Off) { promptsOff_ = Off; }
  bool ObjectModelPromptsOff() const { return promptsOff_; }
  void Disconnect() { application_ = TAutoObject(); }

private:
  TAutoObject application_;
  bool promptsOff_ = false;
};

}  // namespace qv
