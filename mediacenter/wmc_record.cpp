/*
 * Answers the clients' recording calls through one back end object that the whole process shares.
 * A connect creates it, enters it in the global interface table and initialises it; calls that
 * need it fail with RecUnknownError until then, and a shutdown undoes these steps. A plan is
 * checked and converted first, and the back end's record id then replaces the one in the caller's
 * item. The HRESULT tells whether a call went through, while pReturn carries the recorder's code.
 */
#include "mediacenter/wmc_record.h"

#include <cstdio>
#include <utility>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/com_ptr.h"
#include "mediacenter/record_item_check.h"

namespace qv {

namespace {

// One connection per process, shared by every object; calls arrive one at a time on the
// server's apartment, so it needs no lock.
struct TConnection {
  // Not null is what counts as connected.
  TComPtr<IManagedWMCRecordClass> backEnd;
  TComPtr<IGlobalInterfaceTable> table;
  // The table's handle for the back end, needed to revoke it at shutdown.
  DWORD cookie = 0;
  // Set when the connect's own CoInitializeEx succeeded, so that just one CoUninitialize answers
  // it.
  bool enteredApartment = false;
};

TConnection& Connection() {
  static TConnection connection;
  return connection;
}

void ShowOnStandardError(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

TRecbridgeMessageBox& MessageBox() {
  static TRecbridgeMessageBox show = &ShowOnStandardError;
  return show;
}

std::time_t SystemNow() { return std::time(nullptr); }
// A plain pointer, so SetRecbridgeClock can put a fixed time in place of the system's.
std::time_t (*Now)() = &SystemNow;

void LeaveApartmentIfEntered() {
  // The exchange clears the flag while reading it, so a second call does nothing and no
  // CoUninitialize runs without its partner.
  if (std::exchange(Connection().enteredApartment, false)) CoUninitialize();
}

// S_FALSE passes the SUCCEEDED test, so a caller has to look at the code or compare the HRESULT
// itself.
HRESULT NotConnected(LONG* pReturn) {
  *pReturn = RecUnknownError;
  return S_FALSE;
}

}  // namespace

void SetRecbridgeMessageBox(TRecbridgeMessageBox show) {
  // An empty function brings back the output on standard error, so MessageBox() can be called
  // without a check.
  MessageBox() = show ? std::move(show) : &ShowOnStandardError;
}

void SetRecbridgeClock(std::time_t (*now)()) { Now = now ? now : &SystemNow; }

HRESULT TWMCRecord::RecorderInterfaceInitiatingATL(LONG channelID, BSTR bLogDirectory, LONG* pReturn) {
  if (pReturn == nullptr) return E_POINTER;
  TConnection& c = Connection();
  if (!c.backEnd) {
    c.enteredApartment = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE,
                         RPC_C_IMP_LEVEL_IDENTIFY, nullptr, EOAC_NONE, nullptr);
    // Held in a local until the table has taken it, so a failure on the way leaves the process
    // unconnected.
    TComPtr<IManagedWMCRecordClass> backEnd;
    const HRESULT created = CoCreateInstance(CLSID_ManagedWMCRecordClass, nullptr, CLSCTX_INPROC_SERVER,
                                             IManagedWMCRecordClass::iid, backEnd.PutVoid());
    if (FAILED(created) || !backEnd) {
      *pReturn = RecUnknownError;
      // Let go before the apartment is left further down.
      backEnd.Reset();
      char text[256];
      std::snprintf(text, sizeof text,
                    "Couldn't initialize COM Interface (_IManagedWMCRecordClass): HRESULT Failure <%x> , "
                    "Please be sure to register Ferncast.dll assembly",
                    static_cast<unsigned>(created));
      MessageBox()("ManagedRecorderInterfaceInitiating() Error 1", text);
      LeaveApartmentIfEntered();
      return S_FALSE;
    }
    c.table = TComPtr<IGlobalInterfaceTable>(GlobalInterfaceTable());
    if (FAILED(c.table->RegisterInterfaceInGlobal(backEnd.Get(), IManagedWMCRecordClass::iid, &c.cookie))) {
      c.table.Reset();
      *pReturn = RecUnknownError;
      LeaveApartmentIfEntered();
      return S_FALSE;
    }
    // Connected from here on. If Initialise fails below, the back end is kept and the next connect
    // goes straight to initialising it.
    c.backEnd = backEnd;
  }
  // A connect while connected initialises the same back end again.
  LONG result = 0;
  if (FAILED(c.backEnd->Initialise(channelID, bLogDirectory, &result))) {
    *pReturn = RecUnknownError;
    return S_FALSE;
  }
  *pReturn = result;
  return S_OK;
}

HRESULT TWMCRecord::RecorderInterfaceShutingDownATL() {
  TConnection& c = Connection();
  if (!c.backEnd) return S_OK;
  // Revoking needs the table and the cookie, so it comes before both are cleared. Its result is
  // returned only at the end, so a failed revoke still disconnects. The apartment is left last,
  // after the interfaces are released.
  const HRESULT revoked = c.table->RevokeInterfaceFromGlobal(c.cookie);
  c.table.Reset();
  c.cookie = 0;
  c.backEnd.Reset();
  LeaveApartmentIfEntered();
  return revoked;
}

HRESULT TWMCRecord::RecordExternalItemATL(DllSIFICustom* pDllSIFI, LONG* pReturn) {
  if (pDllSIFI == nullptr || pReturn == nullptr) return E_POINTER;
  TConnection& c = Connection();
  if (!c.backEnd) return NotConnected(pReturn);
  // A refused item is an S_OK call with the reason in pReturn; the item stays unchanged and the
  // back end hears nothing.
  if (const LONG code = ValidateRecordItem(*pDllSIFI, Now())) {
    *pReturn = code;
    return S_OK;
  }
  // The record owns its strings from here, so both ways out have to free it.
  ManagedItem item = BuildManagedItem(*pDllSIFI);
  LONG result = 0;
  // A call that failed outright planned nothing, as a refusal does.
  if (FAILED(c.backEnd->Plan(&item, &result))) result = RecUnknownError;
  if (result == RecUnknownError) {
    FreeManagedItem(item);
    *pReturn = RecUnknownError;
    return S_FALSE;
  }
  SysFreeString(pDllSIFI->bstrExtRecID3);
  // A copy is needed because FreeManagedItem frees the record's own id next. It is made by length,
  // so the id does not have to end at a zero.
  pDllSIFI->bstrExtRecID3 = SysAllocStringLen(item.recordId, SysStringLen(item.recordId));
  FreeManagedItem(item);
  *pReturn = result;
  return S_OK;
}

// Answers with an empty list whether connected or not.
HRESULT TWMCRecord::EnumerateItemList2ATL(ULONG* pdwItemCount, DllSIFICustom** ppSIFIList, LONG* pReturn) {
  if (pdwItemCount == nullptr || ppSIFIList == nullptr || pReturn == nullptr) return E_POINTER;
  *pdwItemCount = 0;
  *ppSIFIList = nullptr;
  *pReturn = 0;
  return S_OK;
}

HRESULT TWMCRecord::DeleteExternalItemATL(DllSIFICustom* objDllSIFI, LONG* pReturn) {
  if (objDllSIFI == nullptr || pReturn == nullptr) return E_POINTER;
  TConnection& c = Connection();
  if (!c.backEnd) return NotConnected(pReturn);
  // The position has to be whole although the back end is given just the record id.
  if (!IsWholePosition(objDllSIFI->channelPos)) {
    *pReturn = RecUnknownChannel;
    return S_FALSE;
  }
  // The back end gets a copy, so the caller's string is not handed out.
  BSTR recordId = SysAllocStringLen(objDllSIFI->bstrExtRecID3, SysStringLen(objDllSIFI->bstrExtRecID3));
  const HRESULT deleted = c.backEnd->Delete(recordId);
  SysFreeString(recordId);
  *pReturn = SUCCEEDED(deleted) ? 0 : RecProgramFailed;
  return SUCCEEDED(deleted) ? S_OK : S_FALSE;
}

HRESULT TWMCRecord::GetCallbackInit2ATL(ULONG dwMsgHandler, LONG msg, LONG* pReturn) {
  if (pReturn == nullptr) return E_POINTER;
  TConnection& c = Connection();
  if (!c.backEnd) return NotConnected(pReturn);
  // Whatever the back end writes to pReturn is replaced by the outcome of the call. A failure
  // shows there alone, as the HRESULT is S_OK either way.
  const HRESULT set = c.backEnd->SetCallback(dwMsgHandler, msg, pReturn);
  *pReturn = SUCCEEDED(set) ? 0 : RecProgramFailed;
  return S_OK;
}

HRESULT TWMCRecord::SendRecordItemATL(DllSIFICustom*, LONG* pReturn) {
  if (pReturn == nullptr) return E_POINTER;
  *pReturn = 0;
  return S_OK;
}

HRESULT TWMCRecord::GetRecorderConnectStatusATL(LONG* pbIsConnected) {
  if (pbIsConnected == nullptr) return E_POINTER;
  *pbIsConnected = Connection().backEnd ? 1 : 0;
  return S_OK;
}

HRESULT TWMCRecord::SwitchChannelATL(LONG, LONG, double, LONG* pReturn) {
  if (pReturn == nullptr) return E_POINTER;
  *pReturn = 0;
  return S_OK;
}

HRESULT TWMCRecord::GetCustomTVChannelListATL2(VARIANT* pVar, LONG* pChannelCount, LONG* pReturn) {
  if (pVar == nullptr || pChannelCount == nullptr || pReturn == nullptr) return E_POINTER;
  TConnection& c = Connection();
  if (!c.backEnd) return NotConnected(pReturn);
  SAFEARRAY* items = nullptr;
  LONG count = 0;
  if (FAILED(c.backEnd->ChannelList(&items, &count, pReturn))) {
    *pReturn = RecUnknownError;
    return S_FALSE;
  }
  // The back end hands the array out locked once; the caller gets it free to destroy.
  if (items) SafeArrayUnlock(items);
  // Frees what the variant held before, so the caller has to pass an initialised one. The array
  // then belongs to the variant and is not destroyed here.
  VariantClear(pVar);
  pVar->vt = VT_ARRAY;
  pVar->parray = items;
  *pChannelCount = count;
  return S_OK;
}

// The code starts at 0, so a back end that succeeds without writing one leaves a success.
HRESULT TWMCRecord::AllowOverlapSchedulesATL(LONG bAllowOverlap, LONG* pReturn) {
  if (pReturn == nullptr) return E_POINTER;
  *pReturn = 0;
  TConnection& c = Connection();
  if (!c.backEnd) return NotConnected(pReturn);
  if (FAILED(c.backEnd->AllowOverlap(bAllowOverlap, pReturn))) {
    *pReturn = RecUnknownError;
    return S_FALSE;
  }
  return S_OK;
}

void ClearRecordItem(DllSIFICustom& item) {
  for (BSTR* text : {&item.bstrTitle, &item.bstrChannelPos2, &item.bstrShortDesc, &item.bstrExtRecID3}) {
    SysFreeString(*text);
  }
  // Nulls the freed pointers, so clearing the same item again frees nothing twice.
  item = DllSIFICustom{};
}

}  // namespace qv
