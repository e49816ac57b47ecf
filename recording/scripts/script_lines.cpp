/*
 * Cuts a script line into its parts: the comment is dropped first, then the program is separated
 * from its parameters. Both steps scan from left to right and jump over quoted stretches with the
 * same helper, so a "//" or a blank inside quotes has no effect. Finding the program consults the
 * file system, as an unquoted path may itself contain blanks.
 */
#include "recording/scripts/script_lines.h"

#include <algorithm>
#include <filesystem>

#include "foundation/base/string_utils.h"
#include "platform/core/paths.h"

namespace qv {
namespace {

bool IsQuote(char c) { return c == '\'' || c == '"'; }

std::string WithoutQuotes(std::string_view Text) {
  std::string result;
  for (const char c : Text) {
    if (!IsQuote(c)) result += c;
  }
  return std::string(Trim(result));
}

}  // namespace

std::size_t QuotedStretchEnd(std::string_view Text, std::size_t Pos) {
  const std::size_t close = Text.find(Text[Pos], Pos + 1);
  return close == std::string_view::npos ? Text.size() : close;
}

std::string StripScriptComment(std::string_view Line) {
  if (Line.starts_with("//")) return {};
  for (std::size_t i = 0; i < Line.size(); ++i) {
    if (IsQuote(Line[i])) {
      // Moves to the closing quote, and the loop's step then passes it; an unclosed quote ends the
      // scan with the line uncut.
      i = QuotedStretchEnd(Line, i);
    } else if (Line.substr(i, 2) == "//") {
      return std::string(Line.substr(0, i));
    }
  }
  return std::string(Line);
}

bool ProgramFileExists(const std::string& Program) {
  std::error_code error;
  return !Program.empty() && std::filesystem::is_regular_file(NativeFileName(Program), error);
}

void SplitProgramAndParameters(std::string& Line, std::string& Program) {
  std::size_t chosen = std::string::npos;
  for (std::size_t i = 0; i <= Line.size() && chosen == std::string::npos; ++i) {
    if (i < Line.size() && IsQuote(Line[i])) {
      // A closed stretch is skipped whole. An unclosed one sets i to the line's end, where the
      // whole line is still tried as a program.
      i = QuotedStretchEnd(Line, i);
      if (i < Line.size()) continue;
    }
    if (i < Line.size() && Line[i] != ' ') continue;
    if (ProgramFileExists(WithoutQuotes(Line.substr(0, i)))) chosen = i;
    if (i == Line.size()) break;
  }
  if (chosen == std::string::npos) {
    // The first part, up to the first blank outside quotes.
    chosen = 0;
    while (chosen < Line.size() && Line[chosen] != ' ') {
      chosen = IsQuote(Line[chosen]) ? QuotedStretchEnd(Line, chosen) + 1 : chosen + 1;
    }
    // An unclosed quote leaves chosen one past the end, which substr would answer with an
    // exception.
    chosen = std::min(chosen, Line.size());
  }
  Program = WithoutQuotes(std::string_view(Line).substr(0, chosen));
  Line = std::string(Trim(std::string_view(Line).substr(chosen)));
}

}  // namespace qv
