#pragma once
// What a program on the fake driver's bus starts from: a driver object's hardware interface.
#include "peers/fakewdrk/fake_wdrk_script.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"

namespace qv {

// Null when the driver is not registered for this user or the thread has no apartment.
inline TComPtr<IDriverHardware> NewFakeDriverHardware() {
  TComPtr<IDriverHardware> hardware;
  if (FAILED(CoCreateInstance(CLSID_FakeWdrkDriver, nullptr, CLSCTX_INPROC_SERVER,
                              IDriverHardware::iid, hardware.PutVoid())))
    hardware.Reset();
  return hardware;
}

}  // namespace qv
