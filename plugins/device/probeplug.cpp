/*
 * Passes the program's requests to the device server over COM and turns the answers into the
 * program's records. Connect stores the server together with its entry in the global interface
 * table, and the other requests use them until Disconnect. ToDeviceItem converts on the way out
 * and FillFromDeviceItem on the way back, with the texts kept in buffers the object owns. A
 * pointer handed out is good only until a later call replaces its buffer or PlaceLastErrorCode
 * gets 0.
 */
#include "plugins/device/probeplug.h"

#include <cstring>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/com_ptr.h"
#include "platform/com/safearray.h"
#include "plugins/device/device_item.h"
#include "recording/recorders/recorder_errors.h"

namespace qv {
namespace {

constexpr std::int32_t DeviceNotRunning = 281010604;
constexpr std::int32_t PositionNotSupported = 281010605;

// make_unique fills the array with zeros, so a buffer is an empty text before anything is copied
// in.
std::unique_ptr<char[]> NewBuffer(std::size_t size) { return std::make_unique<char[]>(size); }

}  // namespace

std::int32_t TProbeplug::Connect(std::int32_t recorderId) {
  std::lock_guard guard(lock_);
  // A second Connect keeps the first connection and ignores its recorder id.
  if (server_ != nullptr) return 0;
  // Neither result matters: a second initialisation or a late security call is fine.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_NONE, RPC_C_IMP_LEVEL_IDENTIFY, nullptr,
                       EOAC_NONE, nullptr);
  IDeviceServer* server = nullptr;
  if (FAILED(CoCreateInstance(CLSID_DeviceServer, nullptr, CLSCTX_ALL, IDeviceServer::iid,
                              reinterpret_cast<void**>(&server))) ||
      server == nullptr) {
    if (server != nullptr) server->Release();
    CoUninitialize();
    return DeviceNotRunning;
  }
  // The table lends other threads a pointer fit for their own apartment; FetchRecordRequest
  // depends on it.
  IGlobalInterfaceTable* table = nullptr;
  DWORD cookie = 0;
  if (FAILED(CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IGlobalInterfaceTable, reinterpret_cast<void**>(&table))) ||
      table == nullptr || FAILED(table->RegisterInterfaceInGlobal(server, IDeviceServer::iid, &cookie))) {
    if (table != nullptr) table->Release();
    server->Release();
    CoUninitialize();
    return RecUnknownError;
  }
  // The members are set only when all three values are there. A non-null server_ therefore means
  // that table_ and cookie_ are valid too, which Disconnect relies on.
  server_ = server;
  table_ = table;
  cookie_ = cookie;
  LONG result = 0;
  server_->Open(recorderId, &result);
  return result;
}

std::int32_t TProbeplug::Disconnect() {
  std::lock_guard guard(lock_);
  if (server_ == nullptr) return 0;
  // The order matters: the entry is revoked while the table is still held, and both pointers are
  // released before COM is closed for this thread.
  table_->RevokeInterfaceFromGlobal(cookie_);
  table_->Release();
  table_ = nullptr;
  cookie_ = 0;
  server_->Release();
  server_ = nullptr;
  CoUninitialize();
  return 0;
}

bool TProbeplug::Connected() {
  std::lock_guard guard(lock_);
  return server_ != nullptr;
}

std::int32_t TProbeplug::Plan(DllSIFI* item) {
  if (item == nullptr) return RecUnknownError;
  std::lock_guard guard(lock_);
  // The order of the checks decides the code: -3 is no whole position and gives
  // PositionNotSupported, while 0 passes here and fails the next check as RecUnknownChannel, even
  // when the title is empty too.
  if (!IsWholePosition(item->ChannelPos)) return PositionNotSupported;
  if (!(item->ChannelPos > 0)) return RecUnknownChannel;
  if (item->Title == nullptr || item->Title[0] == 0) return RecMissingTitle;
  // Without the device nothing is planned: an empty id reported as success would lose the
  // recording without a word.
  if (server_ == nullptr) return DeviceNotRunning;
  // The id is left out on the way to the server, which writes its own into the same record.
  DeviceItem device = ToDeviceItem(*item, false);
  LONG result = 0;
  if (server_->Plan(&device, &result) != S_OK) return RecUnknownError;
  if (result != 0) return result;
  // This frees the id handed out by an earlier Plan or FetchRecordRequest. It happens only after
  // the device has accepted, so a refused plan leaves the old one alone.
  recordId_ = NewBuffer(DeviceRecordIdSize);
  CopyFixedText(recordId_.get(), DeviceRecordIdSize, device.recordId, sizeof device.recordId);
  item->ExtRecID3 = recordId_.get();
  return 0;
}

std::int32_t TProbeplug::Delete(const DllSIFI* item) {
  if (item == nullptr) return RecUnknownError;
  std::lock_guard guard(lock_);
  // Position 0 passes, unlike in Plan, and a position that is not whole has another code here.
  if (!IsWholePosition(item->ChannelPos)) return RecUnknownChannel;
  if (server_ == nullptr) return 0;
  // This time the record id goes along, as it tells the server which recording is meant.
  DeviceItem device = ToDeviceItem(*item, true);
  LONG result = 0;
  if (server_->Delete(&device, &result) != S_OK) return RecProgramFailed;
  return result;
}

