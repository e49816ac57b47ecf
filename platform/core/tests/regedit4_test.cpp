/*
 * Checks the REGEDIT4 text form of a registry tree in both directions. One test compares the
 * written text exactly, the next writes values and parses them back, and the others parse
 * hand-made text, sound and damaged. For damaged text the parser must still return a tree with
 * whatever could be read, along with the line, the reason and the number of skipped lines.
 */
#include "platform/core/regedit4.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// Holds each byte value from 0 to 255 once, in rising order, so a byte lost or changed on the way
// shows up.
std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// Keys and values are added out of order on purpose: "Empty" comes after "Software" and "Path"
// before "Blob", but the expected text lists them sorted.
TRegKey SampleHive() {
  TRegKey root;
  root.name = "HKEY_CURRENT_USER";
  TRegKey& key = root.AddSubKey("Software").AddSubKey("Ostrel-Systems").AddSubKey("Quorvane");
  key.SetValue("", REG_SZ, "default");
  key.SetValue("Path", REG_SZ, "C:\\Programme\\\"Quorvane\"");
  // A DWORD is held as four bytes, lowest first, so 2a 00 00 00 is written as dword:0000002a. The
  // explicit length keeps the zero bytes, at which a plain literal would end.
  key.SetValue("LogWin", REG_DWORD, std::string("\x2a\0\0\0", 4));
  key.SetValue("Blob", REG_BINARY, std::string("\x00\xff\x10", 3));
  key.SetValue("List", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
  root.AddSubKey("Empty");
  return root;
}

TEST(Regedit4, WritesTheTextForm) {
  EXPECT_EQ(FormatRegedit4(SampleHive(), "HKEY_CURRENT_USER"),
            "REGEDIT4\n"
            "\n[HKEY_CURRENT_USER]\n"
            "\n[HKEY_CURRENT_USER\\Empty]\n"
            "\n[HKEY_CURRENT_USER\\Software]\n"
            "\n[HKEY_CURRENT_USER\\Software\\Ostrel-Systems]\n"
            "\n[HKEY_CURRENT_USER\\Software\\Ostrel-Systems\\Quorvane]\n"
            "@=\"default\"\n"
            "\"Blob\"=hex:00,ff,10\n"
            "\"List\"=hex(7):61,00,62,00,00\n"
            "\"LogWin\"=dword:0000002a\n"
            "\"Path\"=\"C:\\\\Programme\\\\\\\"Quorvane\\\"\"\n");
}

TEST(Regedit4, EveryValueComesBackWithTypeAndBytes) {
  struct Case {
    std::uint32_t type;
    std::string data;
  };
  // A type must survive even where its usual notation cannot hold the data, as with a string
  // containing a zero byte or a DWORD of one byte.
  const Case cases[] = {
      {REG_SZ, "Grüße, 10 €"},
      {REG_SZ, "line one\r\nline two"},  // line breaks
      {REG_SZ, std::string("a\0b", 3)},  // a zero byte
      {REG_SZ, "\xE4\xF6"},              // bytes that are not UTF-8
      {REG_SZ, ""},
      {REG_DWORD, std::string("\xff\xff\xff\xff", 4)},
      {REG_DWORD, "\x01"},       // a DWORD of the wrong size
      {REG_BINARY, AllBytes()},  // long enough to continue over many lines
      {REG_BINARY, ""},
      {REG_MULTI_SZ, std::string("Köln\0Düsseldorf\0\0", 20)},
      {REG_EXPAND_SZ, std::string("%TEMP%\0", 7)},
      {0x0B, std::string(8, '\x07')},  // a type this program does not use
  };
  for (const Case& c : cases) {
    TRegKey root;
    root.name = "HKEY_LOCAL_MACHINE";
    // The name holds quotes, a backslash and umlauts, so it needs escaping when written and
    // undoing when read.
    root.AddSubKey("K").SetValue("Wert \"ä\\ü\"", c.type, c.data);
    const std::string text = FormatRegedit4(root, "HKEY_LOCAL_MACHINE");
    const TRegedit4Content back = ParseRegedit4(text, "HKEY_LOCAL_MACHINE");
    ASSERT_FALSE(back.damage) << text;
    const TRegKey* key = back.root->FindSubKey("k");
    ASSERT_NE(key, nullptr) << text;
    // Looked up in capitals to show that case is ignored for umlauts too; the name found must
    // still have its first spelling.
    const TRegValue* value = key->FindValue("WERT \"Ä\\Ü\"");
    ASSERT_NE(value, nullptr) << text;
    EXPECT_EQ(value->name, "Wert \"ä\\ü\"");
    EXPECT_EQ(value->type, c.type) << text;
    EXPECT_EQ(value->data, c.data) << text;
  }
}

TEST(Regedit4, ReadsRegeditStyleInput) {
  // Covers what the writer's expected text above does not contain: CRLF line ends, a comment, a
  // root name in small letters, spaces in a hex list, a list continued after a backslash, and a
  // DWORD with fewer than eight digits.
  const TRegedit4Content content = ParseRegedit4(
      "REGEDIT4\r\n\r\n; comment\r\n[hkey_current_user\\A\\B]\r\n"
      "\"Bin\"=hex:01, 02,\\\r\n  03\r\n\"Num\"=dword:2A\r\n",
      "HKEY_CURRENT_USER");
  ASSERT_FALSE(content.damage);
  const TRegKey* key = content.root->Find({"a", "b"});
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->FindValue("bin")->data, "\x01\x02\x03");
  EXPECT_EQ(key->FindValue("num")->data, std::string("\x2a\0\0\0", 4));
}

