/*
 * Delivers events from a source to its connected sinks through IDispatch::Invoke. ConnectEvents
 * finds the source's connection point for an event interface and advises a sink there;
 * DisconnectEvents needs the cookie this gives, with the same source and interface id. Fire sends
 * one event to the sinks connected at that moment. CreateEventSink makes a sink that passes events
 * to a handler, either on the firing thread or posted to the main apartment. The point's lock
 * covers its connection list and is not held during calls into sinks.
 */
#include "platform/com/events.h"

#include <algorithm>
#include <memory>

#include "platform/com/apartment.h"

namespace qv {

TConnectionPoint::TConnectionPoint(IUnknown* owner, IConnectionPointContainer* container,
                                   REFIID eventIid)
    : owner_(owner), container_(container), eventIid_(eventIid) {}

TConnectionPoint::~TConnectionPoint() {
  for (const TConnection& connection : connections_) connection.sink->Release();
}

HRESULT TConnectionPoint::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IConnectionPoint::iid) return E_NOINTERFACE;
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT TConnectionPoint::GetConnectionInterface(IID* riid) {
  if (riid == nullptr) return E_POINTER;
  *riid = eventIid_;
  return S_OK;
}

HRESULT TConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (container == nullptr) return E_POINTER;
  container_->AddRef();
  *container = container_;
  return S_OK;
}

HRESULT TConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (cookie == nullptr) return E_POINTER;
  *cookie = 0;
  if (sink == nullptr) return E_POINTER;
  IDispatch* dispatch = nullptr;
  // The pointer returned for the event interface is later called as an IDispatch, so a sink must
  // answer eventIid_ with its IDispatch. The reference counted here stays with the connection
  // until Unadvise or the destructor releases it.
  if (FAILED(sink->QueryInterface(eventIid_, reinterpret_cast<void**>(&dispatch)))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  std::lock_guard guard(lock_);
  // 0 is never given as a cookie, since callers get 0 when connecting fails: after 0xFFFFFFFF the
  // counter wraps to 0 and steps on to 1.
  do {
    ++lastCookie_;
  } while (lastCookie_ == 0);
  connections_.push_back({lastCookie_, dispatch});
  *cookie = lastCookie_;
  return S_OK;
}

HRESULT TConnectionPoint::Unadvise(DWORD cookie) {
  IDispatch* sink = nullptr;
  {
    std::lock_guard guard(lock_);
    const auto found = std::ranges::find(connections_, cookie, &TConnection::cookie);
    if (found == connections_.end()) return CONNECT_E_NOCONNECTION;
    sink = found->sink;
    connections_.erase(found);
  }
  // Release may destroy the sink and run its code, so it comes after the lock is given up.
  sink->Release();
  return S_OK;
}

HRESULT TConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

std::size_t TConnectionPoint::ConnectionCount() const {
  std::lock_guard guard(lock_);
  return connections_.size();
}

HRESULT TConnectionPoint::Fire(DISPID event, const std::vector<TVariant>& arguments) {
  // The loop below works on a copy of the list with its own references, so a sink may connect or
  // disconnect during the event without upsetting it. One disconnected after the copy is made
  // still gets this event.
  std::vector<TComPtr<IDispatch>> sinks;
  {
    std::lock_guard guard(lock_);
    for (const TConnection& connection : connections_) sinks.emplace_back(connection.sink);
  }
  // The call record holds the arguments last to first.
  std::vector<TVariant> reversed(arguments.rbegin(), arguments.rend());
  HRESULT result = S_OK;
  for (const auto& sink : sinks) {
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    const HRESULT hr = sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                    nullptr, nullptr, nullptr);
    // A failing sink does not keep the event from the others; the last failure is returned, so
    // E_FAIL followed by S_OK yields E_FAIL.
    if (FAILED(hr)) result = hr;
  }
  return result;
}

HRESULT FindConnectionPointIn(std::initializer_list<TConnectionPoint*> points, REFIID riid,
                              IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  *point = nullptr;
  for (TConnectionPoint* candidate : points) {
    if (candidate->EventIid() == riid) return candidate->QueryInterface(IConnectionPoint::iid,
                                                                        reinterpret_cast<void**>(point));
  }
  return CONNECT_E_NOCONNECTION;
}

namespace {

HRESULT FindPoint(IUnknown* source, REFIID eventIid, TComPtr<IConnectionPoint>& point) {
  if (source == nullptr) return E_INVALIDARG;
  const auto container = QueryAs<IConnectionPointContainer>(source);
  if (!container) return E_NOINTERFACE;
  return container->FindConnectionPoint(eventIid, point.Put());
}

class TEventSink final : public TComObject<TNoTypeInfo<IDispatch>> {
public:
  TEventSink(REFIID eventIid, std::shared_ptr<const TEventHandler> handler, TEventDelivery delivery)
      : eventIid_(eventIid), handler_(std::move(handler)), delivery_(delivery) {}

  HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    if (result) VariantInit(result);
    std::vector<TVariant> arguments;
    if (params != nullptr) {
      // Restores declaration order, rgvarg[1] before rgvarg[0] for two arguments, and copies the
      // values because a posted call may run after `params` is gone.
      for (UINT i = params->cArgs; i > 0; --i) arguments.emplace_back(params->rgvarg[i - 1]);
    }
    if (delivery_ == TEventDelivery::OnFiringThread) {
      (*handler_)(event, arguments);
      return S_OK;
    }
    // The posted call holds its own share of the handler and its own arguments, so it does not
    // need the sink to be alive still. S_OK says nothing of the handler's outcome.
    PostToMainApartment([handler = handler_, event, arguments = std::move(arguments)] {
      (*handler)(event, arguments);
    });
    return S_OK;
  }

protected:
  HRESULT QueryOther(REFIID riid, void** object) override {
    // Advise asks a sink for the event interface itself, so answering eventIid_ is what lets this
    // object be connected.
    if (riid != eventIid_) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }

private:
  const IID eventIid_;
  std::shared_ptr<const TEventHandler> handler_;
  TEventDelivery delivery_;
};

}  // namespace

HRESULT ConnectEvents(IUnknown* source, REFIID eventIid, IUnknown* sink, DWORD* cookie) {
  if (cookie == nullptr) return E_POINTER;
  *cookie = 0;
  TComPtr<IConnectionPoint> point;
  if (HRESULT hr = FindPoint(source, eventIid, point); FAILED(hr)) return hr;
  return point->Advise(sink, cookie);
}

HRESULT DisconnectEvents(IUnknown* source, REFIID eventIid, DWORD cookie) {
  TComPtr<IConnectionPoint> point;
  if (HRESULT hr = FindPoint(source, eventIid, point); FAILED(hr)) return hr;
  return point->Unadvise(cookie);
}

HRESULT CreateEventSink(REFIID eventIid, TEventHandler handler, TEventDelivery delivery,
                        IDispatch** sink) {
  if (sink == nullptr) return E_POINTER;
  *sink = nullptr;
  if (!handler) return E_INVALIDARG;
  // Delivery there depends on posting to the main apartment, so such a sink is refused at creation
  // while none is open.
  if (delivery == TEventDelivery::OnMainThread && !IsMainApartmentOpen()) {
    return CO_E_NOTINITIALIZED;
  }
  auto* made = new TEventSink(eventIid, std::make_shared<const TEventHandler>(std::move(handler)),
                              delivery);
  made->AddRef();
  *sink = made;
  return S_OK;
}

}  // namespace qv