std::int32_t TProbeplug::FetchRecordRequest(DllSIFI* item) {
  if (item == nullptr) return RecUnknownError;
  std::lock_guard guard(lock_);
  // The pointer of the calling thread: the request comes on the main thread.
  TComPtr<IDeviceServer> server;
  if (table_ == nullptr ||
      FAILED(table_->GetInterfaceFromGlobal(cookie_, IDeviceServer::iid, server.PutVoid())) ||
      !server) {
    return RecProgramFailed;
  }
  DeviceItem device{};
  LONG result = 0;
  if (server->FetchRecordRequest(&device, &result) != S_OK) return RecProgramFailed;
  if (result != 0) return result;
  // Title and id are replaced together, and only after success, so a failed fetch leaves the
  // caller's record and the older buffers as they were.
  recordId_ = NewBuffer(DeviceRecordIdSize);
  title_ = NewBuffer(DeviceTitleSize);
  FillFromDeviceItem(*item, device, title_.get(), recordId_.get());
  return 0;
}

// On an error the caller's count and list are not written. On success the list points into list_,
// so the next List that reaches the array ends it.
std::int32_t TProbeplug::List(std::uint32_t* count, DllSIFI** list) {
  if (list == nullptr || count == nullptr) return RecUnknownError;
  std::lock_guard guard(lock_);
  if (server_ == nullptr) {
    *count = 0;
    *list = nullptr;
    return 0;
  }
  LONG listed = 0;
  LONG result = 0;
  TVariant items;
  if (server_->List(&listed, &items, &result) != S_OK) return RecUnknownError;
  if (result != 0) return result;
  if (const std::int32_t built = BuildItemListFromSafeArray(listed, items); built != 0) return built;
  *count = static_cast<std::uint32_t>(list_.size());
  *list = list_.empty() ? nullptr : list_.data();
  return 0;
}

std::int32_t TProbeplug::BuildItemListFromSafeArray(LONG count, VARIANT& items) {
  // Cleared before any check, so a refused array leaves an empty list and not the previous one.
  list_.clear();
  listBuffers_.clear();
  // Whatever the server handed over is the plug-in's now and freed when `items` goes.
  if (items.vt != VT_ARRAY || items.parray == nullptr) return RecUnknownError;
  // The count serves only as a switch: below 1 the list is empty and the call a success.
  if (count < 1) return 0;
  // The array's own bounds say how many records it holds; the server's count is only its word.
  LONG lower = 0;
  LONG upper = -1;
  if (FAILED(SafeArrayGetLBound(items.parray, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(items.parray, 1, &upper)) || upper < lower) {
    return RecUnknownError;
  }
  // The subtraction is done in 64 bits because the span of two LONG bounds can exceed a LONG.
  // Bounds 5 and 1004 give 1000 bytes, and the division below drops a tail too short for a record.
  const auto bytes = static_cast<std::size_t>(static_cast<std::int64_t>(upper) - lower + 1);
  // Both vectors get their full size before any pointer is taken, since growing the buffers would
  // move the texts the records point at. They are also allocated before the array is locked, so
  // running out of memory here cannot leave it locked.
  std::vector<DllSIFI> records(bytes / sizeof(DeviceItem));
  std::vector<TListedBuffers> buffers(records.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    records[k] = {};
    records[k].Title = buffers[k].title.data();
    records[k].ExtRecID3 = buffers[k].id.data();
  }
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(items.parray, &data))) return RecUnknownError;
  for (std::size_t k = 0; k < records.size(); ++k) {
    DeviceItem device;
    // Copied out because a byte array need not be aligned for a DeviceItem.
    std::memcpy(&device, static_cast<const char*>(data) + k * sizeof(DeviceItem), sizeof device);
    FillFromDeviceItem(records[k], device, buffers[k].title.data(), buffers[k].id.data());
  }
  SafeArrayUnaccessData(items.parray);
  // Moving a vector hands over its storage, so the records' pointers into the buffers stay good.
  list_ = std::move(records);
  listBuffers_ = std::move(buffers);
  return 0;
}

std::int32_t TProbeplug::SetCallback(std::int32_t window, std::int32_t message) {
  std::lock_guard guard(lock_);
  if (server_ == nullptr) return 0;
  return server_->SetCallback(window, message) == S_OK ? 0 : RecProgramFailed;
}

std::int32_t TProbeplug::Switch(std::int32_t channelId, std::int32_t kanum, double channelPosition) {
  std::lock_guard guard(lock_);
  // Checked before the connection, so a bad position is an error even without a device.
  if (!IsWholePosition(channelPosition)) return PositionNotSupported;
  if (server_ == nullptr) return 0;
  LONG result = 0;
  if (server_->SwitchChannel(channelId, kanum, channelPosition, &result) != S_OK) return RecUnknownError;
  return result;
}

std::int32_t TProbeplug::PlaceLastErrorCode(std::int32_t code) {
  if (code == 0) {
    std::lock_guard guard(lock_);
    FreeBuffers();
  }
  return code;
}

// The caller must hold lock_. The mutex is not recursive, so taking it again here would hang
// PlaceLastErrorCode.
void TProbeplug::FreeBuffers() {
  list_.clear();
  listBuffers_.clear();
  title_.reset();
  recordId_.reset();
}

}  // namespace qv
