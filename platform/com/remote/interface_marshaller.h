#pragma once
// The hand-written proxy and stub pair of each interface that crosses between processes, found
// by its IID on both sides. A program registers the pairs of the interfaces it passes before
// it creates or serves objects of them; IUnknown's pair is built in.
#include "platform/com/remote/com_bus_names.h"
#include "platform/com/remote/marshal.h"
#include "platform/com/unknown.h"

namespace qv {

struct TInterfaceMarshaller {
  IID iid;
  // The client's stand-in for the object behind `reference`, with one reference counted; it
  // gives the remote reference back when it goes.
  IUnknown* (*createProxy)(const TRemoteReference& reference);
  // Reads the in-values of `method` (the number the proxy sends) from `in`, calls it on
  // `object` (an interface pointer of `iid`) and writes its out-values to `out`, whatever it
  // answered; RPC_E_INVALID_DATA without calling when `in` does not hold the values,
  // RPC_E_INVALID_METHOD for an unknown number.
  HRESULT (*invokeStub)(IUnknown* object, UINT method, TMarshalReader& in, TMarshalWriter& out);
};

constexpr HRESULT RPC_E_INVALID_METHOD = Code(0x80010104);

// A later pair for the same IID replaces the earlier one.
void RegisterInterfaceMarshaller(const TInterfaceMarshaller& marshaller);
// Null when no pair of `iid` is registered.
const TInterfaceMarshaller* FindInterfaceMarshaller(REFIID iid);

}  // namespace qv
