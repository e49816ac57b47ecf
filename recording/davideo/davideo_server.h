#pragma once
// TDaViDeoServer: the program's wrapper of the DaViDeo TV/Video server. It connects to the
// running server (or starts one), turns every failed call into EOleSysError and binds the
// server's events. Calls may come from the task thread and the main thread (a reply to an
// information request), so each one holds the wrapper's lock; the server object is never
// called once Disconnect has run.
#include <mutex>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/events.h"
#include "recording/davideo/davideo_interfaces.h"

namespace qv {

struct TDaViDeoStart {
  LONG Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
};

struct TDaViDeoInfo {
  LONG Kanum = 0;
  DATE Start = 0;  // UTC
  LONG Minutes = 0;
  LONG Genre = 0;
  std::string Title, OrigTitle, ShortDesc, LongDesc;
};

class TDaViDeoServer {
public:
  TDaViDeoServer() = default;
  ~TDaViDeoServer() { Disconnect(); }
  TDaViDeoServer(const TDaViDeoServer&) = delete;
  TDaViDeoServer& operator=(const TDaViDeoServer&) = delete;

  // Needs the calling thread's apartment.
  void Connect();
  // Events arrive on the thread that raises them; `handler` must only hand them on.
  void BindEvents(TEventHandler handler);
  // Ends the event connection and lets go of the server; nothing is raised.
  void Disconnect();
  bool Connected() const;

  void InitialQuery();
  std::string GetServerInfo();
  LONG AddRecording(const TDaViDeoStart& Start, LONG Minutes, LONG Kanum, LONG Genre, const std::string& Title,
                    const std::string& ShortDesc);
  LONG DeleteRecording(const TDaViDeoStart& Start, LONG Kanum);
  LONG GetRecordingCount();
  void EnumerationStart();
  void EnumerationEnd();
  DATE GetRecordingStart(LONG Index);
  LONG GetRecordingDuration(LONG Index);
  LONG GetRecordingKanum(LONG Index);
  std::string GetRecordingTitle(LONG Index);
  void SwitchChannel(LONG Kanum);
  LONG RegisterClient(const std::string& Name);
  void UnregisterClient(LONG Id);
  void ReplyInfo(const TDaViDeoInfo& Info, LONG RequestId);
  LONG GetVersion();

private:
  // The server, or EOleSysError when not connected; with the lock held.
  IDaViDeoServer& Server() const;

  mutable std::recursive_mutex lock_;
  TComPtr<IDaViDeoServer> server_;
  TComPtr<IDispatch> sink_;
  DWORD cookie_ = 0;
};

}  // namespace qv
