#pragma once
// Starting the commands of an expanded script on behalf of a recorder: a command that waits
// runs with RunProgramAndWait, one that goes on is started like the desktop opens a program;
// always with the argument vector the script's template gave.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recording/recorders/recorder.h"
#include "recording/scripts/script_expansion.h"

namespace qv {

// The program, a blank and the parameter text: how a command shows in logs and messages.
std::string CommandText(const TScriptCommand& Command);

// Runs the commands first to last (a command without a program is dropped); BeforeRun sees
// each with the result so far. The result of the last command run, 0 when none ran.
std::int32_t RunScriptCommands(
    TRecorder& Recorder, const std::vector<TScriptCommand>& Commands,
    const std::function<void(const TScriptCommand& Command, std::int32_t Result)>& BeforeRun);

// What a broadcast item gives the placeholders; the channel name is asked of the recorder's
// channel list, with Kanum passed along (the list may correct it).
TScriptSubject ScriptSubjectOf(const TRecorder& Recorder, const TSIFI& Item, std::int32_t& Kanum,
                               std::int32_t DurationMinutes);

}  // namespace qv
