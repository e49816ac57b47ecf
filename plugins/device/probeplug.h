#pragma once
// What the plug-in's exports do, with its one connection to the device server and the buffers
// it hands out. A lock of its own keeps calls from overlapping, whichever thread they come
// from: the buffers and the server are shared by every export.
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugins/device/device_server.h"
#include "recording/recorders/recorder_plugin_api.h"

namespace qv {

class IGlobalInterfaceTable;

class TProbeplug {
public:
  std::int32_t Connect(std::int32_t recorderId);
  std::int32_t Disconnect();
  bool Connected();

  std::int32_t Plan(DllSIFI* item);
  std::int32_t Delete(const DllSIFI* item);
  std::int32_t FetchRecordRequest(DllSIFI* item);
  std::int32_t List(std::uint32_t* count, DllSIFI** list);
  std::int32_t SetCallback(std::int32_t window, std::int32_t message);
  std::int32_t Switch(std::int32_t channelId, std::int32_t kanum, double channelPosition);
  // Code 0: the caller has copied what it got, so every buffer handed out is freed.
  std::int32_t PlaceLastErrorCode(std::int32_t code);

private:
  struct TListedBuffers {
    std::array<char, DeviceTitleSize> title{};
    std::array<char, DeviceRecordIdSize> id{};
  };

  std::int32_t BuildItemListFromSafeArray(LONG count, VARIANT& items);
  void FreeBuffers();

  std::mutex lock_;
  IDeviceServer* server_ = nullptr;
  IGlobalInterfaceTable* table_ = nullptr;
  DWORD cookie_ = 0;
  std::unique_ptr<char[]> recordId_;
  std::unique_ptr<char[]> title_;
  std::vector<DllSIFI> list_;
  std::vector<TListedBuffers> listBuffers_;
};

}  // namespace qv
