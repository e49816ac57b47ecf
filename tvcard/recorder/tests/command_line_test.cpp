/*
 * Checks the parts of the recorder that need neither a scheduler nor a second process: splitting
 * the command line, loading channel names, turning scheduler results into exit codes and building
 * file names. Each test calls the functions directly and compares results, mostly from tables of
 * cases.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/tests/temp_folder.h"
#include "tvcard/recorder/command_line_options.h"
#include "tvcard/recorder/name_list.h"
#include "tvcard/recorder/tapewell_exit_codes.h"
#include "tvcard/recorder/tapewell_scheduler.h"

namespace qv {
namespace {

// Asks for index 0, 1, 2 and so on until one is refused, so an option without values gives an
// empty list.
std::vector<std::string> Values(const CommandLineOptions& options, const std::string& option) {
  std::vector<std::string> values;
  std::string value;
  for (std::size_t i = 0; options.GetArgument(option, i, value); ++i) values.push_back(value);
  return values;
}

TEST(TapewellCommandLineTest, SplitsOptionWordsFromValuesAndRejoinsQuotedOnes) {
  struct Case {
    const char* text;
    bool parsed;
    const char* option;
    std::vector<std::string> values;
  };
  // Quotes stay in the values. In 'Rock'n Roll' the second quote ends the first value, so n and
  // Roll' follow as two more. A minus before a digit makes a value, as in -5. A repeated -k opens
  // no new list, so its 3 joins the values of -c.
  const Case cases[] = {
      {"/opt/Tapewell -t 'Abend Show' -s 1 ", true, "-t", {"'Abend Show'"}},
      {"/opt/Tapewell -t \"Abend Show\" x", true, "-t", {"\"Abend Show\"", "x"}},
      {"/opt/Tapewell -t 'Rock'n Roll' ", true, "-t", {"'Rock'", "n", "Roll'"}},
      {"/opt/Tapewell -k -5 -x", true, "-k", {"-5"}},
      {"/opt/Tapewell -k 1 -c 2 -k 3", true, "-c", {"2", "3"}},
      {"/opt/Tapewell /a 1", true, "/a", {"1"}},
      {"/opt/Tapewell    -a   ", true, "-a", {}},
      {"/opt/Tapewell -t 'News", false, "-t", {}},
      {"", false, "-t", {}},
  };
  for (const Case& c : cases) {
    CommandLineOptions options;
    EXPECT_EQ(options.Parse(c.text), c.parsed) << c.text;
    if (c.parsed) {
      EXPECT_EQ(Values(options, c.option), c.values) << c.text;
    }
  }
  CommandLineOptions options;
  ASSERT_TRUE(options.Parse(JoinArguments({"/opt/Tapewell", "-d", "-c", "0000001"})));
  EXPECT_TRUE(options.HasOption("/opt/Tapewell"));
  EXPECT_TRUE(options.HasOption("-d"));
  EXPECT_FALSE(options.HasOption("-D"));
  std::string value;
  EXPECT_FALSE(options.GetArgument("-c", 1, value));
}

TEST(TapewellCommandLineTest, NamesStopAtTheFirstLineThatDoesNotRead) {
  TempFolder folder;
  const std::string path = folder.Path() + "/names.dat";
  // Binary mode keeps the bytes as given, and each call replaces the file and starts from an empty
  // list.
  const auto load = [&](const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    NameList names;
    names.Load(path);
    return names;
  };
  // The later of two lines for 3 wins, the byte FC becomes UTF-8, and the bare 7 ends the reading,
  // so 8 stays unknown.
  NameList names = load("-2 Test\r\n3 Das Erste\r\n3 ARD HD\r\n40 S\xFC" "dwest\n7\r\n8 Acht\r\n");
  EXPECT_EQ(names.Name(-2), "Test");
  EXPECT_EQ(names.Name(3), "ARD HD");
  EXPECT_EQ(names.Name(40), "S\xC3\xBC" "dwest");
  EXPECT_EQ(names.Name(8), "");
  names = load("12x Zwoelf\r\n13 Dreizehn\r\n");
  EXPECT_TRUE(names.Empty());
  // The rest of an overlong line is no line of its own.
  names = load("5 " + std::string(400, 'n') + " 6 Sechs\r\n7 Sieben\r\n");
  // The limit counts the whole line, so the number and the blank of "5 " take two characters from
  // the name.
  EXPECT_EQ(names.Name(5), std::string(NameList::MaxPiece - 2, 'n'));
  EXPECT_EQ(names.Name(6), "");
  EXPECT_EQ(names.Name(7), "Sieben");
  // The list still holds 5 and 7 here; loading a missing file has to empty it.
  names.Load(folder.Path() + "/none.dat");
  EXPECT_TRUE(names.Empty());
}

TEST(TapewellCommandLineTest, SchedulerResultsBecomeExitCodesThatNeitherWrapNorPassAsSuccess) {
  // A positive result is moved up by 5, so 1 becomes 6 and 250 becomes 255. 251 would give 256,
  // which an eight-bit exit status turns into 0, so larger and negative results all end at 255.
  const std::pair<std::int32_t, int> cases[] = {
      {0, 0},    {1, 6},     {3, 8},     {9, 14},     {10, 15},  {250, 255},
      {251, 255}, {100000, 255}, {-1, 255}, {-5, 255}, {INT32_MIN, 255}, {INT32_MAX, 255},
  };
  for (const auto& [result, code] : cases) EXPECT_EQ(SchedulerExitCode(result), code) << result;
}

TEST(TapewellCommandLineTest, TitlesNeverLeaveTheCaptureFolder) {
  EXPECT_EQ(RecordingFileName("/srv/cap", "News"), "/srv/cap/News.mpg");
  EXPECT_EQ(RecordingFileName("/srv/cap", "../../etc/x"), "/srv/cap/.._.._etc_x.mpg");
  EXPECT_EQ(RecordingFileName("/srv/cap", "A\\B: C"), "/srv/cap/A_B: C.mpg");
}

}  // namespace
}  // namespace qv
