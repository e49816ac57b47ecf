/*
 * Tests TxmlParser, which keeps a document as a tree of Txmlobj nodes, and the escaping of its
 * values. SelectPath and ForcePath set the current node, and FindFirstChild and FindNextChild mark
 * a found child below it, to which reads and new nodes then refer. Documents come from lines or
 * files and are written back in a fixed layout. Other tests cover malformed input, the nesting
 * limit and the conversion of typed values.
 */
#include "foundation/support/xml_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/tests/temp_folder.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

void WriteBytes(const std::string& fileName, const std::string& bytes) {
  // Binary mode keeps the CR LF of the test data as given on every platform.
  std::ofstream(fileName, std::ios::binary) << bytes;
}

TEST(XmlEscapeTest, WritesOnlyTheSafeSetAsItIs) {
  struct Case {
    std::string value, written;
  };
  // An escape is &#x with exactly two hex digits of the Windows-1252 code and no semicolon. In
  // "&#x22c" the c is therefore ordinary text. A blank is escaped at the start of a value but not
  // inside it.
  const Case cases[] = {
      {"Az09 *-.@_x", "Az09 *-.@_x"},
      {"a<b>&\"c'", "a&#x3Cb&#x3E&#x26&#x22c&#x27"},
      {"\xC3\xA4\xC3\x9F", "&#xE4&#xDF"},        // a-umlaut, sharp s
      {"\xE2\x82\xAC", "&#x80"},                  // euro sign, Windows-1252 0x80
      {"x\r\ny\t", "x&#x0D&#x0Ay&#x09"},
      {" lead", "&#x20lead"},                     // not taken for indentation when read
      {"", ""},
      // Outside the code page: the UTF-8 bytes themselves, read back as they are.
      {"/home/\xC5\x82ukasz/\xC3\xA4", "&#x2Fhome&#x2F\xC5\x82ukasz&#x2F&#xE4"},
      {"\xE6\x97\xA5 \xF0\x9F\x93\xBA", "\xE6\x97\xA5 \xF0\x9F\x93\xBA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlEscapeValue(c.value), c.written) << c.value;
    EXPECT_EQ(XmlDecodeText(c.written), c.value) << c.written;
  }
}

// These rows run one way: the writer would turn a-umlaut into &#xE4, not into the lower-case or
// raw forms accepted here.
TEST(XmlEscapeTest, DecodesForeignTextAsWellAsItCan) {
  struct Case {
    std::string raw, read;
  };
  const Case cases[] = {
      {"&#xe4&#xC4", "\xC3\xA4\xC3\x84"},         // either case of hex digits
      {"\xC3\xB6l", "\xC3\xB6l"},                 // UTF-8 umlaut from another tool
      {"caf\xC3\xA9", "caf\xC3\xA9"},             // other UTF-8 stays the character it is
      {"\xFC" "ber", "\xC3\xBC" "ber"},           // a lone Windows-1252 byte
      {"&#xZZ&#x4", "&#xZZ&#x4"},                 // no hex pair: left as text
      {"a&amp;b", "a&amp;b"},                     // no other entity is known
  };
  for (const auto& c : cases) EXPECT_EQ(XmlDecodeText(c.raw), c.read) << c.raw;
}

class XmlFileTest : public ::testing::Test {
protected:
  std::string File(const std::string& name) const { return folder_.Path() + "/" + name; }
  TempFolder folder_;
};

TEST_F(XmlFileTest, WritesTheLayoutAndReadsItBackByteForByte) {
  TxmlParser xml;
  // Creates the missing elements of the path and makes the last one current.
  ASSERT_TRUE(xml.ForcePath("settings/v4/windows/frmMain/pos"));
  EXPECT_EQ(xml.CurrentPath(), "/settings/v4/windows/frmMain/pos");
  // The last argument allows the element to be created when it does not exist yet.
  EXPECT_TRUE(xml.WriteInteger("winX", -12, true));
  EXPECT_TRUE(xml.WriteString("title", "K\xC3\xBC" "che & <Bad>", true));
  // Paths start at the top of the document, not at the current node, so this becomes a second
  // top-level element beside settings.
  ASSERT_TRUE(xml.ForcePath("other"));
  EXPECT_TRUE(xml.WriteBool("on", true, true));
  const std::string fileName = File("winsettings.xml");
  ASSERT_TRUE(xml.SaveToFile(fileName, true));

  // Each level is indented by two blanks. A value stands on one line with its tags, and the
  // closing tag of an element with children is followed by an empty line.
  const std::string expected =
      "<?xml version='1.0' encoding='UTF-8' ?>\r\n"
      "<settings>\r\n"
      "  <v4>\r\n"
      "    <windows>\r\n"
      "      <frmMain>\r\n"
      "        <pos>\r\n"
      "          <winX>-12</winX>\r\n"
      "          <title>K&#xFCche &#x26 &#x3CBad&#x3E</title>\r\n"
      "        </pos>\r\n"
      "\r\n"
      "      </frmMain>\r\n"
      "\r\n"
      "    </windows>\r\n"
      "\r\n"
      "  </v4>\r\n"
      "\r\n"
      "</settings>\r\n"
      "\r\n"
      "<other>\r\n"
      "  <on>1</on>\r\n"
      "</other>\r\n"
      "\r\n";
  EXPECT_EQ(ReadWholeFileText(fileName), expected);

  TxmlParser again;
  // The result is the number of lines read, with the header and the empty ones counted. The 9
  // elements are the seven from settings down to title plus other and on; the deepest, winX, is on
  // level 6.
  EXPECT_EQ(again.LoadFromFile(fileName), 22);
  EXPECT_EQ(again.ElementCount(), 9);
  EXPECT_EQ(again.MaxDepth(), 6);
  // Names match in any case, while saving keeps the spelling that was read, as the copy proves.
  ASSERT_TRUE(again.SelectPath("Settings/V4/windows/frmmain/POS"));
  EXPECT_EQ(again.ReadInteger("winX"), -12);
  EXPECT_EQ(again.ReadString("title"), "K\xC3\xBC" "che & <Bad>");
  const std::string copy = File("copy.xml");
  // copy.xml does not exist yet, so saving works without leave to overwrite.
  ASSERT_TRUE(again.SaveToFile(copy, false));
  EXPECT_EQ(ReadWholeFileText(copy), expected);
}

TEST_F(XmlFileTest, KeepsAnExistingFileUnlessToldToOverwrite) {
  const std::string fileName = File("keep.xml");
  WriteBytes(fileName, "old");
  TxmlParser xml;
  xml.ForcePath("a");
  EXPECT_FALSE(xml.SaveToFile(fileName, false));
  EXPECT_EQ(ReadWholeFileText(fileName), "old");
  EXPECT_TRUE(xml.SaveToFile(fileName, true));
  EXPECT_NE(ReadWholeFileText(fileName), "old");
  // A missing folder is not created; saving just reports failure.
  EXPECT_FALSE(xml.SaveToFile(File("missing/x.xml"), true));
}

TEST_F(XmlFileTest, AMissingFileGivesAnEmptyDocument) {
  TxmlParser xml;
  xml.ForcePath("a");
  // The earlier tree is discarded even though nothing could be read, and later reads give empty
  // values instead of failing.
  EXPECT_EQ(xml.LoadFromFile(File("none.xml")), 0);
  EXPECT_EQ(xml.Root(), nullptr);
  EXPECT_FALSE(xml.SelectPath(""));
  EXPECT_EQ(xml.ReadString("a"), "");
  EXPECT_EQ(xml.ReadInteger("a"), 0);
  EXPECT_FALSE(xml.ReadBool("a"));
  EXPECT_EQ(xml.LoadFromFile(folder_.Path()), 0);  // a folder is not readable as a file
}

TEST(XmlParseTest, ReadsElementsTextAndAttributes) {
  TxmlParser xml;
  const std::vector<std::string> lines = {
      "<?xml version=\"1.0\"?>",
      "<!-- channel links -->",
      "\t<links count=\"2\">",
      "  <link id=\"7\" name='Sch\xC3\xB6n' empty=\"\" =x flag><url>http://a/b?c=1</url>",
      "    <title>first</title><title>second</title></link>",
      "  <link id=\"8\" note=\"a b\"><url>x</url></link>",
      "</links>",
  };
  EXPECT_EQ(xml.ParseLines(lines), 7);
  EXPECT_EQ(xml.CurrentNode(), xml.Root());
  EXPECT_EQ(xml.CurrentPath(), "/");
  ASSERT_TRUE(xml.SelectPath("links"));
  ASSERT_TRUE(xml.FindFirstChild("LINK"));
  EXPECT_EQ(xml.GetChildAttribute("ID"), "7");
  EXPECT_EQ(xml.GetChildAttribute("name"), "Sch\xC3\xB6n");
  EXPECT_EQ(xml.GetChildAttribute("empty"), "");
  // Both kinds of quotes are accepted. An empty value, a value without a name and a name without a
  // value are not kept, so an empty attribute cannot be told from an absent one.
  EXPECT_EQ(xml.FoundChild()->Attributes, (std::vector<std::string>{"id=7", "name=Sch\xC3\xB6n"}));
  // A found child is set, so the name is looked up below that link and not below links.
  EXPECT_EQ(xml.ReadString("url"), "http://a/b?c=1");
  EXPECT_EQ(xml.ReadString("title"), "first");  // the first child of that name
  ASSERT_TRUE(xml.FindNextChild());
  EXPECT_EQ(xml.GetChildAttribute("note"), "a b");
  EXPECT_EQ(xml.ReadString("url"), "x");
  EXPECT_FALSE(xml.FindNextChild());
  // The failed search cleared the found child, and without one there are no attributes to read.
  EXPECT_EQ(xml.GetChildAttribute("id"), "");
}

TEST(XmlParseTest, OddInputNeverStallsOrRaises) {
  TxmlParser xml;
  const std::vector<std::string> lines = {
      "</stray>", "<a>one", "two</a>", "<b>x</wrong>", "<c/>", "<> y", "<d", "e>", "<f>  </f>",
  };
  xml.ParseLines(lines);
  const auto& top = xml.Root()->Children;
  // The stray closing tag and the empty <> leave no element behind.
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0]->Name, "a");
  EXPECT_EQ(top[0]->Value, "two");  // a value read in pieces keeps the last
  EXPECT_EQ(top[1]->Name, "b");      // a wrong closing tag closes anyway
  EXPECT_EQ(top[1]->Value, "x");
  const Txmlobj& c = *top[2];
  EXPECT_EQ(c.Name, "c/");  // not self-closing: it stays open
  // A tag has to end on the line it starts on. "<d" therefore makes no element, and "e>" on the
  // next line becomes the value of the element still open.
  EXPECT_EQ(c.Value, "e>");
  ASSERT_EQ(c.Children.size(), 1u);
  EXPECT_EQ(c.Children[0]->Name, "f");
  // A value of blanks alone is read as empty.
  EXPECT_EQ(c.Children[0]->Value, "");
  EXPECT_EQ(xml.UnclosedElements(), 1) << "c/ is still open";
}

