/*
 * Answers from Qt's own application state through one object, made on first use and shared by all
 * callers.
 */
#include "platform/gui/application_state.h"

#include <QGuiApplication>

namespace qv {
namespace {

class TQtApplicationState : public TApplicationState {
public:
  bool Active() const override { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
};

}  // namespace

TApplicationState& TApplicationState::Default() {
  static TQtApplicationState state;
  return state;
}

}  // namespace qv
