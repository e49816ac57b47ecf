#pragma once
// The registry values the set-up program writes when it saves: where the console recorder and
// the set-up program live, and the recorder the main program activates at its next start.
#include <cstdint>
#include <string>

namespace qv {

// HKEY_CURRENT_USER: the main program's key.
inline constexpr char ProgramKeyPath[] = "\\Software\\Ostrel-Systems\\Quorvane";
// HKEY_LOCAL_MACHINE: the TV-card software's record of this interface.
inline constexpr char InterfaceKeyPath[] = "\\Software\\Wendrake Systems\\Interface For Quorvane";
// The file name of the console recorder beside the set-up program.
inline constexpr char ConsoleRecorderFileName[] = "Tapewell";
// The recorder ID of the TV-card recorder.
inline constexpr std::int32_t TvCardRecorderType = 3;

// Each writer returns false when its key or value cannot be written.
// The program key is created when missing.
bool WriteRecorderWendrakeCallFile(const std::string& path);
bool WriteRecorderType(std::int32_t value);
bool WriteRecorderWendrake(std::int32_t value);
// The program key must exist already.
bool WriteRecorderWendrakeConfig(const std::string& path);
// Creates the interface key with "Setup" and "Recorder" (the set-up program's file and the
// console recorder beside it) when it is missing, then writes "IsInitialized".
bool WriteInterfaceKey(const std::string& setupProgramFile, std::int32_t isInitialized);

// The steps of a save, in their order; Done when all were written.
enum class TInterfaceStep { CallFile, Config, RecorderType, RecorderWendrake, InterfaceKey, Done };

// Writes every value in order for the set-up program at `setupProgramFile`, stopping at the
// first step that fails (what was written before it stays); returns that step, or Done.
TInterfaceStep WriteInterfaceSettings(const std::string& setupProgramFile);

}  // namespace qv
