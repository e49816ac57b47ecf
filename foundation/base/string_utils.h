#pragma once
// Trimming and cleaning of texts. A blank is the character 32 only; Trim also removes the
// control characters, as the platform's trim does.
#include <string>
#include <string_view>

namespace qv {

// Without leading and trailing characters up to 32 (blanks and control characters).
std::string_view Trim(std::string_view S);
// Without leading and trailing blanks; other white space stays.
std::string TrimBlanks(std::string_view S);
// Equal when compared without regard to the case of the ASCII letters.
bool SameText(std::string_view A, std::string_view B);
// Every occurrence of From replaced by To, left to right; the replacements are not searched
// again. S unchanged for an empty From.
std::string ReplaceAll(std::string_view S, std::string_view From, std::string_view To);
// Without any blank.
std::string RemoveBlanks(std::string_view S);
// UpperCaseAccented, then only "0".."9" and "A".."Z" kept.
std::string UpperAlphaNumOnly(std::string_view S);
// Trimmed, sharp s as "ss", then only ASCII letters, digits, blanks, "&", "-" and the six
// German umlauts kept: a broadcast title as the console recorder takes it.
std::string SanitizeTitleText(std::string_view S);

}  // namespace qv