TEST(XmlParseTest, CountsTheElementsACutOffDocumentLeavesOpen) {
  TxmlParser xml;
  xml.ParseLines({"<settings><v310><windows>", "<frmMain><pos><winX>1</winX>"});
  // Of the six elements only winX is closed. The count belongs to the last document parsed, and
  // Clear resets it as well.
  EXPECT_EQ(xml.UnclosedElements(), 5);
  xml.ParseLines({"<settings><v310></v310>", "</settings>"});
  EXPECT_EQ(xml.UnclosedElements(), 0);
  xml.ParseLines({"<a><b>"});
  xml.Clear();
  EXPECT_EQ(xml.UnclosedElements(), 0);
}

// Puts all tags on one line, so an error in it names a single line number.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

TEST_F(XmlFileTest, ADocumentNestedTooDeeplyIsRefusedWithAClearError) {
  TxmlParser xml;
  // Exactly MaxXmlDepth levels are still accepted and can be saved; the result 2 is the number of
  // lines.
  EXPECT_EQ(xml.ParseLines({"<?xml?>", Nested(MaxXmlDepth)}), 2);
  EXPECT_EQ(xml.MaxDepth(), MaxXmlDepth);
  EXPECT_EQ(xml.ParseError(), "");
  EXPECT_TRUE(xml.SaveToFile(File("deepest.xml"), true));

  // Far past the limit, as a hostile file would be: refused at once, not a crash when freed.
  const std::string fileName = File("deep.xml");
  WriteBytes(fileName, "<?xml?>\r\n<a>\r\n" + Nested(300'000));
  EXPECT_EQ(xml.LoadFromFile(fileName), 0);
  EXPECT_EQ(xml.Root(), nullptr);
  EXPECT_EQ(xml.ElementCount(), 0);
  EXPECT_EQ(xml.ParseError(), "XML document nested deeper than 1000 elements (line 3); it is not read");
  // The next parse clears the error, so ParseError speaks of the latest document.
  EXPECT_EQ(xml.ParseLines({"<a>x</a>"}), 1);
  EXPECT_EQ(xml.ParseError(), "");
}

TEST_F(XmlFileTest, ATreeBuiltTooDeepIsFreedButNotSaved) {
  TxmlParser xml;
  xml.ForcePath("top");
  // Each new node becomes the current one, so the next goes below it and the tree ends 300,001
  // levels deep. The parser's destructor has to free it without running out of stack.
  for (int i = 0; i < 300'000; ++i) xml.AddNode("e");
  EXPECT_FALSE(xml.SaveToFile(File("deep.xml"), true));
  // The refusal must come before the file is created.
  EXPECT_FALSE(std::filesystem::exists(File("deep.xml")));
}

TEST(XmlPathTest, AFailedSelectionKeepsTheCurrentNode) {
  TxmlParser xml;
  xml.ParseLines({"<a><b>1</b></a>"});
  ASSERT_TRUE(xml.SelectPath("a/b"));
  Txmlobj* b = xml.CurrentNode();
  ASSERT_TRUE(xml.SelectPath("a"));
  ASSERT_TRUE(xml.FindFirstChild(""));
  // A path counts from the top, so "b" is not found although the current node has such a child. An
  // empty step as in "a//b" fails too. The current node survives a failure, but the path text and
  // the found child are cleared.
  for (const char* path : {"a/b/missing", "a/x", "a//b", "b"}) {
    EXPECT_FALSE(xml.SelectPath(path)) << path;
    EXPECT_EQ(xml.CurrentNode()->Name, "a") << path;
    EXPECT_EQ(xml.CurrentPath(), "") << path;
    EXPECT_EQ(xml.FoundChild(), nullptr) << path;
  }
  EXPECT_TRUE(xml.SelectPath("/a/b"));
  EXPECT_EQ(xml.CurrentNode(), b);
  // An empty name reads the value of the node itself.
  EXPECT_EQ(xml.ReadString(""), "1");
}

TEST(XmlPathTest, ReadsAreRelativeToTheFoundChildWhileOneIsSet) {
  TxmlParser xml;
  xml.ParseLines({"<list><item><n>1</n></item><item><n>2</n></item><n>outer</n></list>"});
  ASSERT_TRUE(xml.SelectPath("list"));
  EXPECT_EQ(xml.ReadString("n"), "outer");
  std::vector<int> seen;
  // The loop ends with the found child cleared, so the read after it refers to list again.
  for (bool found = xml.FindFirstChild("item"); found; found = xml.FindNextChild()) {
    seen.push_back(xml.ReadInteger("n"));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(xml.ReadString("n"), "outer");  // the iteration ended without a found child
  ASSERT_TRUE(xml.FindFirstChild(""));
  // An empty name matches any child, and the index is 1 at the first one.
  EXPECT_EQ(xml.ChildIndex(), 1);
  EXPECT_TRUE(xml.AddNode("extra"));
  EXPECT_EQ(xml.CurrentNode()->Parent, xml.FoundChild());  // added below the found child
  // The path adds the new name to that of list and leaves out the item in between, so it does not
  // lead back to this node.
  EXPECT_EQ(xml.CurrentPath(), "/list/extra");
}

TEST(XmlValueTest, TypedReadsAndWrites) {
  TxmlParser xml;
  xml.ParseLines({"<v>"});
  ASSERT_TRUE(xml.SelectPath("v"));
  // A write leaves the written child found, so each read selects the node again.
  const auto readBack = [&xml](const char* name, const std::string& text) {
    xml.WriteString(name, text, true);
    xml.SelectPath("v");
  };
  struct BoolCase {
    std::string text;
    bool value;
  };
  // true, yes and 1 count as true in any case; other texts, "on" included, are false.
  for (const auto& [text, value] : {BoolCase{"True", true}, {"1", true}, {"YES", true},
                                    {"0", false}, {"", false}, {"on", false}}) {
    readBack("b", text);
    EXPECT_EQ(xml.ReadBool("b"), value) << text;
  }
  struct IntCase {
    std::string text;
    int value;
  };
  // Surrounding blanks and a sign are accepted. Trailing letters or a number too large for int
  // give 0, not a partial value.
  for (const auto& [text, value] : {IntCase{"42", 42}, {" -7 ", -7}, {"+3", 3}, {"", 0},
                                    {"12abc", 0}, {"99999999999", 0}}) {
    readBack("i", text);
    EXPECT_EQ(xml.ReadInteger("i"), value) << text;
  }
  EXPECT_TRUE(xml.WriteFloat("f", 12.5, true));
  // The write left f as the found child, so the empty name reads the text just written.
  EXPECT_EQ(xml.ReadString(""), "12.5");
  xml.SelectPath("v");
  EXPECT_DOUBLE_EQ(xml.ReadFloat("f"), 12.5);
  // A comma is read as a decimal sign too, although WriteFloat writes a point.
  readBack("f", "0,25");
  EXPECT_DOUBLE_EQ(xml.ReadFloat("f"), 0.25);
  readBack("f", "x");
  EXPECT_EQ(xml.ReadFloat("f"), 0.0);
  EXPECT_FALSE(xml.WriteString("absent", "1", false));
  // The children are b, i and f: repeated writes reuse the element, and the refused write to
  // "absent" added none.
  EXPECT_EQ(xml.CurrentNode()->Children.size(), 3u);  // each name was made once
}

// Loading and saving again is not lossless: attributes are dropped, and text is kept just for
// elements without children.
TEST_F(XmlFileTest, TextOfParentsAndAttributesAreNotWritten) {
  TxmlParser xml;
  xml.ParseLines({"<a k=\"v\">text<b k=\"w\">1</b></a>", "<c>2</c>"});
  ASSERT_TRUE(xml.SelectPath("a"));
  EXPECT_EQ(xml.ReadString(""), "text");
  const std::string fileName = File("out.xml");
  ASSERT_TRUE(xml.SaveToFile(fileName, true));
  EXPECT_EQ(ReadWholeFileText(fileName),
            "<?xml version='1.0' encoding='UTF-8' ?>\r\n<a>\r\n  <b>1</b>\r\n</a>\r\n\r\n"
            "<c>2</c>\r\n");
}

TEST(XmlValueTest, WritingWithoutADocumentFails) {
  TxmlParser xml;
  // There is no root before ForcePath or a parse, so even a write allowed to create elements
  // returns false.
  EXPECT_FALSE(xml.WriteString("a", "1", true));
  EXPECT_FALSE(xml.AddNode("a"));
  EXPECT_FALSE(xml.FindFirstChild(""));
}

}  // namespace
}  // namespace qv
