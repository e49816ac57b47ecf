/*
 * Checks which language identifier the locale variables give: LC_ALL goes before LC_MESSAGES and
 * that before LANG, an empty value is passed over, and an unknown locale gives 0.
 */
#include "platform/core/user_language.h"

#include <gtest/gtest.h>

#include "platform/core/tests/scoped_environment.h"

namespace qv {
namespace {

TEST(UserLanguageTest, FollowsTheLocaleVariables) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    std::uint16_t id;
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", 0x0407},
      {nullptr, "fr_FR", "de_DE.UTF-8", 0x040C},
      {"sv_SE.UTF-8", "fr_FR", "de_DE", 0x041D},
      {"", nullptr, "nb_NO", 0x0414},
      {nullptr, nullptr, "C.UTF-8", 0x0409},
      {nullptr, nullptr, nullptr, 0x0409},
      {nullptr, nullptr, "xx_YY", 0},
  };
  for (const auto& c : cases) {
    ScopedEnvironment env;
    env.Set("LC_ALL", c.all ? std::optional<std::string>(c.all) : std::nullopt);
    env.Set("LC_MESSAGES", c.messages ? std::optional<std::string>(c.messages) : std::nullopt);
    env.Set("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
    EXPECT_EQ(GetUserDefaultLangID(), c.id) << (c.lang ? c.lang : "-");
  }
  // The primary language is the low ten bits of an identifier: 0x0C07 & 0x3FF is 7, the same as
  // for 0x0407.
  EXPECT_EQ(PrimaryLangId(0x0C07), 7);
}

}  // namespace
}  // namespace qv
