#pragma once
// What carries a message of the bus to the hardware object: one event per message code, which
// calls that code's handler, with the message's value where the handler takes one, unless this
// process posted the message itself.
#include <cstdint>
#include <type_traits>

#include "tvcard/hardware/wdrk_video.h"

namespace qv {

class MessageDispatcher;

class CWdrkEvent {
public:
  virtual ~CWdrkEvent() = default;
  void Dispatch(CWdrkVideo& video, std::int32_t processId, std::int32_t value) const;

protected:
  virtual void Handle(CWdrkVideo& video, std::int32_t value) const = 0;
};

template <auto Handler>
class TWdrkHandlerEvent final : public CWdrkEvent {
protected:
  void Handle(CWdrkVideo& video, std::int32_t value) const override {
    if constexpr (std::is_invocable_v<decltype(Handler), CWdrkVideo&, std::int32_t>) {
      (video.*Handler)(value);
    } else {
      (video.*Handler)();
    }
  }
};

using CTvChannelRequest = TWdrkHandlerEvent<&CWdrkVideo::OnTvChannelRequest>;
using CVideoSourceRequest = TWdrkHandlerEvent<&CWdrkVideo::OnVideoSourceRequest>;
using CTvChannelChanged = TWdrkHandlerEvent<&CWdrkVideo::OnTvChannelChanged>;
using CVideoSourceChanged = TWdrkHandlerEvent<&CWdrkVideo::OnVideoSourceChanged>;
using CTvChannelListChanged = TWdrkHandlerEvent<&CWdrkVideo::OnTvChannelListChanged>;
using CHardwareDetachRequest = TWdrkHandlerEvent<&CWdrkVideo::OnHardwareDetachRequest>;
using CHardwareOwnerClosing = TWdrkHandlerEvent<&CWdrkVideo::OnHardwareOwnerClosing>;
using CHardwareOwnerAttached = TWdrkHandlerEvent<&CWdrkVideo::OnHardwareOwnerAttached>;
using CHardwareOwnerDetached = TWdrkHandlerEvent<&CWdrkVideo::OnHardwareOwnerDetached>;

// Every code the hardware object hears, each with a new event of its class.
void RegisterWdrkEvents(MessageDispatcher& dispatcher);

}  // namespace qv
