/*
 * Runs TExtensions against a small Extensions.xml with two channels and a real QMenu. The fixture
 * writes the file and notes each image index asked for; the tests load it, switch channels and
 * compare the captions left in the menu. A fake shell records opened addresses, so no browser
 * starts.
 */
#include "download/weblinks/extensions.h"

#include <gtest/gtest.h>

#include <fstream>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "foundation/codecs/pc1.h"
#include "platform/core/tests/temp_folder.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/shell_open.h"

namespace qv {
namespace {

class ExtensionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string secret = PC1EncryptString("https://stream.example/zdf", TCodePageBytes::FromText(TExtensions::DefaultLinkKey));
    // "URL" and "PC" are in capitals on purpose, as both attributes are compared without regard to
    // case.
    std::ofstream(folder_.Path() + "/Extensions.xml")
        << "<extensions>\n<channels>\n"
        << "<KANUM_0000005>\n"
        << "<join type=\"URL\" display=\"Mediathek\" icon=\"tv\">http://www.example.org/mediathek</join>\n"
        << "<join type=\"mail\" display=\"Post\">mailto:a@example.org</join>\n"
        << "<join type=\"url\" display=\"Live\" icon=\"zattoo\" crypt=\"PC\">" << secret << "</join>\n"
        << "<join type=\"url\" display=\"Datei\">file:///etc/passwd</join>\n"
        << "</KANUM_0000005>\n"
        << "<KANUM_0000012>\n<join type=\"url\" display=\"Sender\">www.example.net</join>\n</KANUM_0000012>\n"
        << "</channels>\n</extensions>\n";
    links_.FileName = folder_.Path() + "/Extensions.xml";
    links_.OnGetImage = [this](int index) {
      images_.push_back(index);
      return QIcon();
    };
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (QAction* action : menu_.actions()) captions.push_back(action->text().toStdString());
    return captions;
  }

  // Comes before menu_, because Qt needs an application object before the first widget is made.
  QApplication& application_ = TestApplication();
  TempFolder folder_;
  TExtensions links_;
  QMenu menu_;
  std::vector<int> images_;
};

TEST_F(ExtensionsTest, ElementNamesHaveSevenDigits) {
  EXPECT_EQ(TExtensions::ChannelElementName(5), "KANUM_0000005");
  EXPECT_EQ(TExtensions::ChannelElementName(1234567), "KANUM_1234567");
}

TEST_F(ExtensionsTest, UrlLinksOfTheChannelAreAddedAndDeciphered) {
  // An item that TExtensions did not add; it has to survive each change of channel.
  menu_.addAction("Senderinfo");
  ASSERT_TRUE(links_.Load());
  links_.AddChannelMenuItems(5, &menu_);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Senderinfo", "Mediathek", "Live", "Datei"}));
  // "Datei" names no icon and asks for image 0. The "mail" entry is skipped before an image is
  // asked for.
  EXPECT_EQ(images_, (std::vector<int>{26, 27, 0}));
  ASSERT_TRUE(links_.Links);
  EXPECT_EQ((*links_.Links)[1]->URL, "https://stream.example/zdf");

  TFakeShellOpen shell;
  ScopedService<TShellOpen> useShell(shell);
  // Of the four items only two open something: "Senderinfo" has no link, and the file address is
  // not a web address.
  for (QAction* action : menu_.actions()) action->trigger();
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"http://www.example.org/mediathek", "https://stream.example/zdf"}));

  links_.AddChannelMenuItems(12, &menu_);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Senderinfo", "Sender"}));
  // Channel 7 has no element. This also empties Links before menu_ is destroyed, which happens
  // ahead of links_.
  links_.AddChannelMenuItems(7, &menu_);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Senderinfo"}));
  EXPECT_FALSE(links_.Links);
}

TEST_F(ExtensionsTest, WithoutTheFileNoLinkIsAdded) {
  links_.FileName = folder_.Path() + "/missing.xml";
  EXPECT_FALSE(links_.Load());
  links_.AddChannelMenuItems(5, &menu_);
  EXPECT_TRUE(menu_.actions().isEmpty());
}

}  // namespace
}  // namespace qv
