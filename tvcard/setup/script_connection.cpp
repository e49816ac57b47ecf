/*
 * Opens the TV-card software's script interface for one device type and copies its channel list.
 * The steps run in a fixed order, and each has its own error code, so the caller learns how far
 * the connection got. What was acquired before a failure stays in the connection, and
 * ReleaseConnection takes apart a partial connection as well as a complete one.
 */
#include "tvcard/setup/script_connection.h"

#include "platform/com/activation.h"
#include "platform/core/text.h"
#include "tvcard/setup/device_models.h"

namespace qv {
namespace {

// Names are shown and compared in the Windows code page, as the TV-card software keeps them:
// a character the code page lacks becomes "?".
std::string InCodePage(BSTR text) { return Win1252ToUtf8(Utf8ToWin1252(TBStr::Attach(text).Utf8())); }

// A list that cannot tell its count is treated as an empty one, which the caller reports as
// NoChannelList.
LONG CountOf(ChannelInformations& list) {
  LONG count = 0;
  return SUCCEEDED(list.get_Count(&count)) ? count : 0;
}

bool ReadChannels(ChannelInformations& list, LONG count, std::vector<TCardChannel>& channels) {
  for (LONG index = 0; index < count; ++index) {
    TComPtr<ChannelInformation> item;
    BSTR name = nullptr;
    LONG id = 0;
    // One unreadable channel fails the whole read, so a shortened list never passes for the full
    // one.
    if (FAILED(list.get_Item(index, item.Put())) || !item || FAILED(item->get_Name(&name)) ||
        FAILED(item->get_Id(&id)))
      return false;
    channels.push_back({InCodePage(name), id});
  }
  return true;
}

}  // namespace

TConnectError ConnectScriptInterface(std::int32_t deviceType, TScriptConnection& connection) {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(ScriptInterfaceIndependentProgId, &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IScriptInterface::iid,
                              connection.Interface.PutVoid())) ||
      !connection.Interface)
    return TConnectError::NotInstalled;
  // The device type is checked only after creation, so missing software is reported as
  // NotInstalled even for an unsupported device.
  const auto hardware = DeviceToHardwareType(deviceType);
  if (!hardware) return TConnectError::NotSupported;
  VARIANT_BOOL opened = VARIANT_FALSE;
  if (FAILED(connection.Interface->Initialize(*hardware, &opened)) || opened == VARIANT_FALSE)
    return TConnectError::NotReachable;
  if (FAILED(connection.Interface->GetChannelInformationList(connection.List.Put())) ||
      !connection.List)
    return TConnectError::NoChannelList;
  const LONG count = CountOf(*connection.List.Get());
  if (count <= 0) return TConnectError::NoChannelList;
  // The list and its channels stay usable once the card is let go.
  connection.Interface->Cleanup();
  // Read into a local vector first: connection.Channels changes only when every channel was read.
  std::vector<TCardChannel> channels;
  if (!ReadChannels(*connection.List.Get(), count, channels)) return TConnectError::NoChannelList;
  connection.Channels = std::move(channels);
  return TConnectError::None;
}

void ReleaseConnection(TScriptConnection& connection) {
  connection.List.Reset();
  connection.Channels.clear();
  // Cleanup needs the live interface, so it must come before Reset.
  if (connection.Interface) connection.Interface->Cleanup();
  connection.Interface.Reset();
}

}  // namespace qv
