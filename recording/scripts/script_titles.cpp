/*
 * Derives the title forms by chains of plain text replacements, with no pattern matching. In the
 * script dialect each form builds on the one before, so the order of the steps shapes the result;
 * in the video-editor dialect B and C start again from the unchanged title.
 */
#include "recording/scripts/script_titles.h"

#include <span>

#include "foundation/base/string_utils.h"

namespace qv {
namespace {

// Characters (UTF-8 texts, for the two outside ASCII) that title A turns into blanks.
constexpr std::string_view TitleAMarks[] = {
    "'", "\"", "(", ")", "!", "/", "?", "&", "$", "\xC2\xA7", "*", ";", ":"};
// What title C turns into blanks beyond that.
constexpr std::string_view FileNameMarks[] = {
    "\xC2\xB0", "#", "-", "\\", ">", "<", "|", ".", "~", "=", "[", "]", "{", "}", ","};
// What the video editor's title C turns into "_".
constexpr std::string_view EditorFileNameMarks[] = {" ", "\xC2\xB0", "#", "-"};

std::string ReplaceEach(std::string Text, std::span<const std::string_view> Marks,
                        std::string_view By) {
  for (const std::string_view mark : Marks) Text = ReplaceAllOnce(Text, mark, By);
  return Text;
}

}  // namespace

std::string ReplaceAllOnce(std::string_view Text, std::string_view From, std::string_view To) {
  std::string result;
  std::size_t pos = 0;
  // From must not be empty: the search position advances by its length.
  for (std::size_t found; (found = Text.find(From, pos)) != std::string_view::npos;
       pos = found + From.size()) {
    result.append(Text.substr(pos, found - pos)).append(To);
  }
  return result.append(Text.substr(pos));
}

TScriptTitles MakeScriptTitles(std::string_view Title, TScriptDialect Dialect) {
  TScriptTitles titles;
  titles.A = ReplaceEach(std::string(Trim(Title)), TitleAMarks, " ");
  if (Dialect == TScriptDialect::VideoEditor) {
    titles.B = RemoveBlanks(Title);
    titles.C = ReplaceEach(std::string(Title), EditorFileNameMarks, "_");
    return titles;
  }
  // One pass halves a run of blanks rather than reducing it to one: four become two. Trimming came
  // earlier, so a mark at the front still leaves a blank there.
  titles.A = ReplaceAllOnce(titles.A, "  ", " ");
  titles.B = RemoveBlanks(titles.A);
  titles.C = ReplaceEach(titles.A, FileNameMarks, " ");
  // Blanks left in A become "_" and double ones are halved again: " Wer  1 2  5" ends as
  // "_Wer_1_2_5".
  titles.C = ReplaceAllOnce(ReplaceAllOnce(titles.C, " ", "_"), "__", "_");
  return titles;
}

}  // namespace qv
