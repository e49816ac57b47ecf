/*
 * Carries ITestSchedule across the process boundary, with both halves in one place. In the client,
 * TScheduleProxy writes a method's in-values into a block and sends it with the method's number;
 * in the server, InvokeSchedule reads them, calls the real object and writes the out-values, which
 * the proxy then takes into the caller's variables. The two halves must agree on method numbers
 * and on the order of values.
 */
#include "platform/com/remote/remote_proxy.h"
#include "platform/com/remote/tests/peer/test_schedule.h"

namespace qv::test {

// Outside the unnamed namespace, so that the kit's PutAll and TakeAll find them by the type.
void Put(TMarshalWriter& out, const TScheduleItem& item) {
  // The block holds no field names, so Take must list the same fields in the same order.
  PutAll(out, item.bstrTitle, item.nChID, item.nKanum, item.channelPos, item.bstrChannelPos2,
         item.UTCTimeStart, item.UTCTimeEnd, item.nDuration, item.bstrShortDesc,
         item.nQualityLevel1, item.bstrExtRecID3);
}

void Take(TMarshalReader& in, TScheduleItem& item) {
  TakeAll(in, item.bstrTitle, item.nChID, item.nKanum, item.channelPos, item.bstrChannelPos2,
          item.UTCTimeStart, item.UTCTimeEnd, item.nDuration, item.bstrShortDesc,
          item.nQualityLevel1, item.bstrExtRecID3);
}

namespace {

// These numbers travel in the call; proxy and stub share them.
enum TMethod : UINT { mPlan = 1, mChannelList, mEcho, mServerProcessId };

class TScheduleProxy final : public TRemoteProxy<ITestSchedule> {
public:
  using TRemoteProxy::TRemoteProxy;

  HRESULT Plan(TScheduleItem* item, LONG* code) override {
    if (item == nullptr || code == nullptr) return E_POINTER;
    TMarshalWriter in;
    Put(in, *item);
    // Runs only if the call reached the object; otherwise the caller's item and code stay as they
    // were.
    return Call(mPlan, in, [&](TMarshalReader& out) { TakeAll(out, *item, *code); });
  }
  HRESULT ChannelList(VARIANT* list, LONG* count, LONG* code) override {
    if (list == nullptr || count == nullptr || code == nullptr) return E_POINTER;
    TMarshalWriter in;
    PutAll(in, *list, *count);
    return Call(mChannelList, in, [&](TMarshalReader& out) { TakeAll(out, *list, *count, *code); });
  }
  HRESULT Echo(LONG value, LONG* same) override {
    if (same == nullptr) return E_POINTER;
    TMarshalWriter in;
    Put(in, value);
    return Call(mEcho, in, [&](TMarshalReader& out) { Take(out, *same); });
  }
  HRESULT ServerProcessId(LONG* pid) override {
    if (pid == nullptr) return E_POINTER;
    return Call(mServerProcessId, TMarshalWriter(), [&](TMarshalReader& out) { Take(out, *pid); });
  }
};

HRESULT InvokeSchedule(IUnknown* object, UINT method, TMarshalReader& in, TMarshalWriter& out) {
  // Relies on being handed the object's ITestSchedule pointer, the interface this stub is
  // registered for.
  auto* schedule = static_cast<ITestSchedule*>(object);
  switch (method) {
    case mPlan: {
      // Zeroed so that ClearScheduleItem can free its texts even if reading stopped halfway.
      TScheduleItem item{};
      Take(in, item);
      LONG code = 0;
      // Input that cannot be read never reaches the object, and then no out-values are written
      // either.
      const HRESULT hr = SUCCEEDED(in.Status()) ? schedule->Plan(&item, &code) : in.Status();
      if (SUCCEEDED(in.Status())) PutAll(out, item, code);
      ClearScheduleItem(item);
      return hr;
    }
    case mChannelList: {
      TVariant list;
      LONG count = 0;
      TakeAll(in, list, count);
      if (FAILED(in.Status())) return in.Status();
      LONG code = 0;
      const HRESULT hr = schedule->ChannelList(&list, &count, &code);
      PutAll(out, list, count, code);
      return hr;
    }
    case mEcho: {
      LONG value = 0;
      Take(in, value);
      if (FAILED(in.Status())) return in.Status();
      LONG same = 0;
      const HRESULT hr = schedule->Echo(value, &same);
      Put(out, same);
      return hr;
    }
    case mServerProcessId: {
      // There is nothing to read, but bytes that were sent all the same still show up in the
      // status.
      if (FAILED(in.Status())) return in.Status();
      LONG pid = 0;
      const HRESULT hr = schedule->ServerProcessId(&pid);
      Put(out, pid);
      return hr;
    }
    default:
      return RPC_E_INVALID_METHOD;
  }
}

}  // namespace

void ClearScheduleItem(TScheduleItem& item) {
  for (BSTR* text : {&item.bstrTitle, &item.bstrChannelPos2, &item.bstrShortDesc,
                     &item.bstrExtRecID3}) {
    SysFreeString(*text);
  }
  // Null texts make a second clearing harmless.
  item = TScheduleItem{};
}

// Both processes must call this: the client for the proxy, the server for the stub.
void RegisterTestScheduleMarshaller() {
  RegisterInterfaceMarshaller({ITestSchedule::iid,
                               &TScheduleProxy::Create<TScheduleProxy>, &InvokeSchedule});
}

}  // namespace qv::test
