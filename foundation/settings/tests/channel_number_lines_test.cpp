/*
 * Checks that the number look-up of the user settings gives the same answers as a plain scan of
 * the lines. One TUser goes through a table of changes in order, each working on what the one
 * before left, and after each change a fixed set of ids is looked up both ways. The order matters:
 * "set present" needs the duplicate lines that "assign" put in.
 */
#include "foundation/settings/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace qv {
namespace {

// The number of the first line whose id part is the channel's, searched line by line.
std::string ScannedNumber(const TUser& user, std::int32_t id) {
  for (const std::string& line : user.ChannelNumbers.Lines()) {
    const std::size_t equals = line.find('=');
    // Without "=" find gives npos and substr takes the whole line, so "7" is channel 7 with an
    // empty number, while "05" is not channel 5.
    if (line.substr(0, equals) == std::to_string(id)) return equals == std::string::npos ? "" : line.substr(equals + 1);
  }
  return {};
}

// Every id the lines below name or come close to naming.
constexpr std::int32_t Ids[] = {0, 5, 6, 7, 9, 12, -3, 50, 2147483647};

void ExpectLookUpMatchesScan(const TUser& user) {
  for (const std::int32_t id : Ids) {
    // A look-up that leaves the string untouched for a channel without a number would fail here.
    std::string number = "stale";
    user.GetChannelNumber(id, number);
    EXPECT_EQ(number, ScannedNumber(user, id)) << "channel " << id;
  }
}

TEST(ChannelNumberLinesTest, LookUpAnswersAsTheScanAfterEveryKindOfChange) {
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "numbers_config.dat";
  struct Change {
    const char* name;
    std::function<void(TUser&)> apply;
  };
  const Change changes[] = {
      // Duplicates, leading zeros, signs, lines without "=" or number: the first line of an id wins.
      {"assign", [](TUser& u) { u.ChannelNumbers = {"5=1", "6=2", "5=3", "05=4", "7", "9=", "-3=8", "=x", "12=a=b"}; }},
      {"set new", [](TUser& u) { u.SetChannelNumber(50, " 17 "); }},
      {"set present", [](TUser& u) { u.SetChannelNumber(5, "11"); }},
      {"set without an equals sign", [](TUser& u) { u.SetChannelNumber(7, "3"); }},
      {"delete", [](TUser& u) { u.SetChannelNumber(6, "  "); }},
      {"delete absent", [](TUser& u) { u.SetChannelNumber(2147483647, ""); }},
      {"save and load", [&](TUser& u) { u.FileName = file.string(); ASSERT_TRUE(u.SaveToFile()); ASSERT_TRUE(u.Load()); }},
      {"copy", [](TUser& u) { TUser other; other.ChannelNumbers = {"9=4", "9=5"}; u.ChannelNumbers = other.ChannelNumbers; }},
      {"clear", [](TUser& u) { u.ClearChannelNumbers(); }},
      {"set after clear", [](TUser& u) { u.SetChannelNumber(0, "1"); }},
      {"assign again", [](TUser& u) { u.ChannelNumbers = {"12=1", "12=2"}; }},
      {"defaults", [](TUser& u) { u.SetDefaults(); }},
  };
  TUser user;
  user.SecretKeyFileName = (std::filesystem::path(testing::TempDir()) / "numbers_secret.key").string();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Names the change in the message of a failing check, which else would show only the channel.
    change.apply(user);
    ExpectLookUpMatchesScan(user);
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace qv
