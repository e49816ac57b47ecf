/*
 * Keeps the process-wide table from IID to proxy and stub pair, which one mutex guards for
 * registration and lookup alike.
 */
#include "platform/com/remote/interface_marshaller.h"

#include <map>
#include <mutex>

#include "platform/com/remote/remote_proxy.h"

namespace qv {
namespace {

HRESULT NoMethods(IUnknown*, UINT, TMarshalReader&, TMarshalWriter&) { return RPC_E_INVALID_METHOD; }

struct TMarshallers {
  std::mutex lock;
  std::map<IID, TInterfaceMarshaller> byIid = {
      {IID_IUnknown,
       {IID_IUnknown, &TRemoteProxy<IUnknown>::Create<TRemoteProxy<IUnknown>>, &NoMethods}}};
};

TMarshallers& Marshallers() {
  static TMarshallers marshallers;
  return marshallers;
}

}  // namespace

void RegisterInterfaceMarshaller(const TInterfaceMarshaller& marshaller) {
  auto& all = Marshallers();
  std::lock_guard guard(all.lock);
  all.byIid.insert_or_assign(marshaller.iid, marshaller);
}

const TInterfaceMarshaller* FindInterfaceMarshaller(REFIID iid) {
  auto& all = Marshallers();
  std::lock_guard guard(all.lock);
  // Map nodes stay put when others are inserted, so the pointer outlives the lock; a later
  // registration of the same IID overwrites the pair it points to.
  const auto found = all.byIid.find(iid);
  return found == all.byIid.end() ? nullptr : &found->second;
}

}  // namespace qv
