#pragma once
// The set-up program's hold on the TV-card software: the script interface created by its
// ProgID, opened for one device type, and the channel list it returned.
#include <cstdint>
#include <vector>

#include "platform/com/com_ptr.h"
#include "tvcard/scriptif/script_interfaces.h"
#include "tvcard/setup/channel_mapping.h"

namespace qv {


enum class TConnectError { None, NotInstalled, NotSupported, NotReachable, NoChannelList };

struct TScriptConnection {
  TComPtr<IScriptInterface> Interface;  // kept when created, also after a later step failed
  TComPtr<ChannelInformations> List;
  std::vector<TCardChannel> Channels;   // names and ids of List, in its order
};

// Runs on a thread in the multithreaded apartment. A call of the script interface that answers
// an error counts as the step failing.
TConnectError ConnectScriptInterface(std::int32_t deviceType, TScriptConnection& connection);

// Closes the interface's connection to the card, when there is one, and lets both objects go.
void ReleaseConnection(TScriptConnection& connection);

}  // namespace qv
