/*
 * Picks the registry key that belongs to a device type and reads the recording folder from it,
 * with failures coming back as an empty optional.
 */
#include "tvcard/recorder/capture_path.h"

#include "platform/core/registry.h"

namespace qv {
namespace {

// The value's bytes with their terminating zero.
constexpr std::size_t MaxCaptureValueBytes = 260;

}  // namespace

std::optional<std::string> CapturePreferencesKey(std::int32_t deviceType) {
  const char* model = nullptr;
  switch (deviceType) {
    case 4:
    case 6: model = "VEXA Sat"; break;
    case 7:
    case 8: model = "VEXA Travik"; break;
    case 11: model = "VEXA WDM"; break;
    case 18: model = "VEXA Deluxe"; break;
    default: return std::nullopt;
  }
  return std::string("\\Software\\Wendrake Systems\\") + model + "\\TV Preferences";
}

std::optional<std::string> FindCapturePath(std::int32_t deviceType) {
  const std::optional<std::string> key = CapturePreferencesKey(deviceType);
  TRegistry reg;
  // The order matters: key is dereferenced only once it is known to hold a value, and the type is
  // asked for only after the key is open.
  if (!key || !reg.OpenKey(*key, false) || reg.GetDataType("Capture directory") != rdString) {
    return std::nullopt;
  }
  std::string folder = reg.ReadString("Capture directory");
  // The added 1 is the terminating zero, so 259 characters still pass and 260 do not.
  if (folder.size() + 1 > MaxCaptureValueBytes) return std::nullopt;
  return folder;
}

}  // namespace qv
