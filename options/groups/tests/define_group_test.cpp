/*
 * Drives the group dialog over the fixture's channel set-up and checks both sides of each change:
 * the names in channels_ and the rows, buttons and GroupName of the dialog. Most tests call
 * Prepare and click without a modal loop; those about keys and the result run Execute with actions
 * that act on the shown window. The set-up starts with the groups "Alle" and "Sport" unless a test
 * loads its own.
 */
#include "options/groups/frm_define_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/base/int_obj_list.h"
#include "options/groups/group_list_box.h"
#include "platform/gui/testing/user_input.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/tests/button_test_support.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DefineGroupTest : public MarkDialogTest {
protected:
  // Read from the set-up and not from the list box, so a change that reached only the screen would
  // show.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TChannelGroup& group : channels_.GetGroups()) names.push_back(group.Name);
    return names;
  }
  // Selecting fires boxGroupsClick, which overwrites the name field and refreshes the buttons. A
  // test must therefore select first and set the field's text afterwards.
  void Select(TfrmDefineGroup& dialog, int row) { dialog.boxGroups->item(row)->setSelected(true); }
};

TEST_F(DefineGroupTest, ProposesTheButtonTextAsAName) {
  TfrmDefineGroup dialog;
  dialog.Prepare(channels_);
  EXPECT_EQ(dialog.ediNew->text().toStdString(), "NEUEGRUPPE");
  EXPECT_EQ(dialog.ediNew->maxLength(), 40);
  EXPECT_EQ(dialog.boxGroups->count(), 2);
  // The same address, not just equal contents: the row borrows the group's own list.
  EXPECT_EQ(dialog.boxGroups->GroupOf(1), channels_.GetGroups()[1].Channels.get());
  EXPECT_EQ(dialog.Caption(), "Sendergruppen");
}

TEST_F(DefineGroupTest, WithOneGroupDeleteAndTheMovesAreOff) {
  channels_.LoadGroups({"group=[Alle]=1;2;"});
  TfrmDefineGroup dialog;
  dialog.Prepare(channels_);
  Select(dialog, 0);
  EXPECT_TRUE(dialog.btnRename->isEnabled());
  EXPECT_FALSE(dialog.btnDelete->isEnabled());
  EXPECT_FALSE(dialog.btnChForw->isEnabled());
  EXPECT_FALSE(dialog.btnChBack->isEnabled());
  // Called directly, past the disabled button, to reach the handler's own check.
  dialog.btnDeleteClick();
  EXPECT_EQ(channels_.GetGroups().size(), 1u) << "the last group stays";
  EXPECT_FALSE(dialog.Changed);
}

TEST_F(DefineGroupTest, NamesMayRepeatAndBlanksStayOnlyOnNewGroups) {
  TfrmDefineGroup dialog;
  dialog.Prepare(channels_);
  dialog.ediNew->setText("News");
  dialog.btnNewGroup->click();
  // The field keeps its text after a create, so the second click makes a second group of the same
  // name.
  dialog.btnNewGroup->click();
  EXPECT_THAT(Names(), ElementsAre("Alle", "Sport", "News", "News"));
  EXPECT_EQ(dialog.boxGroups->count(), 4);
  EXPECT_EQ(dialog.GroupName, "News");

  dialog.ediNew->setText("  Kino  ");
  dialog.btnNewGroup->click();
  EXPECT_EQ(Names().back(), "  Kino  ");
  // Row 3 is the second of the two "News" groups; a rename that went by name could hit row 2
  // instead.
  Select(dialog, 3);
  dialog.ediNew->setText("  Sport  ");
  dialog.btnRename->click();
  EXPECT_THAT(Names(), ElementsAre("Alle", "Sport", "News", "Sport", "  Kino  "));
  EXPECT_EQ(dialog.boxGroups->item(3)->text().toStdString(), "Sport");
  EXPECT_EQ(dialog.GroupName, "Sport");
  EXPECT_EQ(channels_.GetGroups()[2].Name, "News") << "the rename touched only the chosen one of two equal names";

  dialog.ediNew->setText("   ");
  EXPECT_FALSE(dialog.btnNewGroup->isEnabled());
  // Rename depends on the selection alone and is still enabled here, so it is the handler that
  // refuses the blank name.
  dialog.btnRename->click();
  EXPECT_EQ(Names()[3], "Sport") << "a blank name is not given";
  EXPECT_TRUE(dialog.Changed);
}

