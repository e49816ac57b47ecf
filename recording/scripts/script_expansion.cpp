// The lines of a recorder script: keywords, the channel section, offsets and command lines.
#include "recording/scripts/script_expansion.h"

#include <optional>
#include <stdexcept>

#include "foundation/base/str_to_int.h"
#include "foundation/base/string_utils.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"
#include "recording/scripts/script_lines.h"

namespace qv {
namespace {

// One row of the keyword table: the lower-case prefix that opens a command line, the call it
// belongs to and whether the runner waits for the program's end.
struct TCommandKeyword {
  std::string_view Text;
  TScriptCall Call;
  bool Wait;
};

// The longer keywords first: "dorecordwaitfor" also starts with "dorecord".
constexpr TCommandKeyword CommandKeywords[] = {
    {"dorecordwaitfor", TScriptCall::Record, true}, {"dorecord", TScriptCall::Record, false},
    {"dodeletewaitfor", TScriptCall::Delete, true}, {"dodelete", TScriptCall::Delete, false},
    {"remindcall", TScriptCall::Remind, false},
};

constexpr std::size_t ChannelCodeLength = 255;

// Lower must already be in lower case. The first row whose text is a prefix decides, so the
// table's order matters: with "dorecord" in front, a "dorecordwaitfor" line would lose its wait
// and keep "waitfor" as program text.
const TCommandKeyword* CommandKeywordOf(std::string_view Lower) {
  for (const TCommandKeyword& keyword : CommandKeywords) {
    if (Lower.starts_with(keyword.Text)) return &keyword;
  }
  return nullptr;
}

// "startoffset = -300": a value that does not convert leaves the offset as it was.
void ReadOffset(std::string_view Rest, std::int32_t& Offset) {
  std::string value(Trim(Rest));
  std::erase(value, '=');
  try {
    // The offset is assigned only after the conversion succeeded; when StrToInt throws, the value
    // of an earlier line stays in force.
    Offset = StrToInt(value);
  } catch (const std::invalid_argument&) {
  }
}

// "512 = ARD": the code of the broadcast's channel, by channel id or KANUM; later lines win.
void ReadChannelLine(std::string_view Line, const TScriptSubject& Subject, TScriptState& State) {
  const std::size_t equals = Line.find('=');
  // Blanks inside the number go too, so " 5 1 3 " counts as 513. A failed conversion is not caught
  // here, unlike in ReadOffset, and ends the whole expansion.
  const std::int32_t number = StrToInt(RemoveBlanks(Line.substr(0, equals)));
  if (number == Subject.ChannelId || number == Subject.Kanum) {
    State.ChannelCode = std::string(Trim(Utf8Left(Line.substr(equals + 1), ChannelCodeLength)));
  }
}

}  // namespace

// Walks the script once from top to bottom, with state carrying offsets and channel code from line
// to line. A command is expanded as soon as it is met, so a setting affects the commands below it
// and leaves those above unchanged.
TScriptExpansion ExpandScriptText(std::string_view Script, const TScriptSubject& Subject,
                                  TScriptCall Call, TScriptDialect Dialect) {
  TScriptExpansion expansion;
  TScriptState state;
  bool inChannels = false;
  std::size_t pos = 0;
  while (pos < Script.size()) {
    std::size_t end = Script.find('\n', pos);
    if (end == std::string_view::npos) end = Script.size();
    const std::string stripped = StripScriptComment(Script.substr(pos, end - pos));
    pos = end + 1;
    const std::string_view line = Trim(stripped);
    if (line.empty()) continue;
    // The lower-case copy serves to recognise keywords; values and parameters are cut from line,
    // which keeps its case. ASCII lowering preserves the length, so positions fit both.
    const std::string lower = LowerCaseAscii(line);
    if (lower == "show_parameters") {
      expansion.ShowParameters = true;
    } else if (lower == "startid") {
      inChannels = true;
    } else if (lower == "endid") {
      inChannels = false;
    } else if (inChannels && line.find('=') != std::string_view::npos) {
      // This branch stands before the offsets: within the section, a line with "=" is read as a
      // channel line even if it begins with "startoffset".
      ReadChannelLine(line, Subject, state);
    } else if (lower.starts_with("startoffset")) {
      ReadOffset(line.substr(11), state.StartOffset);
    } else if (lower.starts_with("endoffset")) {
      ReadOffset(line.substr(9), state.EndOffset);
    } else if (const TCommandKeyword* keyword = CommandKeywordOf(lower); keyword && keyword->Call == Call) {
      std::string rest(Trim(line.substr(keyword->Text.size())));
      TScriptCommand command;
      command.Wait = keyword->Wait;
      // The program is cut off before placeholders are filled, so its path stays as the script
      // wrote it.
      SplitProgramAndParameters(rest, command.Program);
      command.Parameters = ExpandParameters(rest, Subject, state, Dialect);
      expansion.Commands.push_back(std::move(command));
    }
  }
  return expansion;
}

TScriptExpansion ExpandScriptFile(const std::string& ScriptFile, const TScriptSubject& Subject,
                                  TScriptCall Call, TScriptDialect Dialect) {
  const std::optional<std::string> bytes = TryReadWholeFileText(ScriptFile);
  if (!bytes) return {};
  return ExpandScriptText(Win1252ToUtf8(*bytes), Subject, Call, Dialect);
}

}  // namespace qv
