#pragma once
// Base of the program's data managers (language table, skin, genres, broadcast data base,
// channel set-up, user settings, day-file cache, recorder manager, logo manager, user marks).
// It keeps the handles of the windows that want to hear about changes and delivers messages to
// all of them, queued (posted) or at once (sent). Each manager picks its own message numbers
// (platform/core/program_messages.h). Windows register once they exist and unregister before they go; a
// manager is owned by whoever created it and must outlive its registered windows' interest.
// All calls come from the main thread.
#include "platform/core/messages.h"

#include <functional>
#include <string>
#include <vector>

namespace qv {

class TCommonDB {
public:
  TCommonDB() = default;
  // Windows still registered are not told.
  virtual ~TCommonDB() = default;
  TCommonDB(const TCommonDB&) = delete;
  TCommonDB& operator=(const TCommonDB&) = delete;

  // Fired by Changed with the manager as Sender.
  std::function<void(TCommonDB* Sender)> OnChanged;
  // What changed, filled by the manager; emptied each time Changed has fired OnChanged.
  std::vector<std::string> ChangeList;

  // Appends the handle unless it is registered already.
  void RegisterWindow(HWND Handle);
  // Removes the handle and then every blank entry; while a send runs the handle's entry is only
  // blanked, so that the running send loops keep their indexes. Unknown handles are ignored.
  void UnregisterWindow(HWND Handle);

  // Posts to every registered window in registration order; returns at once.
  void PostToWindows(UINT Msg, WPARAM WParam, LPARAM LParam);
  // Sends to every window registered when the send starts, in order, each returning only after
  // the window has handled it. A handler may send again, register (it gets no message of the
  // running loop) or unregister windows (they get no later message of the loop).
  void SendToWindows(UINT Msg, WPARAM WParam, LPARAM LParam);

  // Fires OnChanged, then empties ChangeList; nothing without OnChanged.
  void Changed();

  // The listener list, with blank (0) entries left by unregistrations during a send.
  const std::vector<HWND>& Listeners() const { return listeners_; }

private:
  std::vector<HWND> listeners_;
  // Sends running now; nested sends count, so an inner send ending does not allow removals
  // under the outer loop.
  int sendDepth_ = 0;
};

}  // namespace qv
