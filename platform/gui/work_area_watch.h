#pragma once
// Tells a window that a monitor's work area (the part not taken by task bars) changed, on
// monitors there now and on those added later.
#include <functional>

class QObject;

namespace qv {

// `changed` runs on the GUI thread until `context` is destroyed.
void WatchWorkAreas(QObject* context, std::function<void()> changed);

}  // namespace qv
