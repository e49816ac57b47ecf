/*
 * Catches exceptions that escape event delivery or guarded work and passes their message to one
 * process-wide handler, or to the log when none is set. TGuardedApplication::notify and RunGuarded
 * both end in HandleApplicationException.
 */
#include "platform/gui/guarded_application.h"

#include "platform/core/diagnostics.h"

#include <mutex>

namespace qv {
namespace {

struct THandlerCell {
  std::mutex lock;
  TApplicationExceptionHandler handler;
};

THandlerCell& Cell() {
  static THandlerCell cell;
  return cell;
}

std::string MessageOf(std::exception_ptr Error) {
  try {
    // The exception behind the pointer can only be examined by throwing it again; Error must not
    // be null.
    std::rethrow_exception(Error);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

TApplicationExceptionHandler SetApplicationExceptionHandler(TApplicationExceptionHandler Handler) {
  std::lock_guard guard(Cell().lock);
  // After the swap the parameter holds the previous handler, ready to be returned.
  std::swap(Cell().handler, Handler);
  return Handler;
}

void HandleApplicationException(std::exception_ptr Error) {
  const std::string message = MessageOf(Error);
  TApplicationExceptionHandler handler;
  {
    // The handler is copied under the lock but called outside it, so it may itself call
    // SetApplicationExceptionHandler without deadlocking on this non-recursive mutex.
    std::lock_guard guard(Cell().lock);
    handler = Cell().handler;
  }
  if (!handler) {
    PlatformLog(LogError, "application error: " + message);
    return;
  }
  // A handler that fails itself must not take the event loop with it.
  try {
    handler(message);
  } catch (...) {
    PlatformLog(LogError, "application error: " + message);
  }
}

void RunGuarded(const std::function<void()>& Work) {
  try {
    Work();
  } catch (...) {
    HandleApplicationException(std::current_exception());
  }
}

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (...) {
    HandleApplicationException(std::current_exception());
    // Tells Qt the receiver did not handle the event.
    return false;
  }
}

}  // namespace qv
