#pragma once
// The recording service's interface as its clients see it: the item record, the channel-map
// record and the 24 methods of IWMCRecord (method number = DISPID). Every method answers an
// HRESULT; where it has `pReturn`, that carries a program error code (0 = success).
//
// Across processes only what a method writes can come back, so the pointers the classic type
// library declares [in] although the server writes through them (counts, lists, the connect
// state, the channel list's VARIANT) are out-values here; pointers the server never writes
// through stay untouched.
#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {

constexpr CLSID CLSID_WMCRecord = Guid("{B6EBCD96-DE0A-4EBF-9DCA-6D1D15FB6E2E}");
constexpr GUID LIBID_RecbridgeLib = Guid("{24DDEE93-812E-457C-8EC0-5AA5DED49978}");
constexpr GUID APPID_Recbridge = Guid("{52E48625-5E18-4198-8AAA-748E9DD70890}");

struct DllSIFICustom {
  BSTR bstrTitle;
  LONG nChID;
  LONG nKanum;
  double channelPos;
  BSTR bstrChannelPos2;
  char UTCTimeStart[18];  // "YYYYMMDD HHNNSS.." as in the plug-in interface's item
  char UTCTimeEnd[18];
  LONG nDuration;  // minutes
  BSTR bstrShortDesc;
  LONG nQualityLevel1;
  BSTR bstrExtRecID3;  // the back end's record id, written by a successful plan
};
// Frees the record's texts and zeroes it.
void ClearRecordItem(DllSIFICustom& item);

struct DllChnMapTableCustom {
  double channelPos;
  BSTR bstrChannelPos2;
  BSTR bstrChannelNameShort;
  BSTR bstrChannelNameLong;
  BSTR bstrTunerName;
  LONG TunerID;
};

class IWMCRecord : public IUnknown {
public:
  static constexpr IID iid = Guid("{4390F69B-B498-4B10-A5D0-D757239F2BB5}");
  using TBase = IUnknown;

  virtual HRESULT RecorderInterfaceInitiatingATL(LONG channelID, BSTR bLogDirectory, LONG* pReturn) = 0;
  virtual HRESULT RecorderInterfaceShutingDownATL() = 0;
  virtual HRESULT RecordExternalItemATL(DllSIFICustom* pDllSIFI, LONG* pReturn) = 0;
  virtual HRESULT GetInterfaceDetailsATL(BSTR pQVRversion, LONG nDLLinterfaceVersion, BSTR* ppIntfName,
                                         BSTR* ppIntfVersion, BSTR* ppIntfDescript, BSTR* ppVendorURL,
                                         LONG* bSuppSynchronice, LONG* bSuppSelectable,
                                         LONG* bSuppSyncOther, LONG* bStaysAlwaysPresent) = 0;
  virtual HRESULT EnumerateItemList2ATL(ULONG* pdwItemCount, DllSIFICustom** ppSIFIList, LONG* pReturn) = 0;
  virtual HRESULT DeleteExternalItemATL(DllSIFICustom* objDllSIFI, LONG* pReturn) = 0;
  virtual HRESULT HandleRemindEventATL(DllSIFICustom* objDllSIFI) = 0;
  virtual HRESULT CanCallSetupATL() = 0;
  virtual HRESULT CallSetupATL() = 0;
  virtual HRESULT CreateRecorderWindowATL() = 0;
  virtual HRESULT DestroyRecorderWindowATL() = 0;
  virtual HRESULT GetCallbackInit2ATL(ULONG dwMsgHandler, LONG msg, LONG* pReturn) = 0;
  virtual HRESULT SendRecordItemATL(DllSIFICustom* pobjDllSIFI, LONG* pReturn) = 0;
  virtual HRESULT SendDeleteItemATL(DllSIFICustom* objDllSIFI) = 0;
  virtual HRESULT EnumerateItemsATL(DllSIFICustom* objDllSIFI) = 0;
  virtual HRESULT GetChannelInformationATL(LONG nChID, LONG nChKANUM, BSTR pSName, BSTR pFnName) = 0;
  virtual HRESULT GetChannelInformationExATL(LONG nChID, LONG nChKANUM, BSTR pSName, BSTR pFnName,
                                             double pos) = 0;
  virtual HRESULT GetQualityLevelsATL(LONG nCount, LONG* pQualityID, BSTR* ppText, LONG* pbIsDefault) = 0;
  virtual HRESULT GetRecorderConnectStatusATL(LONG* pbIsConnected) = 0;
  virtual HRESULT SwitchChannelATL(LONG nChID, LONG nChKANUM, double aChPos, LONG* pReturn) = 0;
  virtual HRESULT GetCustomTVChannelListATL(DllChnMapTableCustom** ppChannelMapTbl, LONG* pChCount,
                                            LONG* pReturn) = 0;
  virtual HRESULT PlaceLastErrorCodeATL(LONG lastErr) = 0;
  virtual HRESULT GetCustomTVChannelListATL2(VARIANT* pVar, LONG* pChannelCount, LONG* pReturn) = 0;
  virtual HRESULT AllowOverlapSchedulesATL(LONG bAllowOverlap, LONG* pReturn) = 0;
};

// Registers IWMCRecord's proxy and stub; both the service and its clients call it once.
void RegisterWMCRecordMarshaller();

}  // namespace qv
