#pragma once
// The script interface's one creatable class: a connection to one TV-card family, its channels
// and video inputs, and its teletext pages. The family objects are shared by every object of the
// process that is initialised with the same type, and closed when the last object goes.
//
// No method fails: each clears its result first and reports failure there (false, 0 or null).
// Everything but Initialize does nothing before Initialize or after Cleanup.
#include "platform/com/dispatch_table.h"
#include "tvcard/hardware/wdrk_video.h"
#include "tvcard/scriptif/script_interfaces.h"

namespace qv {

class CScriptInterface final : public TComObject<TDualImpl<IScriptInterface>, ISupportErrorInfo> {
public:
  CScriptInterface();
  ~CScriptInterface() override;

  // Accepts the PCI, satellite, Travik and Deluxe USB families, once per object. The first
  // object of a type opens its family; Initialize after Cleanup opens it again.
  HRESULT Initialize(HardwareType Hardware, VARIANT_BOOL* pSucceeded) override;
  HRESULT GetChannel(LONG* pChannelId) override;
  HRESULT SetChannel(LONG ChannelId, VARIANT_BOOL* pSucceeded) override;
  HRESULT GetVideoSource(LONG* pVideoSourceId) override;
  HRESULT SetVideoSource(LONG VideoSourceId, VARIANT_BOOL* pSucceeded) override;
  // Null for an empty list.
  HRESULT GetChannelInformationList(ChannelInformations** pVal) override;
  HRESULT GetVideoSourceInformationList(VideoSourceInformations** pVal) override;
  // Null for a page number that is not BCD, before reading.
  HRESULT GetTeleTextPageAsString(LONG ChannelId, LONG Page, LONG SubPage, BSTR* pString) override;
  // Closes the family's connection for every object bound to it.
  HRESULT Cleanup() override;
  HRESULT GetTeleTextPage(LONG ChannelId, LONG Page, LONG SubPage, TeleTextPage** pVal) override;

  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

protected:
  const TDispatchTable<IScriptInterface>& DispatchTable() const override;

private:
  CWdrkVideo* hardware_ = nullptr;
  HardwareType type_ = HardwareType{};
  bool initialized_ = false;
};

HRESULT CreateScriptInterface(REFIID riid, void** object);

}  // namespace qv
