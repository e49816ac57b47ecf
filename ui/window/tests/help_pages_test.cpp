// Every help topic the program's windows name has its page among the shipped help pages, and the
// pages hang together: a contents page links them all, and their links lead to shipped files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "platform/core/whole_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const fs::path HelpPages = fs::path(QV_SHIPPED_DATA_DIR) / "help";
const fs::path SourceRoot = fs::path(QV_SHIPPED_DATA_DIR).parent_path();

bool SkippedFolder(const fs::path& folder) {
  const std::string name = folder.filename().string();
  return name == "build" || name == "tests" || name.starts_with('.');
}

// Every help page the program's own sources name in a text: a window's SetHelpTopic, a help
// request ("...::/page") or a table of pages with their help topics.
std::set<std::string> TopicsNamedInCode() {
  static const std::regex named(R"re("(?:[^"]*::/)?([A-Za-z0-9_]+\.htm)")re");
  std::set<std::string> topics;
  for (auto entry = fs::recursive_directory_iterator(SourceRoot); entry != fs::recursive_directory_iterator();
       ++entry) {
    if (entry->is_directory() && SkippedFolder(entry->path())) {
      entry.disable_recursion_pending();
      continue;
    }
    const std::string extension = entry->path().extension().string();
    if (!entry->is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    const std::string text = ReadWholeFileText(entry->path());
    if (text.find(".htm\"") == std::string::npos) continue;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), named); match != std::sregex_iterator(); ++match)
      topics.insert((*match)[1]);
  }
  return topics;
}

std::set<std::string> LocalLinks(const std::string& page) {
  static const std::regex link(R"re((?:href|src)="([^"#:]+)[^"]*")re");
  std::set<std::string> links;
  for (auto match = std::sregex_iterator(page.begin(), page.end(), link); match != std::sregex_iterator(); ++match)
    links.insert((*match)[1]);
  return links;
}

TEST(HelpPagesTest, EveryTopicTheWindowsNameHasItsPage) {
  const std::set<std::string> topics = TopicsNamedInCode();
  // The main window's, the download window's and the options pages' topics at least; a scan
  // that misses them is broken.
  ASSERT_THAT(topics, testing::IsSupersetOf({"HelpDirectory.htm", "Help_Download.htm", "Help_OptInet.htm",
                                             "Help_OptLocal.htm"}));
  const std::set<std::string> contentsLinks = LocalLinks(ReadWholeFileText(HelpPages / "index.htm"));
  for (const std::string& topic : topics) {
    EXPECT_TRUE(fs::is_regular_file(HelpPages / topic)) << topic << " has no page";
    EXPECT_TRUE(topic == "index.htm" || contentsLinks.contains(topic)) << "the contents page does not lead to " << topic;
  }
}

TEST(HelpPagesTest, PagesAreGermanAndTheirLinksLeadToShippedFiles) {
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(HelpPages)) {
    if (entry.path().extension() != ".htm") continue;
    ++pages;
    const std::string name = entry.path().filename().string();
    const std::string page = ReadWholeFileText(entry.path());
    EXPECT_THAT(page, testing::HasSubstr("<html lang=\"de\">")) << name;
    EXPECT_THAT(page, testing::HasSubstr("<meta charset=\"utf-8\">")) << name;
    EXPECT_THAT(page, testing::ContainsRegex("<h1>[^<]+</h1>")) << name;
    for (const std::string& link : LocalLinks(page))
      EXPECT_TRUE(fs::is_regular_file(HelpPages / link)) << name << " links to the missing " << link;
  }
  EXPECT_GT(pages, 0);
}

}  // namespace
}  // namespace qv
