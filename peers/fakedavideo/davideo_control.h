#pragma once
// What tests do with the fake video server besides being a client: script its answers, make it
// raise events as other clients would, and read what it was told. Every server object of the
// fake answers this interface; all of them share the one running server.
#include "platform/com/dispatch.h"

namespace qv {

inline constexpr char FakeDaViDeoProgId[] = "DaViDeo.TVServer";

struct TDaViDeoReply {
  LONG Kanum = 0;
  DATE Start = 0;
  LONG Minutes = 0;
  LONG Genre = 0;
  BSTR Title = nullptr;  // the caller frees the texts
  BSTR OrigTitle = nullptr;
  BSTR ShortDesc = nullptr;
  BSTR LongDesc = nullptr;
  LONG RequestId = 0;
};

class IDaViDeoControl : public IUnknown {
public:
  static constexpr IID iid = Guid("{5D1E0C2A-7B43-4F6E-9C18-2A6B0F3E7D41}");
  using TBase = IUnknown;

  // The next add or delete answers `code` whatever it would have done (and changes nothing).
  virtual HRESULT ScriptResult(LONG code) = 0;
  // Every call of the server interface fails with `hr` from now on (S_OK ends that).
  virtual HRESULT ScriptFailure(HRESULT hr) = 0;
  virtual HRESULT SetVersion(LONG packed, BSTR info) = 0;
  // Raises the events to every connected client.
  virtual HRESULT FireNotify(LONG clientId, LONG mode, LONG id) = 0;
  virtual HRESULT FireInfoRequest(LONG clientId, LONG requestId, LONG kanum, DATE start) = 0;
  // The replies so far; S_FALSE and nothing filled when there is none with that index.
  virtual HRESULT GetReply(LONG index, TDaViDeoReply* reply) = 0;
  virtual HRESULT GetClientCount(LONG* count) = 0;
  virtual HRESULT GetSwitchedKanum(LONG* kanum) = 0;
  // Forgets recordings, clients, replies and scripts.
  virtual HRESULT Reset() = 0;
};

}  // namespace qv
