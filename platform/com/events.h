#pragma once
// Events: a source object answers IConnectionPointContainer and hands out one IConnectionPoint
// per event interface; a sink connects to it and is called through IDispatch::Invoke with the
// event's DISPID and arguments. Enumerating points or connections is not offered (E_NOTIMPL).
//
// Server side, TConnectionPoint is a member of the source object that counts its references
// on the source, keeps the sinks by cookie, and fires to each of them in turn on the firing
// thread. Client side, ConnectEvents and DisconnectEvents make and end a connection, and
// CreateEventSink makes a sink from a function, called either at once on the firing thread or,
// when the caller asks for it, later on the main thread's message loop (the arguments are
// copied; the firing call returns S_OK at once).
#include <functional>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"

namespace qv {

class IConnectionPoint;
class IEnumConnections;
class IEnumConnectionPoints;

class IConnectionPointContainer : public IUnknown {
public:
  static constexpr IID iid = Guid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
  using TBase = IUnknown;

  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  // CONNECT_E_NOCONNECTION when the object has no point for that interface.
  virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;
};

class IConnectionPoint : public IUnknown {
public:
  static constexpr IID iid = Guid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
  using TBase = IUnknown;

  virtual HRESULT GetConnectionInterface(IID* riid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  // CONNECT_E_CANNOTCONNECT when the sink does not answer for the event interface.
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  // CONNECT_E_NOCONNECTION for a cookie not handed out or already ended.
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;
};

// One event interface of a source object. `owner` is the source's identity IUnknown and
// `container` its IConnectionPointContainer; both outlive the point, which is their member.
class TConnectionPoint final : public IConnectionPoint {
public:
  TConnectionPoint(IUnknown* owner, IConnectionPointContainer* container, REFIID eventIid);
  TConnectionPoint(const TConnectionPoint&) = delete;
  TConnectionPoint& operator=(const TConnectionPoint&) = delete;
  ~TConnectionPoint();

  REFIID EventIid() const { return eventIid_; }
  // Calls every connected sink with the event's arguments in their natural order; the sinks
  // connected when the call starts are called, each once. Returns the last failure, or S_OK.
  HRESULT Fire(DISPID event, const std::vector<TVariant>& arguments);
  std::size_t ConnectionCount() const;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override { return owner_->AddRef(); }
  ULONG Release() override { return owner_->Release(); }
  HRESULT GetConnectionInterface(IID* riid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** connections) override;

private:
  struct TConnection {
    DWORD cookie;
    IDispatch* sink;  // one reference
  };
  IUnknown* owner_;
  IConnectionPointContainer* container_;
  const IID eventIid_;
  mutable std::mutex lock_;
  std::vector<TConnection> connections_;
  DWORD lastCookie_ = 0;
};

// FindConnectionPoint over a source's points.
HRESULT FindConnectionPointIn(std::initializer_list<TConnectionPoint*> points, REFIID riid,
                              IConnectionPoint** point);

HRESULT ConnectEvents(IUnknown* source, REFIID eventIid, IUnknown* sink, DWORD* cookie);
HRESULT DisconnectEvents(IUnknown* source, REFIID eventIid, DWORD cookie);

enum class TEventDelivery {
  OnFiringThread,
  OnMainThread,  // through the main thread's message loop; needs its apartment
};

// Called with the event's DISPID and its arguments in natural order.
using TEventHandler = std::function<void(DISPID event, const std::vector<TVariant>& arguments)>;

// A sink answering IUnknown, IDispatch and `eventIid`. CO_E_NOTINITIALIZED for main-thread
// delivery while the main thread is not in an apartment.
HRESULT CreateEventSink(REFIID eventIid, TEventHandler handler, TEventDelivery delivery,
                        IDispatch** sink);

}  // namespace qv
