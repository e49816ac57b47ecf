#pragma once
// The client's half of a call to an object in another process: TRemoteProxy<I> is the base of
// every hand-written proxy. A proxy method writes its in-values, calls, and reads the
// out-values back:
//
//   HRESULT Add(BSTR title, LONG* id) override {
//     TMarshalWriter in;
//     PutAll(in, title);
//     return Call(1, in, [&](TMarshalReader& out) { Take(out, *id); });
//   }
//
// QueryInterface for an interface the proxy is not asks the object; the answer is a proxy of
// its own for that interface.
#include <string>
#include <utility>

#include "platform/com/remote/interface_marshaller.h"

namespace qv {

// Failures of the call itself, as the platform reports them.
constexpr HRESULT RPC_E_DISCONNECTED = Code(0x80010108);
constexpr HRESULT RPC_E_SERVER_DIED = Code(0x80010007);

// The transport: S_OK when the call reached the object, and then *result is the method's
// answer and *out its out-values; E_ACCESSDENIED when the server refuses this user,
// RPC_E_DISCONNECTED when the object or its server is gone, RPC_E_SERVER_DIED when the server
// went or stopped answering while the call was on its way; RPC_E_INVALID_DATA, unsent, for
// in-values beyond MaximumCallBytes.
HRESULT RemoteCall(const TRemoteReference& reference, REFIID iid, UINT method,
                   const std::string& in, HRESULT* result, std::string* out);
HRESULT RemoteQueryInterface(const TRemoteReference& reference, REFIID iid, void** object);
void RemoteRelease(const TRemoteReference& reference);

template <class TInterface>
class TRemoteProxy : public TComObject<TInterface> {
public:
  explicit TRemoteProxy(TRemoteReference reference) : reference_(std::move(reference)) {}
  ~TRemoteProxy() override { RemoteRelease(reference_); }

  template <class TProxy>
  static IUnknown* Create(const TRemoteReference& reference) {
    auto* proxy = new TProxy(reference);
    proxy->AddRef();
    return static_cast<TInterface*>(proxy);
  }

protected:
  // Out-values are read only when the call reached the object; a failed call leaves them.
  template <class TTakeOut>
  HRESULT Call(UINT method, const TMarshalWriter& in, TTakeOut&& takeOut) {
    if (FAILED(in.Status())) return in.Status();
    HRESULT result = S_OK;
    std::string answer;
    const HRESULT sent = RemoteCall(reference_, TInterface::iid, method, in.Block(), &result, &answer);
    if (FAILED(sent)) return sent;
    TMarshalReader out(answer);
    takeOut(out);
    return FAILED(out.Status()) ? out.Status() : result;
  }
  HRESULT Call(UINT method, const TMarshalWriter& in) {
    return Call(method, in, [](TMarshalReader&) {});
  }

  HRESULT QueryOther(REFIID riid, void** object) override {
    return RemoteQueryInterface(reference_, riid, object);
  }

private:
  TRemoteReference reference_;
};

}  // namespace qv
