#pragma once
// The shape of the controls' plain events: a call with the control that fired it.
#include <functional>

class QObject;

namespace qv {

using TNotifyEvent = std::function<void(QObject* sender)>;

}  // namespace qv
