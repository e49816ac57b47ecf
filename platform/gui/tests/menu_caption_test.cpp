#include "platform/gui/menu_caption.h"

#include <gtest/gtest.h>

#include <QMenu>

#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/user_input.h"

namespace qv {
namespace {

// What the user reads in a menu entry made from a text of the data.
TEST(MenuCaption, ShowsTheTextAsWrittenAndCutsALongOne) {
  TestApplication();
  const std::string smile = "\xF0\x9F\x98\x80";  // one character outside the basic plane
  struct TCase {
    std::string Text;
    QString Shown;
  };
  const TCase cases[] = {
      {"Tom & Jerry", "Tom & Jerry"},
      {"&&&", "&&&"},
      {std::string(60, 'x'), QString(60, 'x')},
      {std::string(1000, 'x'), QString(57, 'x') + "..."},
      {std::string(56, 'x') + smile + "tail", QString(56, 'x') + "..."},
      {std::string(50, 'x') + " & " + std::string(50, 'y'), QString(50, 'x') + " & " + QString(4, 'y') + "..."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 20));
    QMenu menu;
    menu.addAction(MenuCaption(c.Text));
    EXPECT_EQ(MenuEntries(menu), std::vector<QString>{c.Shown});
  }
}

}  // namespace
}  // namespace qv