TEST_F(DefineGroupTest, MovesFollowTheRowAndDeleteLeavesNoName) {
  channels_.LoadGroups({"group=[A]=1;", "group=[B]=2;3;", "group=[C]="});
  TfrmDefineGroup dialog;
  dialog.Prepare(channels_);
  Select(dialog, 0);
  EXPECT_FALSE(dialog.btnChForw->isEnabled());
  // The first click gives B, A, C, the second B, C, A. The second one works only because the
  // selection moves along with A.
  dialog.btnChBack->click();
  dialog.btnChBack->click();
  EXPECT_THAT(Names(), ElementsAre("B", "C", "A"));
  EXPECT_EQ(dialog.SelectedIndex(), 2);
  EXPECT_FALSE(dialog.btnChBack->isEnabled());
  dialog.btnChForw->click();
  EXPECT_THAT(Names(), ElementsAre("B", "A", "C"));
  EXPECT_EQ(dialog.boxGroups->GroupOf(0)->GetCount(), 2) << "the counts follow their groups";

  // No create or rename has set GroupName in this test, so a value is put there to make the
  // clearing visible. The click then deletes A, still selected in row 1.
  dialog.GroupName = "x";
  dialog.btnDelete->click();
  EXPECT_THAT(Names(), ElementsAre("B", "C"));
  EXPECT_EQ(dialog.boxGroups->count(), 2);
  EXPECT_EQ(dialog.SelectedIndex(), -1);
  EXPECT_TRUE(dialog.GroupName.empty());
  EXPECT_TRUE(dialog.Changed);
}

// The two move buttons share the list's height and show their face over all of it.
TEST_F(DefineGroupTest, MoveButtonsShowTheirWholeClickArea) {
  TfrmDefineGroup dialog;
  dialog.Prepare(channels_);
  dialog.resize(560, 380);
  ASSERT_TRUE(ShowActive(dialog));
  for (TSpeedButton97* button : {dialog.btnChForw, dialog.btnChBack}) {
    const int x = button->width() / 2, h = button->height();
    // At the smallest size each button is 74 high. The larger window takes them past that, so a
    // face that did not grow with its button would leave points unpainted.
    ASSERT_GT(h, 80);
    EXPECT_THAT(UnpaintedPoints(dialog, *button, {{x, 3}, {x, h / 4}, {x, h - 4}}), IsEmpty())
        << button->objectName().toStdString();
  }
}

TEST_F(DefineGroupTest, ExecuteRunsModallyAndReportsChanges) {
  TfrmDefineGroup dialog;
  // Set up before Execute, which does not return until the dialog closes.
  WhileShown<TfrmDefineGroup>([](TfrmDefineGroup& shown) {
    shown.ediNew->setText("Kino");
    // Creates the group without closing, so the dialog is still there for the snapshot and for
    // Escape.
    PressKey(&shown, Qt::Key_Return);
    shown.resize(560, 380);
    SaveSnapshot(RenderWidget(shown), "define_group");
    PressKey(&shown, Qt::Key_Escape);
  });
  // Escape ends the dialog but does not take the created group back.
  EXPECT_TRUE(dialog.Execute(channels_));
  EXPECT_EQ(Names().back(), "Kino");
  TfrmDefineGroup unchanged;
  WhileShown<TfrmDefineGroup>([](TfrmDefineGroup& shown) { shown.btnClose->click(); });
  EXPECT_FALSE(unchanged.Execute(channels_));
}

// The dialog opens with its proposal selected in the name field: what the user types replaces
// it, and Enter creates the group of that name.
TEST_F(DefineGroupTest, TypingReplacesTheProposedName) {
  TfrmDefineGroup dialog;
  bool changed = false;
  // The keys are typed without touching the field first, so the test passes only if the dialog
  // gives it the focus and selects the proposal; otherwise the new name would not be plain "Kino".
  const int shown = CountModalWindows([&] { changed = dialog.Execute(channels_); }, [](QWidget&) {
    EXPECT_TRUE(UserTypes("Kino"));
    EXPECT_TRUE(UserKey(Qt::Key_Return));
    EXPECT_TRUE(UserKey(Qt::Key_Escape));
  });
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(changed);
  EXPECT_THAT(Names(), ElementsAre("Alle", "Sport", "Kino"));
  EXPECT_EQ(dialog.GroupName, "Kino");
}

}  // namespace
}  // namespace qv
