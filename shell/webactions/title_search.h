#pragma once
// Title searches in the user's web browser: on a film database, on a German film database and
// with the brand pack's web-search template. The title is cleaned down to letters, digits,
// blanks, "+" and the German umlauts, escaped for the site and put into its address; only an
// address that is a web address is opened.
#include <string>

namespace qv {

// The sites' hosts, without a closing "/".
struct TTitleSearchHosts {
  std::string FilmDbGerman = "https://www.imdb.de";
  std::string FilmDbInternational = "https://www.imdb.com";
  std::string GermanFilmDb = "https://www.ofdb.de";
};

// The place of the search text in an address template.
inline constexpr const char* SearchTitlePlaceholder = "{SearchTitle}";

// The addresses the searches open.
std::string FilmDbSearchAddress(const std::string& Title, const std::string& AltTitle, bool German,
                                const TTitleSearchHosts& Hosts = {});
std::string WebSearchAddress(const std::string& Title, const std::string& Template);
std::string GermanFilmDbSearchAddress(const std::string& Title, const std::string& OriginalTitle,
                                      const TTitleSearchHosts& Hosts = {});

// By AltTitle when not empty, else by Title; German chooses the database's German site.
void SearchIMDb(const std::string& Title, const std::string& AltTitle, bool German);
// With the brand pack's web-search template.
void SearchGoogle(const std::string& Title, const std::string& Template);
// By OriginalTitle when there is one, else by the German Title.
void SearchOFDB(const std::string& Title, const std::string& OriginalTitle);

}  // namespace qv
