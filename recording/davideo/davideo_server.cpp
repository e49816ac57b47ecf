/*
 * Wraps the used slots of the server's interface in methods that take the lock, fetch the server
 * through Server(), convert texts between UTF-8 and BSTR where needed and hand the HRESULT to
 * OleCheck. Connect comes first, BindEvents needs the server it creates, and Disconnect undoes
 * both; a server call outside that span throws EOleSysError. The lock is recursive because Connect
 * runs Disconnect while already holding it.
 */
#include "recording/davideo/davideo_server.h"

#include "platform/com/activation.h"
#include "platform/com/ole_error.h"

namespace qv {

// Any earlier connection ends first, so a repeated call starts afresh, and a failed creation
// leaves the wrapper unconnected.
void TDaViDeoServer::Connect() {
  std::lock_guard guard(lock_);
  Disconnect();
  OleCheck(CoCreateInstance(CLSID_DaViDeoServer, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                            IDaViDeoServer::iid, server_.PutVoid()));
}

void TDaViDeoServer::BindEvents(TEventHandler handler) {
  std::lock_guard guard(lock_);
  // Called only to throw when there is no connection.
  Server();
  TComPtr<IDispatch> sink;
  OleCheck(CreateEventSink(DIID_IDaViDeoServerEvents, std::move(handler), TEventDelivery::OnFiringThread, sink.Put()));
  DWORD cookie = 0;
  OleCheck(ConnectEvents(server_.Get(), DIID_IDaViDeoServerEvents, sink.Get(), &cookie));
  // Sink and cookie are stored once both steps have succeeded, so a failure above leaves the two
  // members as they were.
  sink_ = std::move(sink);
  cookie_ = cookie;
}

void TDaViDeoServer::Disconnect() {
  std::lock_guard guard(lock_);
  // The event connection has to end while the server pointer is still held. Cookie 0 stands for no
  // connection, so a second Disconnect finds nothing to do.
  if (server_ && cookie_ != 0) DisconnectEvents(server_.Get(), DIID_IDaViDeoServerEvents, cookie_);
  cookie_ = 0;
  sink_.Reset();
  server_.Reset();
}

bool TDaViDeoServer::Connected() const {
  std::lock_guard guard(lock_);
  return static_cast<bool>(server_);
}

// The reference is good only while the caller holds the lock, since Disconnect on another thread
// releases the server.
IDaViDeoServer& TDaViDeoServer::Server() const {
  if (!server_) throw EOleSysError(E_POINTER, "DaViDeo server not connected");
  return *server_.Get();
}

void TDaViDeoServer::InitialQuery() {
  std::lock_guard guard(lock_);
  LONG unused = 0;
  OleCheck(Server().InitialQuery(&unused));
}

std::string TDaViDeoServer::GetServerInfo() {
  std::lock_guard guard(lock_);
  TBStr info;
  OleCheck(Server().GetServerInfo(info.Put()));
  return info.Utf8();
}

// Two kinds of failure stay apart: a failed call throws, while a refusal by the server comes back
// as a TDaViDeoResult code such as dvrCollision (2).
LONG TDaViDeoServer::AddRecording(const TDaViDeoStart& Start, LONG Minutes, LONG Kanum, LONG Genre,
                                  const std::string& Title, const std::string& ShortDesc) {
  std::lock_guard guard(lock_);
  TBStr title(Title), shortDesc(ShortDesc);
  LONG result = 0;
  OleCheck(Server().AddRecording(Start.Year, Start.Month, Start.Day, Start.Hour, Start.Minute, Minutes, Kanum, Genre,
                                 title.Get(), shortDesc.Get(), 0, &result));
  return result;
}

LONG TDaViDeoServer::DeleteRecording(const TDaViDeoStart& Start, LONG Kanum) {
  std::lock_guard guard(lock_);
  // Only the start and Kanum describe the recording here; duration and genre go as 0 and both
  // texts empty.
  TBStr empty("");
  LONG result = 0;
  OleCheck(Server().DeleteRecording(Start.Year, Start.Month, Start.Day, Start.Hour, Start.Minute, 0, Kanum, 0,
                                    empty.Get(), empty.Get(), 0, &result));
  return result;
}

LONG TDaViDeoServer::GetRecordingCount() {
  std::lock_guard guard(lock_);
  LONG count = 0;
  OleCheck(Server().GetRecordingCount(&count));
  return count;
}

void TDaViDeoServer::EnumerationStart() {
  std::lock_guard guard(lock_);
  LONG unused = 0;
  OleCheck(Server().EnumerationStart(&unused));
}

void TDaViDeoServer::EnumerationEnd() {
  std::lock_guard guard(lock_);
  OleCheck(Server().EnumerationEnd(0));
}

// EnumerateItems passes indexes from 0 to the count less one, between EnumerationStart and
// EnumerationEnd. The start is handed back in UTC, and the caller converts it.
DATE TDaViDeoServer::GetRecordingStart(LONG Index) {
  std::lock_guard guard(lock_);
  DATE start = 0;
  OleCheck(Server().GetRecordingStart(Index, &start));
  return start;
}

LONG TDaViDeoServer::GetRecordingDuration(LONG Index) {
  std::lock_guard guard(lock_);
  LONG minutes = 0;
  OleCheck(Server().GetRecordingDuration(Index, &minutes));
  return minutes;
}

LONG TDaViDeoServer::GetRecordingKanum(LONG Index) {
  std::lock_guard guard(lock_);
  LONG kanum = 0;
  OleCheck(Server().GetRecordingKanum(Index, &kanum));
  return kanum;
}

std::string TDaViDeoServer::GetRecordingTitle(LONG Index) {
  std::lock_guard guard(lock_);
  TBStr title;
  OleCheck(Server().GetRecordingTitle(Index, title.Put()));
  return title.Utf8();
}

void TDaViDeoServer::SwitchChannel(LONG Kanum) {
  std::lock_guard guard(lock_);
  OleCheck(Server().SwitchChannel(Kanum));
}

LONG TDaViDeoServer::RegisterClient(const std::string& Name) {
  std::lock_guard guard(lock_);
  TBStr name(Name);
  LONG id = 0;
  OleCheck(Server().RegisterClient(0, name.Get(), &id));
  return id;
}

void TDaViDeoServer::UnregisterClient(LONG Id) {
  std::lock_guard guard(lock_);
  OleCheck(Server().UnregisterClient(Id));
}

void TDaViDeoServer::ReplyInfo(const TDaViDeoInfo& Info, LONG RequestId) {
  std::lock_guard guard(lock_);
  // Named locals keep the four strings alive until the call has returned.
  TBStr title(Info.Title), origTitle(Info.OrigTitle), shortDesc(Info.ShortDesc), longDesc(Info.LongDesc);
  OleCheck(Server().ReplyInfo(Info.Kanum, Info.Start, Info.Minutes, Info.Genre, title.Get(), origTitle.Get(),
                              shortDesc.Get(), longDesc.Get(), RequestId));
}

LONG TDaViDeoServer::GetVersion() {
  std::lock_guard guard(lock_);
  LONG packed = 0;
  OleCheck(Server().GetVersion(0, &packed));
  return packed;
}

}  // namespace qv
