/*
 * Converts recordings both ways between DllSIFI, whose title and record id are pointers, and
 * DeviceItem, whose texts are fixed arrays; CopyFixedText keeps each text within its field.
 */
#include "plugins/device/device_item.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qv {

void CopyFixedText(char* field, std::size_t size, const char* text, std::size_t textSize) {
  // Clearing the whole field supplies the closing zero and leaves no old bytes behind. The size
  // must be at least 1; an 18-byte field takes up to 17 characters.
  std::memset(field, 0, size);
  if (text != nullptr) std::memcpy(field, text, std::min(strnlen(text, textSize), size - 1));
}

DeviceItem ToDeviceItem(const DllSIFI& item, bool withRecordId) {
  DeviceItem device{};
  // The title is passed without a bound, so it must be null or zero-terminated.
  CopyFixedText(device.title, sizeof device.title, item.Title);
  device.channelPosition = item.ChannelPos;
  CopyFixedText(device.utcStart, sizeof device.utcStart, item.UTCTimeStart, sizeof item.UTCTimeStart);
  CopyFixedText(device.utcEnd, sizeof device.utcEnd, item.UTCTimeEnd, sizeof item.UTCTimeEnd);
  device.qualityLevel = item.QualityLevel1;
  device.duration = item.Duration;
  if (withRecordId) CopyFixedText(device.recordId, sizeof device.recordId, item.ExtRecID3);
  return device;
}

void FillFromDeviceItem(DllSIFI& item, const DeviceItem& device, char* titleBuffer, char* idBuffer) {
  item.ChannelPos = device.channelPosition;
  item.Duration = device.duration;
  item.QualityLevel1 = device.qualityLevel;
  CopyFixedText(item.UTCTimeStart, sizeof item.UTCTimeStart, device.utcStart, sizeof device.utcStart);
  CopyFixedText(item.UTCTimeEnd, sizeof item.UTCTimeEnd, device.utcEnd, sizeof device.utcEnd);
  CopyFixedText(titleBuffer, DeviceTitleSize, device.title, sizeof device.title);
  CopyFixedText(idBuffer, DeviceRecordIdSize, device.recordId, sizeof device.recordId);
  // The record points into the caller's buffers, which must outlive its use.
  item.Title = titleBuffer;
  item.ExtRecID3 = idBuffer;
  item.OrigTitle = nullptr;
  item.ChID = 0;
  item.Kanum = 0;
  item.ChannelPos2 = nullptr;
  item.ShortDesc = nullptr;
  item.LongDesc = nullptr;
  item.SV = nullptr;
  item.Reserved1 = 0;
  item.Text1 = nullptr;
}

}  // namespace qv
