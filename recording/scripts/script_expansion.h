#pragma once
// The expansion of a recorder script: the command lines that belong to one call (record,
// delete or reminder) are picked and their placeholders filled from the broadcast, so that each
// becomes a program with the arguments it is started with.
//
// The template decides the arguments: a blank of the script separates them, a quoted stretch is
// taken literally (blanks included), and what a placeholder puts in (a title, a channel name)
// always stays inside the argument it stands in, whatever blanks or quotes it holds. So no
// title can add an option or a command.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "recording/scripts/script_titles.h"

namespace qv {

enum class TScriptCall { Record, Delete, Remind };

// What the placeholders are filled from.
struct TScriptSubject {
  std::int32_t ChannelId = 0;
  std::int32_t Kanum = 0;
  std::string ChannelName;
  std::string ChannelPosition;  // the recorder-side position text
  std::int32_t Genre = 0;
  std::string Title;
  TDateTime Start = 0;  // local
  TDateTime End = 0;
  std::int32_t DurationMinutes = 0;
};

// What the lines before a command line set.
struct TScriptState {
  std::int32_t StartOffset = 0;  // seconds
  std::int32_t EndOffset = 0;
  std::string ChannelCode;
};

struct TExpandedParameters {
  std::string Text;  // as the log shows it: quotes removed, placeholders filled
  std::vector<std::string> Arguments;
};

struct TScriptCommand {
  std::string Program;
  bool Wait = false;  // start and wait for the end, or start and go on
  TExpandedParameters Parameters;
  // The arguments written as one parameter text that splits back into exactly them.
  std::string CommandLine() const;
};

struct TScriptExpansion {
  std::vector<TScriptCommand> Commands;
  bool ShowParameters = false;  // the script asks for debug reporting
};

// How many characters of the parameter text a replacement keeps behind it.
std::size_t ReplacementTailLimit(TScriptDialect Dialect);

TExpandedParameters ExpandParameters(std::string_view Parameters, const TScriptSubject& Subject,
                                     const TScriptState& State, TScriptDialect Dialect);

// The script as text (UTF-8). Throws std::invalid_argument for a line of the channel section
// whose number does not convert.
TScriptExpansion ExpandScriptText(std::string_view Script, const TScriptSubject& Subject,
                                  TScriptCall Call, TScriptDialect Dialect);
// The script file, stored in the Windows code page; one that cannot be read gives no command.
TScriptExpansion ExpandScriptFile(const std::string& ScriptFile, const TScriptSubject& Subject,
                                  TScriptCall Call, TScriptDialect Dialect);

}  // namespace qv
