#pragma once
// The driver's message bus: every message posted reaches every callback set in this process,
// the poster's own included, and those of the user's other processes (session_link.h), on the
// driver's own thread and in the order posted.
#include <cstdint>

#include "tvcard/hardware/driver_interfaces.h"

namespace qv {

// A null callback withdraws the owner's; once this returns, it is not called any more.
void SetBusCallback(const void* owner, THardwareMessageCallback callback);
void PostToBus(const HardwareMessage& message);

// The card of a family is owned by one driver object of the session at a time: false when
// another of this or another process holds it.
bool ClaimCard(const void* owner, std::int32_t hardwareCode);
// Lets go of every card the object holds.
void ReleaseCards(const void* owner);

}  // namespace qv
