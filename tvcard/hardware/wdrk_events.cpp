/*
 * Connects the bus to CWdrkVideo's handlers by filling the dispatcher's table and dropping
 * messages this process sent.
 */
#include "tvcard/hardware/wdrk_events.h"

#include <unistd.h>

#include <memory>

#include "tvcard/hardware/message_dispatcher.h"

namespace qv {

// The id is the one CWdrkVideo::Post sends. As own messages end here, SetChannelDirect has to
// store the new channel itself.
void CWdrkEvent::Dispatch(CWdrkVideo& video, std::int32_t processId, std::int32_t value) const {
  if (processId != static_cast<std::int32_t>(::getpid())) Handle(video, value);
}

// Start calls this before it switches dispatching on; a further handler needs its own entry here.
void RegisterWdrkEvents(MessageDispatcher& dispatcher) {
  dispatcher.Register(MsgVideoSourceRequest, std::make_unique<CVideoSourceRequest>());
  dispatcher.Register(MsgTvChannelRequest, std::make_unique<CTvChannelRequest>());
  dispatcher.Register(MsgVideoSourceChanged, std::make_unique<CVideoSourceChanged>());
  dispatcher.Register(MsgTvChannelChanged, std::make_unique<CTvChannelChanged>());
  dispatcher.Register(MsgTvChannelListChanged, std::make_unique<CTvChannelListChanged>());
  dispatcher.Register(MsgHardwareDetachRequest, std::make_unique<CHardwareDetachRequest>());
  dispatcher.Register(MsgHardwareOwnerClosing, std::make_unique<CHardwareOwnerClosing>());
  dispatcher.Register(MsgHardwareOwnerAttached, std::make_unique<CHardwareOwnerAttached>());
  dispatcher.Register(MsgHardwareOwnerDetached, std::make_unique<CHardwareOwnerDetached>());
}

}  // namespace qv
