// The run's states and what the window shows in each.
#include <cmath>

#include "download/dialup/conn_manager.h"
#include "download/inventory/brandpack.h"
#include "download/run/download_run.h"
#include "download/run/local_address.h"
#include "foundation/base/number_utils.h"
#include "foundation/settings/user.h"
#include "platform/core/program_messages.h"

namespace qv {

// The position counts from 0, so "0" stands for the first server as well as for none.
std::string TDownloadRun::ServerPosition() const {
  return CurrentServer ? std::to_string(CurrentServer->ListIndex) : std::string("0");
}

// Hides both controls first and then shows at most one, the button or the box, and only to a
// dial-up user. Without a connection the control still shows, but disabled. The early return
// leaves the enabled flags as they were.
void TDownloadRun::ShowHangUpControls(bool Show, bool ButtonNotBox) {
  HangUpButtonVisible = HangUpBoxVisible = false;
  if (!services_.User || !services_.User->DialUpConnection || !Show) return;
  HangUpButtonVisible = ButtonNotBox;
  HangUpBoxVisible = !ButtonNotBox;
  const bool connected = services_.ConnManager && services_.ConnManager->Connected;
  HangUpButtonEnabled = HangUpBoxEnabled = connected;
}

// Tests four cases in order: no usable manager, an active connection, stored entries without a
// connection, and none of these. The box to choose an entry is hidden first, so only the third
// case brings it up.
void TDownloadRun::ShowConnectionText() {
  const TConnManager* connections = services_.ConnManager;
  RasBoxVisible = false;
  if (!connections || connections->Disabled) {
    RasText = Text(114020600) + "  (" + GetLocalIPList() + ")";
    StatusText = Text(114020601);
  } else if (connections->Connected && connections->ActiveConnection) {
    RasText = Text(114020602) + " " + connections->ActiveConnection->Name + "  (" + GetLocalIPList() + ")";
    StatusText = Text(114020601);
  } else if (!connections->Entries.empty()) {
    RasText = Text(114020603);
    StatusText = Text(114020604);
    RasBoxVisible = true;
  } else {
    RasText.clear();
    StatusText = Text(114020601);
  }
}

// Sets what the window shows for the current State. A case writes only the fields it changes, and
// the rest keep their values from the state before: dsTransferError, dsNextServer and dsEnding,
// for example, leave RasText standing.
void TDownloadRun::ApplyStateStep() {
  switch (State) {
    case dsReady:
      // A new run may draw any server again. The other states keep the marks, which is what makes
      // a failover move on to a server not yet tried.
      for (auto& server : services_.Brandpack->Servers) server->Tried = false;
      ShowHangUpControls(true, false);
      GaugeAllVisible = false;
      ShowConnectionText();
      GoEnabled = true;
      GoCaption = 114020020;
      break;
    case dsConnecting:
      ShowHangUpControls(false, false);
      RasText = Text(114020605);
      RasBoxVisible = false;
      StatusText = Text(114020606);
      GoEnabled = false;
      GoCaption = 114020030;
      break;
    case dsConnectFailed:
      ShowHangUpControls(false, false);
      RasText = Text(114020608);
      StatusText = Text(114020609);
      GoEnabled = true;
      GoCaption = 114020010;
      break;
    case dsTransferError:
      ShowHangUpControls(false, false);
      StatusText = Text(114020607);
      GoEnabled = true;
      GoCaption = 114020010;
      break;
    case dsIndexRequested:
      ShowHangUpControls(true, false);
      RasText = Text(114020610) + " (" + ServerPosition() + ")";
      StatusText = Text(114020611);
      GoEnabled = true;
      GoCaption = 114020030;
      break;
    case dsNextServer:
      ShowHangUpControls(true, false);
      GoEnabled = true;
      GoCaption = 114020030;
      StatusText = Text(114020612);
      break;
    case dsNoServer:
      ShowHangUpControls(true, true);
      RasText = Text(114020613);
      StatusText = Text(114020614);
      GoEnabled = true;
      GoCaption = 114020010;
      break;
    case dsEnding:
      ShowHangUpControls(false, false);
      GoEnabled = false;
      GoCaption = 114020030;
      StatusText = Text(114020615);
      break;
    case dsDataPhase:
      ShowHangUpControls(true, false);
      GoEnabled = true;
      GoCaption = 114020030;
      RasText = BusyText + "  (" + ServerPosition() + ")";
      StatusText = BusyText;
      break;
    case dsFinished:
      GoEnabled = true;
      GoCaption = 114020042;
      // A completed run can still have missed files. It then shows the byte total and the number
      // missed, under the same status text as a run that did not complete.
      if (RunCompleted && MissedFiles > 0) {
        RasText = "(" + IntToStrGrouped(TotalBytes) + " " + Text(114020616) + ", " + Text(114020620) + " " +
                  std::to_string(MissedFiles) + ")";
        StatusText = Text(114020619);
      } else if (RunCompleted) {
        RasText = "(" + IntToStrGrouped(TotalBytes) + " " + Text(114020616) + ")";
        StatusText = Text(114020617);
      } else {
        RasText = Text(114020618);
        StatusText = Text(114020619);
      }
      // A run that got an index but not all its files is no download: the next one stays due.
      if (services_.User && !(IndexReceived && !DataComplete)) services_.User->DownloadStamp27 = UserClockNow();
      // Comes before the hang-up controls, which read the manager's Connected flag to enable the
      // button.
      if (services_.ConnManager) services_.ConnManager->Refresh();
      // Replaces the choice SetDownloadState made before this step, so a dial-up user gets the
      // button after an uncompleted run too.
      ShowHangUpControls(true, true);
      break;
    default: break;
  }
}

// Does nothing when the state stays the same, so a second index arriving in the data phase posts
// no message and resets no text. Otherwise State is stored first, because ApplyStateStep switches
// on it, and OnState and Changed come last, when the fields to be shown are set.
void TDownloadRun::SetDownloadState(std::uint8_t NewState) {
  if (NewState == State) return;
  State = NewState;
  // Closing and setup are open only before a run and after it, not while one is under way.
  CloseEnabled = SetupEnabled = State == dsReady || State == dsFinished;
  const bool idle = RunCompleted && (State == dsReady || State == dsFinished);
  // A starting point: the cases of ApplyStateStep choose again, so this holds for a state that has
  // no case there.
  ShowHangUpControls(idle, idle);
  if (services_.StartWindow) PostMessage(services_.StartWindow, WM_QV_STARTCOMMAND, scDownloadSign, 0);
  ApplyStateStep();
  CloseCaption = State == dsFinished ? 114020041 : 114020040;
  if (Settings && Settings->OnState) {
    // Without planned files there is nothing to divide by, so the progress is 0.
    const std::int32_t progress =
        PlannedFiles < 1 ? 0 : static_cast<std::int32_t>(std::lround(static_cast<double>(FinishedFiles) / PlannedFiles));
    Settings->OnState(this, State, progress);
  }
  Changed();
}

}  // namespace qv
