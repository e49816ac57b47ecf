#pragma once
// The program's application object. Every event, timer and queued call it delivers runs under
// one guard: an exception that escapes a handler is handed to the application exception
// handler and the event loop goes on with the next event, as the class library's message loop
// did.
#include <exception>
#include <functional>
#include <string>

#include <QApplication>

namespace qv {

// Gets the exception's message ("unknown exception" for one that is no std::exception).
using TApplicationExceptionHandler = std::function<void(const std::string& Message)>;

// Replaces the handler and returns the previous one; without a handler the message goes to
// the platform's report (platform/core/diagnostics.h) as an error.
TApplicationExceptionHandler SetApplicationExceptionHandler(TApplicationExceptionHandler Handler);
// What the guard does with the exception being handled: hands its message to the handler.
void HandleApplicationException(std::exception_ptr Error);
// Runs Work and hands what it throws to the handler at once. For a control's own handler whose
// failure is expected: an exception that unwinds through Qt's event dispatch, which is built
// without clean-ups, leaves a few of Qt's small objects behind.
void RunGuarded(const std::function<void()>& Work);

class TGuardedApplication : public QApplication {
public:
  TGuardedApplication(int& argc, char** argv);
  bool notify(QObject* Receiver, QEvent* Event) override;
};

}  // namespace qv
