#pragma once
// The monitors with their work areas (the part not taken by task bars), the virtual screen
// around them, and the monitor nearest a window.
#include "platform/gui/rect_size.h"
#include "platform/gui/service_slot.h"

#include <vector>

namespace qv {

struct TMonitor {
  TRect Bounds;
  TRect WorkArea;
  bool Primary = false;
};

class TScreens {
public:
  virtual ~TScreens() = default;
  // The primary monitor first.
  virtual std::vector<TMonitor> Monitors() const = 0;
  static TScreens& Default();
};

inline TScreens& Screens() { return ScopedService<TScreens>::Current(); }

// The width of the primary monitor (the first one when none is marked); 0 without monitors.
int PrimaryScreenWidth();

// The smallest rectangle around every monitor.
TRect VirtualScreen(const std::vector<TMonitor>& monitors);
// The index of the monitor that shares the most area with rect, else the one closest to it;
// -1 without monitors.
int NearestMonitor(const std::vector<TMonitor>& monitors, const TRect& rect);

struct TFakeScreens : TScreens {
  std::vector<TMonitor> monitors;
  std::vector<TMonitor> Monitors() const override { return monitors; }
};

}  // namespace qv
