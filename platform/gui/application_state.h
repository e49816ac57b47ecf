#pragma once
// Whether the program is the active application (one of its windows has the focus).
#include "platform/gui/service_slot.h"

namespace qv {

class TApplicationState {
public:
  virtual ~TApplicationState() = default;
  virtual bool Active() const = 0;
  static TApplicationState& Default();
};

inline bool ApplicationActive() { return ScopedService<TApplicationState>::Current().Active(); }

struct TFakeApplicationState : TApplicationState {
  bool active = true;
  bool Active() const override { return active; }
};

}  // namespace qv