TEST(Regedit4, DamagedTextKeepsWhatCanBeRead) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t line;
    std::string reason;
    // Counts the lines dropped, which can exceed the one at fault: a bad section takes its two
    // values with it, making 3. A missing header drops nothing.
    std::size_t skipped;
    std::size_t valuesKept;  // in [HKEY_CURRENT_USER\K], "Good" among them
  };
  const std::string start = "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"Good\"=dword:00000001\n";
  // A last line without its line end counts as cut off, while the same sort of fault in a finished
  // line is unreadable. So "REGED" is a cut line rather than a missing header.
  const Case cases[] = {
      {"cut in a value", start + "\"Cut\"=dword:000", 5, "line cut off", 1, 1},
      {"cut in a hex list", start + "\"Cut\"=hex:01,\\\n  02", 6, "line cut off", 1, 1},
      {"unquoted name", start + "Bad=1\n\"Next\"=\"x\"\n", 5, "unreadable line", 1, 2},
      {"bad escape", start + "\"A\"=\"x\\n\"\n", 5, "unreadable line", 1, 1},
      {"bad hex", start + "\"A\"=hex:1,2\n", 5, "unreadable line", 1, 1},
      {"trailing comma", start + "\"A\"=hex:01,\n", 5, "unreadable line", 1, 1},
      {"bad section drops its values",
       start + "[HKEY_LOCAL_MACHINE\\X]\n\"A\"=\"x\"\n\"B\"=\"y\"\n", 5, "unreadable line", 3, 1},
      {"value before any section",
       "REGEDIT4\n\"A\"=\"x\"\n[HKEY_CURRENT_USER\\K]\n\"Good\"=dword:1\n", 2, "unreadable line", 1,
       1},
      {"no header", "[HKEY_CURRENT_USER\\K]\n\"Good\"=dword:1\n", 1, "no REGEDIT4 header", 0, 1},
      {"empty file", "", 1, "no REGEDIT4 header", 0, 0},
      {"cut header", "REGED", 1, "line cut off", 1, 0},
  };
  for (const Case& c : cases) {
    const TRegedit4Content content = ParseRegedit4(c.text, "HKEY_CURRENT_USER");
    ASSERT_TRUE(content.damage) << c.name;
    EXPECT_EQ(content.damage->line, c.line) << c.name;
    EXPECT_EQ(content.damage->reason, c.reason) << c.name;
    EXPECT_EQ(content.damage->skippedLines, c.skipped) << c.name;
    const TRegKey* key = content.root->FindSubKey("K");
    // The key is absent when the text had no readable section, as in the empty file, and that
    // counts as no values.
    EXPECT_EQ(key == nullptr ? 0 : key->values.size(), c.valuesKept) << c.name;
    EXPECT_EQ(key != nullptr && key->FindValue("Good") != nullptr, c.valuesKept > 0) << c.name;
  }
}

}  // namespace
}  // namespace qv
