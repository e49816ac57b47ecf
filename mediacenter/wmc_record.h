#pragma once
// The service's one class: IWMCRecord over the media centre's back end. Every object of the
// process shares one connection to the back end, from a connect until a disconnect.
#include <ctime>
#include <functional>
#include <string>

#include "mediacenter/managed_recorder.h"
#include "mediacenter/wmc_record_interface.h"

namespace qv {

class TWMCRecord final : public TComObject<IWMCRecord> {
public:
  HRESULT RecorderInterfaceInitiatingATL(LONG channelID, BSTR bLogDirectory, LONG* pReturn) override;
  HRESULT RecorderInterfaceShutingDownATL() override;
  HRESULT RecordExternalItemATL(DllSIFICustom* pDllSIFI, LONG* pReturn) override;
  HRESULT GetInterfaceDetailsATL(BSTR, LONG, BSTR*, BSTR*, BSTR*, BSTR*, LONG*, LONG*, LONG*,
                                 LONG*) override {
    return UnimplementedMethod();
  }
  HRESULT EnumerateItemList2ATL(ULONG* pdwItemCount, DllSIFICustom** ppSIFIList, LONG* pReturn) override;
  HRESULT DeleteExternalItemATL(DllSIFICustom* objDllSIFI, LONG* pReturn) override;
  HRESULT HandleRemindEventATL(DllSIFICustom*) override { return UnimplementedMethod(); }
  HRESULT CanCallSetupATL() override { return UnimplementedMethod(); }
  HRESULT CallSetupATL() override { return UnimplementedMethod(); }
  HRESULT CreateRecorderWindowATL() override { return UnimplementedMethod(); }
  HRESULT DestroyRecorderWindowATL() override { return UnimplementedMethod(); }
  HRESULT GetCallbackInit2ATL(ULONG dwMsgHandler, LONG msg, LONG* pReturn) override;
  HRESULT SendRecordItemATL(DllSIFICustom* pobjDllSIFI, LONG* pReturn) override;
  HRESULT SendDeleteItemATL(DllSIFICustom*) override { return UnimplementedMethod(); }
  HRESULT EnumerateItemsATL(DllSIFICustom*) override { return UnimplementedMethod(); }
  HRESULT GetChannelInformationATL(LONG, LONG, BSTR, BSTR) override { return UnimplementedMethod(); }
  HRESULT GetChannelInformationExATL(LONG, LONG, BSTR, BSTR, double) override {
    return UnimplementedMethod();
  }
  HRESULT GetQualityLevelsATL(LONG, LONG*, BSTR*, LONG*) override { return UnimplementedMethod(); }
  HRESULT GetRecorderConnectStatusATL(LONG* pbIsConnected) override;
  HRESULT SwitchChannelATL(LONG nChID, LONG nChKANUM, double aChPos, LONG* pReturn) override;
  HRESULT GetCustomTVChannelListATL(DllChnMapTableCustom**, LONG*, LONG*) override {
    return UnimplementedMethod();
  }
  HRESULT PlaceLastErrorCodeATL(LONG) override { return UnimplementedMethod(); }
  HRESULT GetCustomTVChannelListATL2(VARIANT* pVar, LONG* pChannelCount, LONG* pReturn) override;
  HRESULT AllowOverlapSchedulesATL(LONG bAllowOverlap, LONG* pReturn) override;

private:
  static HRESULT UnimplementedMethod() { return S_OK; }
};

// Where the service's one message goes (it has no window, and a box that waits for a click
// would hold every caller of the apartment); by default, and after nullptr, to standard error.
using TRecbridgeMessageBox = std::function<void(const std::string& caption, const std::string& text)>;
void SetRecbridgeMessageBox(TRecbridgeMessageBox show);

// The clock of the time check; tests set it, nullptr restores the system's.
void SetRecbridgeClock(std::time_t (*now)());

}  // namespace qv
