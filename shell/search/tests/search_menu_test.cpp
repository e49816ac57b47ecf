// The search window's menu as the user opens it: a right-click on the window, on the search
// field or on the time box.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>

#include "platform/gui/testing/user_input.h"
#include "shell/search/tests/search_fixture.h"
#include "ui/controls/enh_combo_box.h"

namespace qv::test {
namespace {

TEST_F(SearchWindowTest, ARightClickOnTheWindowOrItsFieldsOpensTheMenu) {
  TfrmSearch& window = MakeWindow();
  window.Execute(&data_);
  ASSERT_TRUE(ShowActive(window));
  const std::vector<QString> entries{"Suche starten", "Verlauf löschen", "Eintrag aus dem Verlauf löschen"};
  const std::pair<QWidget*, const char*> places[] = {
      {window.ediSearch->lineEdit(), "search field"}, {window.boxTime, "time box"}, {window.pnlWork, "window"}};
  for (const auto& [control, name] : places) {
    SCOPED_TRACE(name);
    UserRightClick(window, control->mapTo(&window, QPoint(3, 3)));
    QMenu* menu = OpenPopupMenu();
    ASSERT_EQ(menu, window.PopupMenu);
    EXPECT_EQ(MenuEntries(*menu), entries);
    menu->close();
  }
}

}  // namespace
}  // namespace qv::test
