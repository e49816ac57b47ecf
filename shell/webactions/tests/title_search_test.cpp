/*
 * Checks the search addresses as plain strings first, with test hosts, then runs the three search
 * commands against a fake shell that records what would be opened. The address cases cover the
 * cutting at a dash, the cleaning, the joining of blanks and the escapes of each site.
 */
#include "shell/webactions/title_search.h"

#include <gtest/gtest.h>

#include "platform/gui/gui_test_harness.h"
#include "platform/gui/shell_open.h"

namespace qv {
namespace {

const TTitleSearchHosts Hosts{"http://de.film.test", "http://film.test", "http://ofilm.test"};

TEST(TitleSearch, FilmDatabaseAddresses) {
  // A filled alt replaces the title, and german picks the host and path. In the last case the
  // accented e, the ampersand, the stop, the colon and the euro sign are dropped; the blank before
  // the euro sign stays and becomes the closing plus.
  const struct {
    std::string title, alt;
    bool german;
    std::string address;
  } cases[] = {
      // The first dash at position 8 cuts the episode off; one at position 2 belongs to the title.
      {"Akte X - Die unheimlichen F\xC3\xA4lle", "", true, "http://de.film.test/find?q=Akte+X+;tt=on;nm=on"},
      // Four blanks left where the dash was become two: one pass of the double-blank rule.
      {"X-Men  -  Der Film", "", false, "http://film.test/Tsearch?title=XMen++Der+Film"},
      {"Sein Reich -", "", true, "http://de.film.test/find?q=Sein+Reich+;tt=on;nm=on"},
      {"Wer wird Million\xC3\xA4r?", "", true, "http://de.film.test/find?q=Wer+wird+Million%E4r;tt=on;nm=on"},
      {"Stra\xC3\x9F" "e der Lieder!", "", true, "http://de.film.test/find?q=Stra%DFe+der+Lieder;tt=on;nm=on"},
      {"Deutscher Titel", "\xC3\x84rger im \xC3\x96sterreich \xC3\x9C" "ber \xC3\xB6\xC3\xBC", false,
       "http://film.test/Tsearch?title=%C4rger+im+%D6sterreich+%DCber+%F6%FC"},
      {"Caf\xC3\xA9 & Co.: 1+1 \xE2\x82\xAC", "", true, "http://de.film.test/find?q=Caf+Co+1+1+;tt=on;nm=on"},
  };
  for (const auto& c : cases) EXPECT_EQ(FilmDbSearchAddress(c.title, c.alt, c.german, Hosts), c.address) << c.title;
}

TEST(TitleSearch, GermanFilmDatabaseAddresses) {
  // This search does not cut at a dash. The dash and the question mark are dropped, and the two
  // blanks left around the dash become one.
  EXPECT_EQ(GermanFilmDbSearchAddress("Stra\xC3\x9F" "e - Teil 2?", "", Hosts),
            "http://ofilm.test/view.php?page=suchergebnis&neu=1&Kat=DTitel&SText=Stra%DFe+Teil+2");
  // A filled original title is searched instead of the title and changes Kat from DTitel to Titel.
  EXPECT_EQ(GermanFilmDbSearchAddress("Der Pate", "The Godfather!", Hosts),
            "http://ofilm.test/view.php?page=suchergebnis&neu=1&Kat=Titel&SText=The+Godfather");
}

TEST(TitleSearch, WebSearchAddressesUseTheTemplate) {
  // Blanks are joined both before and after the cleaning here, so three blanks become two and then
  // one. The second case shows that the placeholder is found in any case but only its first
  // occurrence is filled.
  const struct {
    std::string title, templ, address;
  } cases[] = {
      {"Stra\xC3\x9F" "e   der Lieder!", "http://find.test/?q={SearchTitle}&x=1", "http://find.test/?q=Strasse+der+Lieder&x=1"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC \xC3\x84\xC3\x96\xC3\x9C", "https://find.test/{searchtitle}/{SearchTitle}",
       "https://find.test/%C3%A4%C3%B6%C3%BC+%C3%84%C3%96%C3%9C/{SearchTitle}"},
      {"Titel", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WebSearchAddress(c.title, c.templ), c.address) << c.title;
}

TEST(TitleSearch, OpensOnlyWebAddresses) {
  TestApplication();
  TFakeShellOpen shell;
  ScopedService<TShellOpen> installed(shell);
  SearchGoogle("Tatort", "HTTPS://find.test/?q={SearchTitle}");
  SearchGoogle("Tatort", "www.find.test/?q={SearchTitle}");
  SearchGoogle("Tatort", "file:///etc/{SearchTitle}");
  SearchGoogle("Tatort", "");
  SearchOFDB("Tatort", "");
  SearchIMDb("Tatort", "", true);
  // Six searches open four addresses: the file address and the empty template open nothing.
  ASSERT_EQ(shell.opened.size(), 4u);
  EXPECT_EQ(shell.opened[0], "HTTPS://find.test/?q=Tatort");
  EXPECT_EQ(shell.opened[1], "http://www.find.test/?q=Tatort") << "the browser takes a bare www. address";
  // The search commands take no hosts, so the default ones are expected here.
  EXPECT_EQ(shell.opened[2], TTitleSearchHosts().GermanFilmDb + "/view.php?page=suchergebnis&neu=1&Kat=DTitel&SText=Tatort");
  EXPECT_EQ(shell.opened[3], TTitleSearchHosts().FilmDbGerman + "/find?q=Tatort;tt=on;nm=on");
}

}  // namespace
}  // namespace qv
