/*
 * Runs a table of addresses through the scheme test, the web address test and the completion that
 * makes an address ready to fetch.
 */
#include "platform/core/web_address.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(WebAddress, TakesWebSchemesAndBareWwwAddressesInAnyCase) {
  struct TCase {
    const char* Address;
    bool Scheme, Web;
    const char* Fetched;
  };
  const TCase cases[] = {
      {"http://a.example/x", true, true, "http://a.example/x"},
      {"HTTPS://a.example/", true, true, "HTTPS://a.example/"},
      {"www.a.example/x", false, true, "http://www.a.example/x"},
      {"WWW.a.example", false, true, "http://WWW.a.example"},
      {"file:///etc/passwd", false, false, "file:///etc/passwd"},
      {"javascript:alert(1)", false, false, "javascript:alert(1)"},
      {" http://a.example", false, false, " http://a.example"},
      {"ftp://a.example", false, false, "ftp://a.example"},
      {"www", false, false, "www"},
      {"", false, false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Address);
    EXPECT_EQ(HasWebScheme(c.Address), c.Scheme);
    EXPECT_EQ(IsWebAddress(c.Address), c.Web);
    EXPECT_EQ(WithWebScheme(c.Address), c.Fetched);
  }
}

}  // namespace
}  // namespace qv
