#pragma once
// Between the program's plug-in record and the device's record.
#include <cstddef>
#include <cstdint>

#include "platform/core/channel_position.h"
#include "plugins/device/device_server.h"
#include "recording/recorders/recorder_plugin_api.h"

namespace qv {

// Copies text (nothing for a null pointer; at most textSize bytes of it, as a fixed field may
// lack its zero byte) into a fixed field of `size` bytes: cut to size - 1, zero-filled.
void CopyFixedText(char* field, std::size_t size, const char* text, std::size_t textSize = SIZE_MAX);

// The device record of a program record: title, position, both time texts, quality and duration;
// the record id only when withRecordId.
DeviceItem ToDeviceItem(const DllSIFI& item, bool withRecordId);

// Fills a program record from a device record. Its title and id go into the two buffers
// (DeviceTitleSize and DeviceRecordIdSize bytes), which the record points at; the fields the
// device knows nothing of are cleared.
void FillFromDeviceItem(DllSIFI& item, const DeviceItem& device, char* titleBuffer, char* idBuffer);

}  // namespace qv
