#pragma once
// The fake video server: every object made of its class is a client's view of the one running
// server, whose recordings, clients and scripts live as long as the library is loaded.
//
// Adding keeps the recording unless one of the same channel starts at the same minute
// (a collision) or the title is empty; deleting finds it by channel and start minute. Both
// raise the notification (the calling client, mode 3 or 4, the recording's number) to every
// connected client, as the server does for changes any client causes.
#include "platform/com/unknown.h"

namespace qv {

HRESULT CreateDaViDeoServer(REFIID riid, void** object);

}  // namespace qv
