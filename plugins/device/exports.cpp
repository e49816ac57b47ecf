// The plug-in interface's exports of Probeplug, bound by name by the program's plug-in recorder.
#include <string>

#include "platform/core/registry.h"
#include "plugins/device/probeplug.h"

// C linkage keeps each name unmangled, so a lookup by plain name finds it; default visibility
// exports it even when the library is built with hidden symbols.
#define PROBEPLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Built on the first call and then shared by the exports that reach the device, so a connection
// made by one call is there for the next. The language makes this first construction thread-safe.
qv::TProbeplug& Plugin() {
  static qv::TProbeplug plugin;
  return plugin;
}

constexpr const char* Name = "Mirvo Recording Device";
constexpr const char* Version = "1.0";

// The vendor's address is a setting of the user's registry, read once, with the device maker's
// page by default.
const char* VendorUrl() {
  // The string lives in a static and is not changed afterwards, so the pointer handed out stays
  // good while the library is loaded. A registry change after the first call is not seen.
  static const std::string url = [] {
    qv::TRegistry registry;
    std::string set;
    if (registry.OpenKeyReadOnly("\\Software\\Mirvo\\Probeplug")) set = registry.ReadString("VendorURL");
    // A key that cannot be opened leaves the text empty, just as an empty value does, and both end
    // in the default.
    return set.empty() ? std::string("https://www.mirvo.example/") : set;
  }();
  return url.c_str();
}

struct TQualityLevel {
  std::int32_t id;
  const char* text;
};
constexpr TQualityLevel QualityLevels[] = {{0, "Good"}, {1, "Better"}, {2, "Best"}};

}  // namespace

PROBEPLUG_EXPORT int32_t RecordExternalItem(DllSIFI* item) { return Plugin().Plan(item); }
PROBEPLUG_EXPORT int32_t DeleteExternalItem(DllSIFI* item) { return Plugin().Delete(item); }
PROBEPLUG_EXPORT int32_t SendRecordItem(DllSIFI* item) { return Plugin().FetchRecordRequest(item); }
PROBEPLUG_EXPORT int32_t SendDeleteItem(DllSIFI*) { return 0; }
PROBEPLUG_EXPORT int32_t EnumerateItemList2(uint32_t* count, DllSIFI** list) { return Plugin().List(count, list); }
PROBEPLUG_EXPORT int32_t HandleRemindEvent(DllSIFI*) { return 0; }
PROBEPLUG_EXPORT int32_t RecorderInterfaceInitiating(int32_t recorderID) { return Plugin().Connect(recorderID); }
PROBEPLUG_EXPORT int32_t RecorderInterfaceShutingDown() { return Plugin().Disconnect(); }
// The device has no set-up of its own here.
PROBEPLUG_EXPORT int32_t CallSetup() { return 0; }
PROBEPLUG_EXPORT QvBool8 CanCallSetup() { return 1; }
PROBEPLUG_EXPORT void CreateRecorderWindow() {}
PROBEPLUG_EXPORT void DestroyRecorderWindow() {}

PROBEPLUG_EXPORT void GetInterfaceDetails(const char*, int32_t, const char** name, const char** version,
                                          const char** description, const char** vendorURL, QvBool8* supportsSync,
                                          QvBool8* supportsSelectable, QvBool8* supportsSyncOther,
                                          QvBool8* staysAlwaysPresent) {
  // The four texts are all or nothing, while each flag below may be null on its own.
  if (name == nullptr || version == nullptr || description == nullptr || vendorURL == nullptr) return;
  *name = Name;
  *version = Version;
  *description = Name;
  *vendorURL = VendorUrl();
  for (QvBool8* flag : {supportsSync, supportsSelectable, supportsSyncOther, staysAlwaysPresent}) {
    if (flag != nullptr) *flag = 1;
  }
}

PROBEPLUG_EXPORT int32_t GetCallbackInit2(uint32_t window, uint32_t message) {
  return Plugin().SetCallback(static_cast<int32_t>(window), static_cast<int32_t>(message));
}
PROBEPLUG_EXPORT int32_t PlaceLastErrorCode(int32_t code) { return Plugin().PlaceLastErrorCode(code); }
PROBEPLUG_EXPORT void GetChannelInformation(int32_t, int32_t, const char*, const char*) {}
PROBEPLUG_EXPORT void GetChannelInformationEx(int32_t, int32_t, const char*, const char*, double) {}

// The index is a place in the table, not an id. Index 2 gives "Best" with id 2; index 3 or -1
// gives an empty text with id -1 and is not the default.
PROBEPLUG_EXPORT void GetQualityLevels(int32_t index, int32_t* qualityID, const char** text, QvBool8* isDefault) {
  // Without a place for the text the other two stay unwritten as well.
  if (text == nullptr) return;
  const bool known = index >= 0 && index < static_cast<int32_t>(std::size(QualityLevels));
  *text = known ? QualityLevels[index].text : "";
  if (qualityID != nullptr) *qualityID = known ? QualityLevels[index].id : -1;
  if (isDefault != nullptr) *isDefault = index == 0 ? 1 : 0;
}

PROBEPLUG_EXPORT int32_t GetRecorderConnectStatus(QvBool8* connected) {
  // Asked once, so the flag and the return value agree even if another thread disconnects in
  // between.
  const bool is = Plugin().Connected();
  if (connected != nullptr) *connected = is ? 1 : 0;
  return is ? 1 : 0;
}

PROBEPLUG_EXPORT int32_t SwitchChannel(int32_t channelID, int32_t kanum, double channelPos) {
  return Plugin().Switch(channelID, kanum, channelPos);
}
