#pragma once
// The control of the fake device server, for tests: scripted results, the recordings it keeps,
// the shape of the list it hands out, and record requests it raises on its own. The fake is a
// server library; tests load the same library and call these exports.
#include <cstddef>
#include <cstdint>

#include "plugins/device/device_server.h"

extern "C" {
// Forgets everything: no recordings, no scripts, the normal list.
void FakeDeviceReset();
// The HRESULT and out result of one method ("Open", "Plan", "List", "Delete", "SetCallback",
// "FetchRecordRequest", "SwitchChannel") from now on.
void FakeDeviceScript(const char* method, qv::HRESULT hr, qv::LONG result);
// The list's array holds `elementBytes` bytes (negative: count × 440) and the variant that
// type, with indices from `lowerBound`; its count says `count` (negative: the recordings kept).
void FakeDeviceShapeList(qv::LONG count, qv::LONG elementBytes, qv::VARTYPE type, qv::LONG lowerBound);
int FakeDevicePlannedCount();
// Copies the recording at that index; false when there is none.
bool FakeDevicePlanned(int index, qv::DeviceItem* item);
// Keeps a record request and posts callback 1 to the window the plug-in named.
void FakeDeviceRequestRecording(const qv::DeviceItem* item);
// Every call so far, one line each.
void FakeDeviceCalls(char* buffer, std::size_t size);
}
