/*
 * Hands the reminder settings to the external dialog and takes them back. The values travel in
 * local copies of the types the export expects, and Settings is written only after the export has
 * returned.
 */
#include "recording/outlook/calpane_setup.h"

#include <vector>

#include "platform/core/library.h"
#include "platform/core/paths.h"

namespace qv {
namespace {

using TShowSetupWindow = void(std::uint8_t* Remind, std::uint8_t* PlaySound, std::uint8_t* ShowDialog,
                              std::int32_t* MinutesBefore, std::int32_t* BusyStatus, char** SoundFile,
                              std::int32_t* DialogResult);

}  // namespace

std::optional<std::int32_t> ShowCalpaneSetup(const std::string& LibraryPath, TReminderSettings& Settings) {
  const auto library = TLibrary::Load(NativeFileName(LibraryPath));
  if (!library) return std::nullopt;
  auto* show = library->Bind<TShowSetupWindow>("ShowSetupWindow");
  if (show == nullptr) return std::nullopt;
  std::uint8_t remind = Settings.Remind, playSound = Settings.PlaySound, showDialog = Settings.ShowDialog;
  std::int32_t minutes = Settings.MinutesBefore, busy = Settings.BusyStatus, result = 0;
  // The export takes a pointer to writable text, so the file name is copied into a buffer of its
  // own with a closing zero.
  std::vector<char> passed(Settings.SoundFile.begin(), Settings.SoundFile.end());
  passed.push_back('\0');
  char* soundFile = passed.data();
  show(&remind, &playSound, &showDialog, &minutes, &busy, &soundFile, &result);
  // The text handed back is the library's: copied before the library goes.
  Settings.SoundFile = soundFile != nullptr ? std::string(soundFile) : std::string();
  // Written back whatever the dialog result is, so the caller has to look at the result to learn
  // whether the user confirmed.
  Settings.Remind = remind != 0;
  Settings.PlaySound = playSound != 0;
  Settings.ShowDialog = showDialog != 0;
  Settings.MinutesBefore = minutes;
  Settings.BusyStatus = busy;
  return result;
}

}  // namespace qv
