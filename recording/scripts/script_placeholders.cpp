// The placeholders of a command line's parameter text.
#include <cstdio>
#include <optional>

#include "foundation/time/date_time_utils.h"
#include "platform/core/process.h"
#include "platform/core/text.h"
#include "recording/scripts/script_expansion.h"
#include "recording/scripts/script_lines.h"

namespace qv {
namespace {

constexpr double SecondsPerDay = 86400.0;

// What one placeholder turns into and how much of the template it uses up. Length counts template
// characters, not those of Value: "hh" has 2, while a single "#" has 1 however long the title is.
struct TReplacement {
  std::string Value;
  std::size_t Length = 1;  // characters of the parameter text it replaces
  bool Field = false;      // a fixed-width field: overwrites in place, drops nothing
};

struct TMoment {
  TDateParts Date;
  TTimeParts Time;
};

TMoment MomentOf(TDateTime Value) { return {DecodeDate(Value), DecodeTime(Value)}; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Pads with zeros on the left up to Width and never shortens: 512 in width 7 gives "0000512", 9 in
// width 2 gives "09".
std::string Digits(int Value, int Width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", Width, Value);
  return text;
}

// The title in a field of Width characters, padded with Pad.
std::string Field(const std::string& Title, std::size_t Width, char Pad) {
  // Cutting to Width first keeps the subtraction in the next line from going below zero. Both
  // count characters, not bytes, so an umlaut takes one place.
  std::string value = Utf8Left(Title, Width);
  value.append(Width - Utf8Length(value), Pad);
  return value;
}

// Recognises the placeholder at one position of the template. Titles and shifted times are worked
// out once in the constructor and then only read. Subject and State are held by reference and must
// outlive the object.
class TPlaceholders {
public:
  // A TDateTime counts days, so offsets in seconds are divided by 86400. With -300 a start at
  // 20:15 becomes 20:10, and a shift across midnight changes the date fields as well.
  TPlaceholders(const TScriptSubject& Subject, const TScriptState& State, TScriptDialect Dialect)
      : subject_(Subject),
        state_(State),
        dialect_(Dialect),
        titles_(MakeScriptTitles(Subject.Title, Dialect)),
        start_(MomentOf(Subject.Start + State.StartOffset / SecondsPerDay)),
        end_(MomentOf(Subject.End + State.EndOffset / SecondsPerDay)) {}

  // The placeholder at the front of Rest, if one stands there.
  std::optional<TReplacement> At(std::string_view Rest) const {
    // Rest must hold at least one character. Letters match in either case, so "H" and "h" are the
    // same placeholder.
    const char c = Lower(Rest[0]);
    // True when at least count equal letters stand in front; a longer run is not refused. "hhh" is
    // therefore read as "hh" followed by "h".
    const auto repeated = [&](std::size_t count) {
      if (Rest.size() < count) return false;
      for (std::size_t i = 1; i < count; ++i) {
        if (Lower(Rest[i]) != c) return false;
      }
      return true;
    };
    const auto oneOrTwo = [&](int value) {
      return repeated(2) ? TReplacement{Digits(value, 2), 2} : TReplacement{std::to_string(value)};
    };
    // Four letters are tried before two, otherwise "yyyy" would come out as two short years. A
    // single letter is no placeholder and stays as text; 2024 gives "24" for "yy".
    const auto year = [&](int value) -> std::optional<TReplacement> {
      if (repeated(4)) return TReplacement{Digits(value, 4), 4};
      if (repeated(2)) return TReplacement{Digits(value % 100, 2), 2};
      return std::nullopt;
    };
    switch (c) {
      case '#': return Title(Rest, titles_.A, ' ');
      case '*': return Title(Rest, titles_.B, ' ');
      case '%': return Title(Rest, titles_.C, '_');
      case 'i': return TReplacement{state_.ChannelCode};
      case 'v':
        if (dialect_ != TScriptDialect::Script) return std::nullopt;
        return TReplacement{subject_.ChannelPosition.empty() ? "???" : subject_.ChannelPosition};
      case 'u': return TReplacement{Digits(subject_.Kanum, 7)};
      case 's':
        // In the video-editor dialect "ss" has no meaning of its own and inserts the name twice,
        // once for each letter.
        if (dialect_ == TScriptDialect::Script && repeated(2)) {
          return TReplacement{ReplaceAllOnce(ReplaceAllOnce(subject_.ChannelName, " ", "_"), "__", "_"), 2};
        }
        return TReplacement{subject_.ChannelName};
      case 'g': return TReplacement{std::to_string(subject_.Genre)};
      case 'j':
        // Each offset is cut to whole minutes before it is added: 60 minutes with offsets -300 and
        // 600 give 60 + 5 + 10 = 75, while an offset of 90 seconds adds just 1.
        return TReplacement{std::to_string(subject_.DurationMinutes - state_.StartOffset / 60 +
                                           state_.EndOffset / 60)};
      case 'k':
        // The same length in seconds, without rounding: 60 minutes with offsets -300 and 600 give
        // 3600 + 300 + 600 = 4500.
        return TReplacement{std::to_string(subject_.DurationMinutes * 60 - state_.StartOffset +
                                           state_.EndOffset)};
      case 'h': return oneOrTwo(start_.Time.Hour);
      case 'n': return oneOrTwo(start_.Time.Minute);
      case 'd': return oneOrTwo(start_.Date.Day);
      case 'm': return oneOrTwo(start_.Date.Month);
      case 'y': return year(start_.Date.Year);
      case 'r': return oneOrTwo(end_.Time.Hour);
      case 'f': return oneOrTwo(end_.Time.Minute);
      case 'q': return oneOrTwo(end_.Date.Day);
      case 'w': return oneOrTwo(end_.Date.Month);
      case 'e': return year(end_.Date.Year);
      default: return std::nullopt;
    }
  }

private:
  // One mark is the title; a run of two or more is a field of that width.
  static TReplacement Title(std::string_view Rest, const std::string& Value, char Pad) {
    // When the marks reach the end of the text, the search gives npos, and the minimum turns that
    // into the remaining length.
    const std::size_t run = std::min(Rest.find_first_not_of(Rest[0]), Rest.size());
    if (run == 1) return {Value};
    return {Field(Value, run, Pad), run, true};
  }

  const TScriptSubject& subject_;
  const TScriptState& state_;
  const TScriptDialect dialect_;
  const TScriptTitles titles_;
  const TMoment start_;
  const TMoment end_;
};

// The arguments as the template separates them. Only characters make an argument: an empty
// value or an empty quoted stretch leaves none, as in the parameter text.
class TArgumentBuilder {
public:
  void Append(std::string_view Text) { current_.append(Text); }
  // Closes the current argument. Several blanks in a row add nothing, because the text is empty
  // from the second one on.
  void Separate() {
    if (!current_.empty()) arguments_.push_back(std::move(current_));
    // A moved-from string has no specified content, so it is emptied explicitly before the next
    // argument begins.
    current_.clear();
  }
  std::vector<std::string> Finish() {
    Separate();
    return std::move(arguments_);
  }

private:
  std::vector<std::string> arguments_;
  std::string current_;
};

}  // namespace

std::size_t ReplacementTailLimit(TScriptDialect Dialect) {
  return Dialect == TScriptDialect::Script ? 1255 : 255;
}

// Builds the log text and the argument list side by side in one pass. Quotes are checked first,
// then blanks, then placeholders. Inserted values go straight to the results and are not scanned
// again, which is why a title with blanks or quotes remains within one argument.
TExpandedParameters ExpandParameters(std::string_view Parameters, const TScriptSubject& Subject,
                                     const TScriptState& State, TScriptDialect Dialect) {
  const TPlaceholders placeholders(Subject, State, Dialect);
  std::string text(Parameters);
  TExpandedParameters result;
  TArgumentBuilder arguments;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\'' || c == '"') {
      // Quotes are not copied, and nothing inside them is replaced.
      const std::size_t end = QuotedStretchEnd(text, i);
      const std::string_view literal = std::string_view(text).substr(i + 1, end - i - 1);
      result.Text.append(literal);
      arguments.Append(literal);
      // For an unclosed quote end is the text's size, so the rest counts as literal and the loop
      // stops here.
      i = end + 1;
    } else if (c == ' ' || c == '\t') {
      result.Text += c;
      arguments.Separate();
      ++i;
    } else if (const std::optional<TReplacement> replacement = placeholders.At(std::string_view(text).substr(i))) {
      result.Text.append(replacement->Value);
      arguments.Append(replacement->Value);
      i += replacement->Length;
      if (!replacement->Field) {
        // Shortens only the template still to be read; what was already put out is untouched. In
        // the video-editor dialect a "#" followed by 1390 characters leaves 255 of them.
        text = text.substr(0, i) + Utf8Left(std::string_view(text).substr(i), ReplacementTailLimit(Dialect));
      }
    } else {
      // Copies a single byte. The bytes of a multi-byte UTF-8 character match no placeholder, so
      // they arrive one after another in both results unchanged.
      result.Text += c;
      arguments.Append(std::string_view(text).substr(i, 1));
      ++i;
    }
  }
  result.Arguments = arguments.Finish();
  return result;
}

// Rebuilds the line from the argument list rather than from Text, whose quotes are gone and which
// no longer shows where an argument ends.
std::string TScriptCommand::CommandLine() const {
  std::string line;
  for (const std::string& argument : Parameters.Arguments) {
    if (!line.empty()) line += ' ';
    line += QuoteArgument(argument);
  }
  return line;
}

}  // namespace qv
