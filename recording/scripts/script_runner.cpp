/*
 * Turns a broadcast item into the data the placeholders need and carries out the commands that
 * come from the expansion. Commands run strictly in list order, and the result of each is handed
 * to the callback before the next one. The readable command text is kept apart from the command
 * line that is really passed on.
 */
#include "recording/scripts/script_runner.h"

#include "platform/core/paths.h"

namespace qv {
namespace {

constexpr std::uint16_t ShowNormal = 1;

}  // namespace

std::string CommandText(const TScriptCommand& Command) {
  return Command.Program + " " + Command.Parameters.Text;
}

std::int32_t RunScriptCommands(
    TRecorder& Recorder, const std::vector<TScriptCommand>& Commands,
    const std::function<void(const TScriptCommand& Command, std::int32_t Result)>& BeforeRun) {
  std::int32_t result = 0;
  for (const TScriptCommand& command : Commands) {
    // Skipped before the callback, so a command without a program is neither announced nor changes
    // the result.
    if (command.Program.empty()) continue;
    BeforeRun(command, result);
    if (command.Wait) {
      result = static_cast<std::int32_t>(
          Recorder.RunProgramAndWait(command.Program, true, command.CommandLine(), ShowNormal));
    } else {
      result = Recorder.StartProgramByShell(NativeFileName(command.Program), command.CommandLine());
    }
  }
  return result;
}

TScriptSubject ScriptSubjectOf(const TRecorder& Recorder, const TSIFI& Item, std::int32_t& Kanum,
                               std::int32_t DurationMinutes) {
  TScriptSubject subject;
  std::string secondName;
  // The positions are not asked for.
  double position = -2.0;
  if (Recorder.OnGetChannelInfo) {
    Recorder.OnGetChannelInfo(Item.ChID, Kanum, subject.ChannelName, secondName, position);
  }
  // Covers both a recorder without a channel callback and a callback that leaves the name empty.
  if (subject.ChannelName.empty()) subject.ChannelName = "unknown";
  subject.ChannelId = Item.ChID;
  // Taken after the callback, so a corrected number reaches the placeholders as well as the
  // caller.
  subject.Kanum = Kanum;
  subject.ChannelPosition = Item.ChannelPos2;
  subject.Genre = Item.Genre;
  subject.Title = Item.Title;
  subject.Start = Item.TimeStart;
  subject.End = Item.TimeEnd;
  subject.DurationMinutes = DurationMinutes;
  return subject;
}

}  // namespace qv
