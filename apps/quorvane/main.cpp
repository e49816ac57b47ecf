// Quorvane: the start unit picks the edition and makes sure one instance runs; the start window
// does the rest. When a start must not go on (a second instance, "-stop", "-remove", missing
// folders), the window asks to end before the event loop runs, and the loop is then not entered
// at all. "-stop" and a silent "-remove" need no window system: they run without a display.
#include <QApplication>
#include <QSessionManager>
#include <memory>

#include "apps/quorvane/termination_signals.h"
#include "download/editions/modifier_std.h"
#include "download/editions/modifier_tellmar.h"
#include "platform/gui/guarded_application.h"
#include "platform/gui/message_pump.h"
#include "shell/folders/run_removal.h"
#include "shell/services/application.h"
#include "shell/services/global_services.h"
#include "shell/start/command_line.h"
#include "shell/start/start_unit.h"
#include "shell/startwin/frm_start.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool windowSystem = qv::ParseCommandLine(arguments).NeedsWindowSystem();
  const std::unique_ptr<QCoreApplication> application =
      windowSystem ? std::make_unique<qv::TGuardedApplication>(argc, argv)
                   : std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
  // The program lives on in the tray without windows; only "exit" ends it.
  if (windowSystem) QApplication::setQuitOnLastWindowClosed(false);
  qv::TQtMessagePump pump;

  qv::TStartUnitServices services;
  services.CreateEdition = [](bool tellmarEdition) {
    if (tellmarEdition) {
      qv::GlobalModifier = std::make_unique<qv::TModifierTellmar>();
    } else {
      qv::GlobalModifier = std::make_unique<qv::TModifierStd>();
    }
    return qv::GlobalModifier->ProductName;
  };
  services.RunRemoval = qv::RunRemovalFromCommandLine;
  qv::StartUnitInitialization(arguments, services);

  qv::InstallTerminationSignals();
  // The end of the session goes the way of "exit", so that the shutdown saves as usual.
  if (windowSystem) {
    QObject::connect(static_cast<QGuiApplication*>(application.get()), &QGuiApplication::commitDataRequest,
                     [](QSessionManager&) { qv::TerminateApplication(); });
  }

  int result = 0;
  // Without a window system the run has already done all it was asked (Terminating is set).
  if (windowSystem) {
    qv::TfrmStart startWindow;
    if (!qv::Terminating && !qv::ApplicationTerminated()) result = QApplication::exec();
  }
  qv::StartUnitFinalization();
  qv::GlobalModifier.reset();
  return result;
}
