// The script language: which lines a call picks, how the program is found and how every
// placeholder fills the parameter text, in both dialects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "foundation/time/date_time_utils.h"
#include "platform/core/process.h"
#include "platform/core/tests/temp_folder.h"
#include "recording/scripts/script_expansion.h"
#include "recording/scripts/script_lines.h"

namespace qv {
namespace {

// The common broadcast of these tests. Channel id and Kanum differ, so a test can tell which one
// matched, and the title's apostrophe makes the cleaned forms differ from the stored one.
TScriptSubject Subject() {
  TScriptSubject subject;
  subject.ChannelId = 11;
  subject.Kanum = 512;
  subject.ChannelName = "Das Erste HD";
  subject.ChannelPosition = "7";
  subject.Genre = 113;
  subject.Title = "Tom's Show";
  subject.Start = EncodeDate(2024, 3, 5) + EncodeTime(20, 15, 0, 0);
  // 90 of a day's 1440 minutes, so the end is 21:45 on the same day.
  subject.End = subject.Start + 90 / 1440.0;
  subject.DurationMinutes = 90;
  return subject;
}

struct TPlaceholderCase {
  const char* Parameters;
  const char* Expected;
  TScriptDialect Dialect = TScriptDialect::Script;
};

// Runs with an empty state, so offsets are zero and "i" inserts nothing: "i|v|g" gives "|7|113".
// The rows also cover letters that stay as text, such as the lone "y" and, in the video-editor
// dialect, "v".
TEST(ScriptPlaceholdersTest, FillTheParameterText) {
  const TScriptDialect editor = TScriptDialect::VideoEditor;
  // Fields show cutting and padding: "####" takes "Tom " from "Tom s Show", and twelve "%" fill
  // the ten characters of "Tom_s_Show" up with two "_".
  const TPlaceholderCase cases[] = {
      // Quoted stretches are copied without their quotes and without replacement.
      {"-c u -b dd.mm.yyyy hh:nn -l j -t '#'", "-c 0000512 -b 05.03.2024 20:15 -l 90 -t #"},
      {"-s", "-Das Erste HD"},
      {"x#", "xTom s Show"},
      {"x####", "xTom "},
      {"x**", "xTo"},
      {"x%%%%%%%%%%%%", "xTom_s_Show__"},
      {"\"h\" H hh N nn", "h 20 20 15 15"},
      {"d.m.yy y", "5.3.24 y"},
      {"r:f q.w.ee e eeee", "21:45 5.3.24 e 2024"},
      {"i|v|g", "|7|113"},
      {"ss", "Das_Erste_HD"},
      {"ss v", "Das Erste HDDas Erste HD v", editor},
      {"# * %", "Tom s Show Tom'sShow Tom's_Show", editor},
  };
  for (const TPlaceholderCase& test : cases) {
    EXPECT_EQ(ExpandParameters(test.Parameters, Subject(), {}, test.Dialect).Text, test.Expected)
        << test.Parameters;
  }
}

TEST(ScriptPlaceholdersTest, TheHourWithAndWithoutLeadingZero) {
  TScriptSubject subject = Subject();
  // Hour and minute both have one digit here, which the common subject's 20:15 cannot show.
  subject.Start = EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 0, 0);
  EXPECT_EQ(ExpandParameters("h hh n nn", subject, {}, TScriptDialect::Script).Text, "9 09 5 05");
}

TEST(ScriptPlaceholdersTest, OffsetsMoveTheTimesAndLengthenTheRecording) {
  TScriptSubject subject = Subject();
  subject.DurationMinutes = 60;
  // Starts five minutes earlier and ends ten minutes later.
  const TScriptState state{-300, 600, "ARD"};
  // 60 + 5 + 10 minutes are 75, or 4500 seconds, and the start moves from 20:15 to 20:10.
  EXPECT_EQ(ExpandParameters("j k hh:nn i", subject, state, TScriptDialect::Script).Text,
            "75 4500 20:10 ARD");
}

TEST(ScriptPlaceholdersTest, TitleFormsOfBothDialects) {
  struct TCase {
    const char* Title;
    TScriptDialect Dialect;
    TScriptTitles Expected;
  };
  // The same title goes through both dialects first. The colon becomes a blank next to an existing
  // one: the video-editor form keeps both, the script form joins them. The third row shows runs of
  // four blanks halved to two in A and then to a single "_" in C.
  const TCase cases[] = {
      {"A-Team: Der Film", TScriptDialect::VideoEditor, {"A-Team  Der Film", "A-Team:DerFilm", "A_Team:_Der_Film"}},
      {"A-Team: Der Film", TScriptDialect::Script, {"A-Team Der Film", "A-TeamDerFilm", "A_Team_Der_Film"}},
      {"  \"Wer?\" (1/2) \xC2\xA7 5 ", TScriptDialect::Script, {" Wer  1 2  5", "Wer125", "_Wer_1_2_5"}},
      {"Akte \xC2\xB0X# 1.5", TScriptDialect::VideoEditor, {"Akte \xC2\xB0X# 1.5", "Akte\xC2\xB0X#1.5", "Akte__X__1.5"}},
  };
  for (const TCase& test : cases) {
    const TScriptTitles titles = MakeScriptTitles(test.Title, test.Dialect);
    EXPECT_EQ(titles.A, test.Expected.A) << test.Title;
    EXPECT_EQ(titles.B, test.Expected.B) << test.Title;
    EXPECT_EQ(titles.C, test.Expected.C) << test.Title;
  }
}

TEST(ScriptPlaceholdersTest, AReplacementKeepsALimitedTailButAFieldDropsNothing) {
  const std::string tail(390, 'x');
  for (const TScriptDialect dialect : {TScriptDialect::Script, TScriptDialect::VideoEditor}) {
    const std::size_t limit = ReplacementTailLimit(dialect);
    // The tail has 390 + 1000 = 1390 characters, more than either dialect's limit, so the cut
    // shows in both.
    const std::string parameters = "123456789#" + tail + std::string(1000, 'x');
    const std::string text = ExpandParameters(parameters, Subject(), {}, dialect).Text;
    const std::string title = MakeScriptTitles("Tom's Show", dialect).A;
    EXPECT_EQ(text, "123456789" + title + std::string(limit, 'x'));
    // Here 390 characters follow the marks, beyond the video-editor limit of 255. A field that cut
    // its tail like a single mark would fail in that dialect.
    const std::string field = ExpandParameters("12345678##" + tail, Subject(), {}, dialect).Text;
    EXPECT_EQ(field, "12345678To" + tail);
  }
}

TEST(ScriptPlaceholdersTest, InsertedTextNeverChangesTheArguments) {
  TScriptSubject subject = Subject();
  // The texts hold quotes, blanks and option-like words, which would split or add arguments if
  // inserted values were parsed again.
  subject.Title = "Krimi \"Teil 2\" -delete-all; rm -rf ~";
  subject.ChannelName = "Kanal \"1\" --all";
  const TExpandedParameters editor =
      ExpandParameters("-t * -c s -o 'C:\\Meine Filme\\x' -z \"\" i", subject, {}, TScriptDialect::VideoEditor);
  // Nothing inserted and nothing quoted makes no argument.
  EXPECT_EQ(editor.Arguments,
            (std::vector<std::string>{"-t", "Krimi\"Teil2\"-delete-all;rm-rf~", "-c", "Kanal \"1\" --all", "-o",
                                      "C:\\Meine Filme\\x", "-z"}));
  TScriptCommand command;
  command.Parameters = editor;
  // The round trip: the arguments are quoted into one line and split again. A program name is put
  // in front for the splitter and removed before the comparison.
  std::vector<std::string> again = SplitCommandLine("program " + command.CommandLine());
  again.erase(again.begin());
  EXPECT_EQ(again, editor.Arguments);
  // In the script dialect quotes and the semicolon become blanks, yet the whole title still forms
  // a single argument.
  EXPECT_EQ(ExpandParameters("-t #", subject, {}, TScriptDialect::Script).Arguments,
            (std::vector<std::string>{"-t", "Krimi Teil 2 -delete-all rm -rf ~"}));
}

TEST(ScriptLinesTest, CommentsEndOutsideQuotesOnly) {
  // The last row shows the price of the rule: an address outside quotes loses everything from its
  // "//" on.
  const std::pair<const char*, const char*> cases[] = {
      {"// all of it", ""},
      {"dorecord rec -x // note", "dorecord rec -x "},
      {"dorecord rec 'http://a' \"//b\" //c", "dorecord rec 'http://a' \"//b\" "},
      {"dorecord rec http://a", "dorecord rec http:"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(StripScriptComment(line), expected) << line;
}

TEST(ScriptLinesTest, TheProgramIsTheShortestPartNamingAFile) {
  TempFolder folder;
  const std::string tool = folder.Path() + "/Rec Tool";
  std::filesystem::create_directories(tool);
  std::ofstream(tool + "/rec") << "";
  // A second file whose name contains a blank makes the choice ambiguous: "rec" and "rec -x" both
  // exist.
  std::ofstream(tool + "/rec -x") << "";
  struct TCase {
    std::string Line, Program, Parameters;
  };
  // The first and last rows name no existing file and fall back to the first part outside quotes.
  // Unquoted, "rec" wins as the shorter match; in quotes the blank is no boundary, so "rec -x" is
  // found. "rec.exe" is accepted because its native name is "rec".
  const TCase cases[] = {
      {"\"C:\\Rec Tool\\rec.exe\" -c u", "C:\\Rec Tool\\rec.exe", "-c u"},
      {tool + "/rec -x -y", tool + "/rec", "-x -y"},
      {tool + "/rec.exe -y", tool + "/rec.exe", "-y"},
      {"'" + tool + "/rec -x' -y", tool + "/rec -x", "-y"},
      {"nowhere at all", "nowhere", "at all"},
  };
  for (const TCase& test : cases) {
    // A copy, since the split rewrites the line and the original is still needed for the failure
    // message.
    std::string line = test.Line;
    std::string program;
    SplitProgramAndParameters(line, program);
    EXPECT_EQ(program, test.Program) << test.Line;
    EXPECT_EQ(line, test.Parameters) << test.Line;
  }
}

// One script for every call. The first record line stands before StartOffset and ends with a
// carriage return; " 5 1 3" reads as 513 and must not match Kanum 512; "EndOffset=x" does not
// convert; the last line has no keyword and belongs to no call.
constexpr char Script[] =
    "// Testskript\n"
    "StartID\n"
    "512 = ARD\n"
    " 5 1 3 = Falsch\n"
    "EndID\n"
    "DoRecord rec -a i\r\n"
    "StartOffset = -300\n"
    "DoRecordWaitFor rec -b hh:nn\n"
    "EndOffset=x\n"
    "DoDelete rec -x\n"
    "DoDeleteWaitFor rec -z\n"
    "RemindCall rec -p\n"
    "rec -nothing\n";

TEST(ScriptExpansionTest, EachCallTakesItsOwnLines) {
  struct TCase {
    TScriptCall Call;
    TScriptDialect Dialect;
    std::vector<std::pair<std::string, bool>> Expected;  // parameters, wait
  };
  // "-b 20:10" carries the offset of -300 seconds, set between the two record lines. Delete and
  // remind pick theirs from the same text, which shows that lines of other calls are passed over.
  const TCase cases[] = {
      {TScriptCall::Record, TScriptDialect::Script, {{"-a ARD", false}, {"-b 20:10", true}}},
      {TScriptCall::Delete, TScriptDialect::Script, {{"-x", false}, {"-z", true}}},
      {TScriptCall::Remind, TScriptDialect::Script, {{"-p", false}}},
      {TScriptCall::Record, TScriptDialect::VideoEditor, {{"-a ARD", false}, {"-b 20:10", true}}},
      {TScriptCall::Delete, TScriptDialect::VideoEditor, {{"-x", false}, {"-z", true}}},
  };
  for (const TCase& test : cases) {
    const TScriptExpansion expansion = ExpandScriptText(Script, Subject(), test.Call, test.Dialect);
    std::vector<std::pair<std::string, bool>> commands;
    for (const TScriptCommand& command : expansion.Commands) {
      EXPECT_EQ(command.Program, "rec");
      commands.emplace_back(command.Parameters.Text, command.Wait);
    }
    EXPECT_EQ(commands, test.Expected) << static_cast<int>(test.Call);
    EXPECT_FALSE(expansion.ShowParameters);
  }
}

TEST(ScriptExpansionTest, AQuotedProgramPathWithABlank) {
  // The path's blank lies within quotes, so the program is not cut at "C:\Rec". The quoted "#"
  // stays a plain sign instead of becoming the title.
  const TScriptExpansion expansion =
      ExpandScriptText("DoRecord \"C:\\Rec Tool\\rec.exe\" -c u -b dd.mm.yyyy hh:nn -l j -t '#'", Subject(),
                       TScriptCall::Record, TScriptDialect::Script);
  ASSERT_EQ(expansion.Commands.size(), 1u);
  EXPECT_EQ(expansion.Commands[0].Program, "C:\\Rec Tool\\rec.exe");
  EXPECT_FALSE(expansion.Commands[0].Wait);
  EXPECT_EQ(expansion.Commands[0].Parameters.Text, "-c 0000512 -b 05.03.2024 20:15 -l 90 -t #");
}

TEST(ScriptExpansionTest, KeywordsAndABrokenChannelSection) {
  EXPECT_TRUE(ExpandScriptText("SHOW_PARAMETERS\n", Subject(), TScriptCall::Record, TScriptDialect::Script)
                  .ShowParameters);
  // "ARD" stands where the number belongs; the failed conversion leaves ExpandScriptText as an
  // exception.
  EXPECT_THROW(ExpandScriptText("startid\nARD = 1\n", Subject(), TScriptCall::Record, TScriptDialect::Script),
               std::invalid_argument);
  // Outside the section such a line is no channel line.
  EXPECT_TRUE(ExpandScriptText("ARD = 1\n", Subject(), TScriptCall::Record, TScriptDialect::Script).Commands.empty());
  // Lines for channel id 11 and Kanum 512 both fit the subject. The code is overwritten at each
  // match, so the third line, "Drei", remains.
  const std::string channelById = "startid\n11=Eins\n512=Zwei\n11=Drei\nendid\ndorecord rec i\n";
  EXPECT_EQ(ExpandScriptText(channelById, Subject(), TScriptCall::Record, TScriptDialect::Script)
                .Commands.at(0)
                .Parameters.Text,
            "Drei");
}

TEST(ScriptExpansionTest, TheFileIsReadInTheWindowsCodePage) {
  TempFolder folder;
  const std::string file = folder.Path() + "/script.txt";
  // Writes two letters as single bytes of the Windows code page; the expected text has them as two
  // bytes each in UTF-8.
  std::ofstream(file) << "dorecord rec 'Gr\xFC\xDF' %\n";
  TScriptSubject subject = Subject();
  // The title is UTF-8 from the start and is inserted after the script was converted, so it must
  // come out unchanged apart from the "_".
  subject.Title = "Tom \xC3\xA4";
  const TScriptExpansion expansion = ExpandScriptFile(file, subject, TScriptCall::Record, TScriptDialect::Script);
  ASSERT_EQ(expansion.Commands.size(), 1u);
  EXPECT_EQ(expansion.Commands[0].Parameters.Text, "Gr\xC3\xBC\xC3\x9F Tom_\xC3\xA4");
  // A file that cannot be read gives an empty expansion, not an exception.
  EXPECT_TRUE(ExpandScriptFile(folder.Path() + "/none.txt", subject, TScriptCall::Record, TScriptDialect::Script)
                  .Commands.empty());
}

}  // namespace
}  // namespace qv
