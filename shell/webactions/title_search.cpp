#include "shell/webactions/title_search.h"

#include <utility>

#include "foundation/base/string_utils.h"
#include "platform/core/text.h"
#include "platform/gui/shell_open.h"

namespace qv {
namespace {

using TReplacements = std::pair<const char*, const char*>[7];

// The seven German letters in the Windows-1252 code page, in which the title is cleaned.
constexpr const char* Umlauts = "\xC4\xD6\xDC\xDF\xE4\xF6\xFC";

// Percent escapes of the code page's bytes, as both film databases take them.
constexpr TReplacements CodePageEscapes = {{"\xDF", "%DF"}, {"\xE4", "%E4"}, {"\xC4", "%C4"}, {"\xF6", "%F6"},
                                           {"\xD6", "%D6"}, {"\xFC", "%FC"}, {"\xDC", "%DC"}};
// UTF-8 escapes, and the sharp s spelt out, for the web search.
constexpr TReplacements Utf8Escapes = {{"\xDF", "ss"},     {"\xE4", "%C3%A4"}, {"\xF6", "%C3%B6"}, {"\xFC", "%C3%BC"},
                                       {"\xC4", "%C3%84"}, {"\xD6", "%C3%96"}, {"\xDC", "%C3%9C"}};

std::string Clean(const std::string& CodePageText) {
  std::string result;
  for (const char c : CodePageText) {
    const bool ascii = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '+';
    if (ascii || (c != '\0' && std::string_view(Umlauts).find(c) != std::string_view::npos)) result += c;
  }
  return result;
}

std::string SingleBlanks(const std::string& Text) { return ReplaceAll(Text, "  ", " "); }

std::string Escaped(std::string Text, const TReplacements& Escapes) {
  for (const auto& [letter, escape] : Escapes) Text = ReplaceAll(Text, letter, escape);
  return ReplaceAll(Text, " ", "+");
}

// The search text in place of the first placeholder, found without regard to case.
std::string IntoTemplate(const std::string& Template, const std::string& SearchText) {
  const std::size_t at = LowerCaseAscii(Template).find(LowerCaseAscii(SearchTitlePlaceholder));
  if (at == std::string::npos) return Template;
  return Template.substr(0, at) + SearchText + Template.substr(at + std::string_view(SearchTitlePlaceholder).size());
}

}  // namespace

std::string FilmDbSearchAddress(const std::string& Title, const std::string& AltTitle, bool German,
                                const TTitleSearchHosts& Hosts) {
  std::string text = Utf8ToWin1252(AltTitle.empty() ? Title : AltTitle);
  // An episode or subtitle after a dash would spoil the search; a dash near the start is part of the title.
  const std::size_t dash = text.find('-');
  if (dash != std::string::npos && dash + 1 > 5) text.resize(dash);
  const std::string search = Escaped(SingleBlanks(Clean(text)), CodePageEscapes);
  return IntoTemplate(German ? Hosts.FilmDbGerman + "/find?q={SearchTitle};tt=on;nm=on"
                             : Hosts.FilmDbInternational + "/Tsearch?title={SearchTitle}",
                      search);
}

std::string WebSearchAddress(const std::string& Title, const std::string& Template) {
  const std::string text = SingleBlanks(Clean(SingleBlanks(Utf8ToWin1252(Title))));
  return IntoTemplate(Template, Escaped(text, Utf8Escapes));
}

std::string GermanFilmDbSearchAddress(const std::string& Title, const std::string& OriginalTitle,
                                      const TTitleSearchHosts& Hosts) {
  const bool byOriginal = !OriginalTitle.empty();
  const std::string search = Escaped(SingleBlanks(Clean(Utf8ToWin1252(byOriginal ? OriginalTitle : Title))), CodePageEscapes);
  const std::string kind = byOriginal ? "Titel" : "DTitel";
  return IntoTemplate(Hosts.GermanFilmDb + "/view.php?page=suchergebnis&neu=1&Kat=" + kind + "&SText={SearchTitle}",
                      search);
}

// A failing shell is not reported: the browser is the user's, not ours.
void SearchIMDb(const std::string& Title, const std::string& AltTitle, bool German) {
  OpenWebAddress(FilmDbSearchAddress(Title, AltTitle, German));
}

void SearchGoogle(const std::string& Title, const std::string& Template) { OpenWebAddress(WebSearchAddress(Title, Template)); }

void SearchOFDB(const std::string& Title, const std::string& OriginalTitle) {
  OpenWebAddress(GermanFilmDbSearchAddress(Title, OriginalTitle));
}

}  // namespace qv
