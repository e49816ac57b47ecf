// IWMCRecord's proxy and stub. A method's number is its DISPID. Each sends its in-values and
// brings back what the server writes; the methods that write nothing bring nothing back, so
// the caller's values stay as they were.
#include <tuple>

#include "platform/com/remote/remote_proxy.h"
#include "mediacenter/wmc_record_interface.h"

namespace qv {

// The eleven fields go out in exactly the order in which Take below reads them back. The stream is
// read by position here, so a field added to or moved in only one of the two would shift the
// values after it. The pair serves both directions: the request of every method that takes an item
// and the reply of RecordExternalItemATL.
void Put(TMarshalWriter& out, const DllSIFICustom& item) {
  PutAll(out, item.bstrTitle, item.nChID, item.nKanum, item.channelPos, item.bstrChannelPos2,
         item.UTCTimeStart, item.UTCTimeEnd, item.nDuration, item.bstrShortDesc, item.nQualityLevel1,
         item.bstrExtRecID3);
}

// Fills an existing record in place. The stub passes a zeroed one, the proxy of
// RecordExternalItemATL the caller's own, whose texts may already be set.
void Take(TMarshalReader& in, DllSIFICustom& item) {
  TakeAll(in, item.bstrTitle, item.nChID, item.nKanum, item.channelPos, item.bstrChannelPos2,
          item.UTCTimeStart, item.UTCTimeEnd, item.nDuration, item.bstrShortDesc, item.nQualityLevel1,
          item.bstrExtRecID3);
}

// A text the stub owns for the call.
void Take(TMarshalReader& in, TBStr& text) {
  // Read as a plain BSTR first and then handed over through Put(), which makes the holder
  // responsible for it. It starts at null, so a reader that leaves it unwritten passes on no stray
  // pointer.
  BSTR raw = nullptr;
  Take(in, raw);
  *text.Put() = raw;
}

namespace {

// The numbers run from 1 to 24 in the declaration order of IWMCRecord; SwitchChannelATL, for
// instance, is 20. Client and server must agree on them, so a new method belongs at the end: one
// put in the middle would renumber those after it.
enum TMethod : UINT {
  mInitiating = 1, mShutingDown, mRecordExternalItem, mGetInterfaceDetails, mEnumerateItemList2,
  mDeleteExternalItem, mHandleRemindEvent, mCanCallSetup, mCallSetup, mCreateRecorderWindow,
  mDestroyRecorderWindow, mGetCallbackInit2, mSendRecordItem, mSendDeleteItem, mEnumerateItems,
  mGetChannelInformation, mGetChannelInformationEx, mGetQualityLevels, mGetRecorderConnectStatus,
  mSwitchChannel, mGetCustomTVChannelList, mPlaceLastErrorCode, mGetCustomTVChannelList2,
  mAllowOverlapSchedules
};

// Packs the in-values in argument order, using each argument's own type. The tuple in the matching
// case of InvokeWMCRecord has to name the same types in the same order. Without arguments the
// writer stays empty, which suits methods that take nothing.
template <class... T>
TMarshalWriter In(const T&... values) {
  TMarshalWriter in;
  PutAll(in, values...);
  return in;
}

// The client's side. Each method packs its in-values with In and gives Call the method number;
// where the server writes something, a lambda reads the reply in the order in which the stub put
// it. Pointers that the proxy reads or writes through are checked first, so a null one is answered
// with E_POINTER before any call is made.
class TWMCRecordProxy final : public TRemoteProxy<IWMCRecord> {
public:
  using TRemoteProxy::TRemoteProxy;

  HRESULT RecorderInterfaceInitiatingATL(LONG channelID, BSTR bLogDirectory, LONG* pReturn) override {
    if (pReturn == nullptr) return E_POINTER;
    return Call(mInitiating, In(channelID, bLogDirectory), [&](TMarshalReader& out) { Take(out, *pReturn); });
  }
  HRESULT RecorderInterfaceShutingDownATL() override { return Call(mShutingDown, In()); }
  HRESULT RecordExternalItemATL(DllSIFICustom* pDllSIFI, LONG* pReturn) override {
    if (pDllSIFI == nullptr || pReturn == nullptr) return E_POINTER;
    // The only method whose record travels both ways: the server writes the record id into its
    // copy, so the whole item comes back, followed by the code.
    return Call(mRecordExternalItem, In(*pDllSIFI),
                [&](TMarshalReader& out) { TakeAll(out, *pDllSIFI, *pReturn); });
  }
  HRESULT GetInterfaceDetailsATL(BSTR pQVRversion, LONG nDLLinterfaceVersion, BSTR*, BSTR*, BSTR*, BSTR*,
                                 LONG*, LONG*, LONG*, LONG*) override {
    // None of the eight out-pointers is looked at here, so null is accepted for them.
    return Call(mGetInterfaceDetails, In(pQVRversion, nDLLinterfaceVersion));
  }
  HRESULT EnumerateItemList2ATL(ULONG* pdwItemCount, DllSIFICustom** ppSIFIList, LONG* pReturn) override {
    if (pdwItemCount == nullptr || ppSIFIList == nullptr || pReturn == nullptr) return E_POINTER;
    // The server hands out no list; only its count crosses.
    return Call(mEnumerateItemList2, In(), [&](TMarshalReader& out) {
      // Count before code, as the stub's reply writes them. The list pointer is set on this side
      // and takes no room in the reply.
      TakeAll(out, *pdwItemCount, *pReturn);
      *ppSIFIList = nullptr;
    });
  }
  HRESULT DeleteExternalItemATL(DllSIFICustom* objDllSIFI, LONG* pReturn) override {
    if (objDllSIFI == nullptr || pReturn == nullptr) return E_POINTER;
    // Just the code returns. Whatever the server does to its copy of the record, the caller's
    // stays unchanged.
    return Call(mDeleteExternalItem, In(*objDllSIFI), [&](TMarshalReader& out) { Take(out, *pReturn); });
  }
  HRESULT HandleRemindEventATL(DllSIFICustom* objDllSIFI) override { return CallWithItem(mHandleRemindEvent, objDllSIFI); }
  HRESULT CanCallSetupATL() override { return Call(mCanCallSetup, In()); }
  HRESULT CallSetupATL() override { return Call(mCallSetup, In()); }
  HRESULT CreateRecorderWindowATL() override { return Call(mCreateRecorderWindow, In()); }
  HRESULT DestroyRecorderWindowATL() override { return Call(mDestroyRecorderWindow, In()); }
  HRESULT GetCallbackInit2ATL(ULONG dwMsgHandler, LONG msg, LONG* pReturn) override {
    if (pReturn == nullptr) return E_POINTER;
    return Call(mGetCallbackInit2, In(dwMsgHandler, msg), [&](TMarshalReader& out) { Take(out, *pReturn); });
  }
  HRESULT SendRecordItemATL(DllSIFICustom* pobjDllSIFI, LONG* pReturn) override {
    if (pobjDllSIFI == nullptr || pReturn == nullptr) return E_POINTER;
    return Call(mSendRecordItem, In(*pobjDllSIFI), [&](TMarshalReader& out) { Take(out, *pReturn); });
  }
  HRESULT SendDeleteItemATL(DllSIFICustom* objDllSIFI) override { return CallWithItem(mSendDeleteItem, objDllSIFI); }
  HRESULT EnumerateItemsATL(DllSIFICustom* objDllSIFI) override { return CallWithItem(mEnumerateItems, objDllSIFI); }
  HRESULT GetChannelInformationATL(LONG nChID, LONG nChKANUM, BSTR pSName, BSTR pFnName) override {
    return Call(mGetChannelInformation, In(nChID, nChKANUM, pSName, pFnName));
  }
  HRESULT GetChannelInformationExATL(LONG nChID, LONG nChKANUM, BSTR pSName, BSTR pFnName, double pos) override {
    return Call(mGetChannelInformationEx, In(nChID, nChKANUM, pSName, pFnName, pos));
  }
  HRESULT GetQualityLevelsATL(LONG nCount, LONG*, BSTR*, LONG*) override {
    // Only the index is sent; the stub supplies its own targets for the three values the method
    // could write.
    return Call(mGetQualityLevels, In(nCount));
  }
  HRESULT GetRecorderConnectStatusATL(LONG* pbIsConnected) override {
    if (pbIsConnected == nullptr) return E_POINTER;
    return Call(mGetRecorderConnectStatus, In(), [&](TMarshalReader& out) { Take(out, *pbIsConnected); });
  }
  HRESULT SwitchChannelATL(LONG nChID, LONG nChKANUM, double aChPos, LONG* pReturn) override {
    if (pReturn == nullptr) return E_POINTER;
    return Call(mSwitchChannel, In(nChID, nChKANUM, aChPos), [&](TMarshalReader& out) { Take(out, *pReturn); });
  }
  HRESULT GetCustomTVChannelListATL(DllChnMapTableCustom**, LONG*, LONG*) override {
    return Call(mGetCustomTVChannelList, In());
  }
  HRESULT PlaceLastErrorCodeATL(LONG lastErr) override { return Call(mPlaceLastErrorCode, In(lastErr)); }
  HRESULT GetCustomTVChannelListATL2(VARIANT* pVar, LONG* pChannelCount, LONG* pReturn) override {
    if (pVar == nullptr || pChannelCount == nullptr || pReturn == nullptr) return E_POINTER;
    // The three targets are filled in the order list, count, code, matching the reply lambda in
    // the stub.
    return Call(mGetCustomTVChannelList2, In(),
                [&](TMarshalReader& out) { TakeAll(out, *pVar, *pChannelCount, *pReturn); });
  }
  HRESULT AllowOverlapSchedulesATL(LONG bAllowOverlap, LONG* pReturn) override {
    if (pReturn == nullptr) return E_POINTER;
    return Call(mAllowOverlapSchedules, In(bAllowOverlap), [&](TMarshalReader& out) { Take(out, *pReturn); });
  }

private:
  // For the three methods that send a record and expect no reply. The check must come before In,
  // which dereferences the pointer.
  HRESULT CallWithItem(UINT method, DllSIFICustom* item) {
    if (item == nullptr) return E_POINTER;
    return Call(method, In(*item));
  }
};

// The stub's side of one call: reads the in-values into `values`, calls `invoke` with them when
// they were whole, and writes `reply` whatever the method answered.
template <class TValues, class TInvoke, class TReply>
HRESULT Serve(TMarshalReader& in, TMarshalWriter& out, TValues& values, TInvoke&& invoke, TReply&& reply) {
  // Reads the elements from left to right, so the tuple's types are the layout of the request. An
  // empty tuple reads nothing.
  std::apply([&](auto&... v) { TakeAll(in, v...); }, values);
  // A request that could not be read whole ends here: the method is not called and nothing is
  // written to `out`.
  if (FAILED(in.Status())) return in.Status();
  const HRESULT hr = std::apply(invoke, values);
  // Has to follow `invoke`, because the reply lambdas hold the out-values by reference and send
  // what the method has just stored there.
  reply(out);
  return hr;
}

// The server's side: picks the case by method number, rebuilds the in-values, calls the object and
// writes the reply. Out-values live in locals for the length of the call, so the object gets valid
// pointers and never the client's own.
HRESULT InvokeWMCRecord(IUnknown* object, UINT method, TMarshalReader& in, TMarshalWriter& out) {
  // No interface is queried. The cast relies on `object` being the IWMCRecord pointer, the
  // interface under which this function is registered below.
  auto* record = static_cast<IWMCRecord*>(object);
  // Starts at 0, the code for success, so a method that leaves pReturn unwritten still sends a
  // defined value.
  LONG code = 0;
  const auto putCode = [&](TMarshalWriter& o) { Put(o, code); };
  const auto nothing = [](TMarshalWriter&) {};
  switch (method) {
    case mInitiating: {
      // TBStr rather than BSTR, so that the text is released with the tuple, also when Serve
      // returns early.
      std::tuple<LONG, TBStr> v;
      return Serve(in, out, v, [&](LONG id, TBStr& folder) {
        return record->RecorderInterfaceInitiatingATL(id, folder.Get(), &code);
      }, putCode);
    }
    case mShutingDown: {
      std::tuple<> v;
      return Serve(in, out, v, [&] { return record->RecorderInterfaceShutingDownATL(); }, nothing);
    }
    // These six share the reading and the clean-up of a record. They bypass Serve because the item
    // holds plain BSTRs, which no destructor frees.
    case mRecordExternalItem:
    case mDeleteExternalItem:
    case mSendRecordItem:
    case mHandleRemindEvent:
    case mSendDeleteItem:
    case mEnumerateItems: {
      // Zeroed first, so that after a read that breaks off halfway the texts not yet reached are
      // null when ClearRecordItem gets to them.
      DllSIFICustom item{};
      Take(in, item);
      HRESULT hr = in.Status();
      if (SUCCEEDED(hr)) {
        switch (method) {
          case mRecordExternalItem:
            hr = record->RecordExternalItemATL(&item, &code);
            // Written after the call, so that the reply includes the record id, and whatever `hr`
            // says.
            PutAll(out, item, code);
            break;
          case mDeleteExternalItem:
            hr = record->DeleteExternalItemATL(&item, &code);
            Put(out, code);
            break;
          case mSendRecordItem:
            hr = record->SendRecordItemATL(&item, &code);
            Put(out, code);
            break;
          case mHandleRemindEvent: hr = record->HandleRemindEventATL(&item); break;
          case mSendDeleteItem: hr = record->SendDeleteItemATL(&item); break;
          // Only mEnumerateItems can arrive here, since the outer case labels admit no other
          // number.
          default: hr = record->EnumerateItemsATL(&item); break;
        }
      }
      // Runs after a failed read as well, and only once the reply is written, which still needs
      // the item's texts.
      ClearRecordItem(item);
      return hr;
    }
    case mGetInterfaceDetails: {
      std::tuple<TBStr, LONG> v;
      return Serve(in, out, v, [&](TBStr& version, LONG interfaceVersion) {
        // Targets for the method to write to. They end with the lambda, and `nothing` sends none
        // of them, just as the proxy reads no reply.
        BSTR texts[4] = {};
        LONG flags[4] = {};
        return record->GetInterfaceDetailsATL(version.Get(), interfaceVersion, &texts[0], &texts[1], &texts[2],
                                              &texts[3], &flags[0], &flags[1], &flags[2], &flags[3]);
      }, nothing);
    }
    case mEnumerateItemList2: {
      std::tuple<> v;
      // Declared outside the lambda because the reply needs it after the call; `list` can stay
      // inside, as it does not cross.
      ULONG count = 0;
      return Serve(in, out, v, [&] {
        DllSIFICustom* list = nullptr;
        return record->EnumerateItemList2ATL(&count, &list, &code);
      }, [&](TMarshalWriter& o) { PutAll(o, count, code); });
    }
    // No values in either direction, so one case serves all four and the inner switch selects the
    // method.
    case mCanCallSetup:
    case mCallSetup:
    case mCreateRecorderWindow:
    case mDestroyRecorderWindow: {
      std::tuple<> v;
      return Serve(in, out, v, [&] {
        switch (method) {
          case mCanCallSetup: return record->CanCallSetupATL();
          case mCallSetup: return record->CallSetupATL();
          case mCreateRecorderWindow: return record->CreateRecorderWindowATL();
          default: return record->DestroyRecorderWindowATL();
        }
      }, nothing);
    }
    case mGetCallbackInit2: {
      std::tuple<ULONG, LONG> v;
      return Serve(in, out, v, [&](ULONG window, LONG message) {
        return record->GetCallbackInit2ATL(window, message, &code);
      }, putCode);
    }
    case mGetChannelInformation: {
      // Both names are in-values: they come out of the request, and no reply carries them back.
      std::tuple<LONG, LONG, TBStr, TBStr> v;
      return Serve(in, out, v, [&](LONG id, LONG kanum, TBStr& shortName, TBStr& longName) {
        return record->GetChannelInformationATL(id, kanum, shortName.Get(), longName.Get());
      }, nothing);
    }
    case mGetChannelInformationEx: {
      std::tuple<LONG, LONG, TBStr, TBStr, double> v;
      return Serve(in, out, v, [&](LONG id, LONG kanum, TBStr& shortName, TBStr& longName, double pos) {
        return record->GetChannelInformationExATL(id, kanum, shortName.Get(), longName.Get(), pos);
      }, nothing);
    }
    case mGetQualityLevels: {
      std::tuple<LONG> v;
      return Serve(in, out, v, [&](LONG index) {
        LONG id = 0, isDefault = 0;
        BSTR text = nullptr;
        return record->GetQualityLevelsATL(index, &id, &text, &isDefault);
      }, nothing);
    }
    case mGetRecorderConnectStatus: {
      std::tuple<> v;
      // This method has no error code; `code` carries the connect state instead, which the proxy
      // stores in *pbIsConnected.
      return Serve(in, out, v, [&] { return record->GetRecorderConnectStatusATL(&code); }, putCode);
    }
    case mSwitchChannel: {
      // A call with 7, 2 and 1.5 is packed as LONG, LONG, double and read here as the same three.
      // A LONG in the last place would misread the position.
      std::tuple<LONG, LONG, double> v;
      return Serve(in, out, v, [&](LONG id, LONG kanum, double pos) {
        return record->SwitchChannelATL(id, kanum, pos, &code);
      }, putCode);
    }
    case mGetCustomTVChannelList: {
      std::tuple<> v;
      return Serve(in, out, v, [&] {
        DllChnMapTableCustom* table = nullptr;
        LONG count = 0;
        // `code` only gives the method a valid pointer here; like the table and the count, it is
        // not sent.
        return record->GetCustomTVChannelListATL(&table, &count, &code);
      }, nothing);
    }
    case mPlaceLastErrorCode: {
      std::tuple<LONG> v;
      return Serve(in, out, v, [&](LONG lastErr) { return record->PlaceLastErrorCodeATL(lastErr); }, nothing);
    }
    case mGetCustomTVChannelList2: {
      std::tuple<> v;
      TVariant list;
      LONG count = 0;
      // The cast passes the list on as a plain VARIANT, the type into which the proxy reads it.
      return Serve(in, out, v, [&] { return record->GetCustomTVChannelListATL2(&list, &count, &code); },
                   [&](TMarshalWriter& o) { PutAll(o, static_cast<const VARIANT&>(list), count, code); });
    }
    case mAllowOverlapSchedules: {
      std::tuple<LONG> v;
      return Serve(in, out, v, [&](LONG allow) { return record->AllowOverlapSchedulesATL(allow, &code); },
                   putCode);
    }
    default:
      // A number outside 1 to 24 is refused before anything is read or written.
      return RPC_E_INVALID_METHOD;
  }
}

}  // namespace

void RegisterWMCRecordMarshaller() {
  // One entry holds both halves, so the same call suits either side: the factory makes the
  // client's proxy, the function serves the server's calls.
  RegisterInterfaceMarshaller({IWMCRecord::iid, &TWMCRecordProxy::Create<TWMCRecordProxy>, &InvokeWMCRecord});
}

}  // namespace qv
