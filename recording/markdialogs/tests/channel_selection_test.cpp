/*
 * Runs the channel picker modally and checks which ids come back. Each action is queued with
 * WhileShown before Execute, since Execute blocks until the action clicks OK or Cancel. The
 * fixture gives six channels and two groups: the first holds all six, Sport holds 2 and 4. The
 * group box puts an entry for all channels in front, so group n of the set-up sits at entry n + 1.
 */
#include "recording/markdialogs/frm_small_channel_selection.h"
#include "platform/gui/testing/user_input.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/enh_combo_box.h"

namespace qv {
namespace {

// The ids of a list, in its order.
std::vector<std::int32_t> Ids(const TIntObjList* list) {
  // A null list gives an empty vector, so a test that must tell no list from an empty one compares
  // the pointer itself.
  std::vector<std::int32_t> ids;
  for (int i = 0; list && i < list->GetCount(); ++i) ids.push_back(list->GetKey(i));
  return ids;
}

std::vector<std::int32_t> RowIds(const TChannelBox& box) {
  std::vector<std::int32_t> ids;
  for (int i = 0; i < box.RowCount(); ++i) ids.push_back(box.Row(i).Channel->ID);
  return ids;
}

// -1 for a channel that group or search hides; the callers index rows with the result unchecked,
// so they ask only for ids on show.
int RowOf(const TChannelBox& box, std::int32_t id) {
  for (int i = 0; i < box.RowCount(); ++i)
    if (box.Row(i).Channel->ID == id) return i;
  return -1;
}

class ChannelSelection : public MarkDialogTest {
protected:
  TfrmSmallChannelSelection dialog_;
};

TEST_F(ChannelSelection, OpensOnTheUsersGroupWithTheCallersTicks) {
  settings_.SelectedGroupIndex = 1;
  auto channels = std::make_unique<TIntObjList>();
  channels->Add(4);
  channels->Add(5);
  dialog_.TitleText = language_.GetText(114300130);
  dialog_.ExplanationText = language_.GetText(114300140);
  WhileShown<TfrmSmallChannelSelection>([&](TfrmSmallChannelSelection& dialog) {
    EXPECT_EQ(dialog.boxGroups->count(), 3);
    EXPECT_EQ(dialog.boxGroups->itemText(0).toStdString(), language_.GetText(114300070));
    EXPECT_EQ(dialog.boxGroups->currentIndex(), 2) << "the user's group, after the entry of all channels";
    EXPECT_EQ(dialog.ChannelBoxAll->RowCount(), 2);
    EXPECT_TRUE(dialog.ChannelBoxAll->Row(RowOf(*dialog.ChannelBoxAll, 4)).Checked);
    EXPECT_EQ(dialog.labExplTitel->text().toStdString(), language_.GetText(114300130));
    dialog.boxGroups->setCurrentIndex(0);
    // Called directly, so the test does not rest on an index set from code reaching the handler.
    dialog.boxGroupsChange();
    SaveSnapshot(RenderWidget(dialog), "small_channel_selection");
    dialog.btnCancel->click();
  });
  EXPECT_FALSE(dialog_.Execute(channels));
  EXPECT_EQ(Ids(channels.get()), (std::vector<std::int32_t>{4, 5})) << "Cancel leaves the list";
  // Entry 0 stands for group 0 - 1 = -1, and Cancel does not bring back the user's group 1.
  EXPECT_EQ(channels_.GetCurrentGroupIndex(), -1) << "the group chosen in the dialog stays chosen";
}

TEST_F(ChannelSelection, NothingTickedGivesNoListAtAll) {
  auto channels = std::make_unique<TIntObjList>();
  channels->Add(2);
  WhileShown<TfrmSmallChannelSelection>([&](TfrmSmallChannelSelection& dialog) {
    // The tick on 2 goes first, so OK meets an empty selection.
    dialog.btnNone->click();
    dialog.btnOK->click();
  });
  EXPECT_TRUE(dialog_.Execute(channels));
  EXPECT_EQ(channels, nullptr) << "all channels, not none";
}

TEST_F(ChannelSelection, TicksSurviveGroupAndSearchChanges) {
  std::unique_ptr<TIntObjList> channels;
  WhileShown<TfrmSmallChannelSelection>([&](TfrmSmallChannelSelection& dialog) {
    TChannelBox& box = *dialog.ChannelBoxAll;
    dialog.boxGroups->setCurrentIndex(0);
    dialog.boxGroupsChange();
    ASSERT_EQ(box.RowCount(), 6);
    box.ToggleCheck(RowOf(box, 1));
    box.ToggleCheck(RowOf(box, 4));
    dialog.boxGroups->setCurrentIndex(2);
    dialog.boxGroupsChange();
    EXPECT_TRUE(box.Row(RowOf(box, 4)).Checked);
    // Channel 2 is ticked while only 2 and 4 are on show, so 1 must keep its tick unseen.
    box.ToggleCheck(RowOf(box, 2));
    dialog.ediSearch->setText("Sender 4");
    EXPECT_EQ(box.RowCount(), 1);
    EXPECT_TRUE(box.Row(0).Checked);
    dialog.ediSearch->setText("");
    dialog.boxGroups->setCurrentIndex(0);
    dialog.boxGroupsChange();
    for (std::int32_t id : {1, 2, 4}) EXPECT_TRUE(box.Row(RowOf(box, id)).Checked) << id;
    EXPECT_FALSE(box.Row(RowOf(box, 3)).Checked);
    dialog.btnOK->click();
  });
  EXPECT_TRUE(dialog_.Execute(channels));
  std::vector<std::int32_t> ids = Ids(channels.get());
  // Only the set of ids matters here, not the order in which they come back.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 4}));
}

// A group chosen between two keystrokes of a search: the channels found are the new group's.
TEST_F(ChannelSelection, TheSearchTakesTheGroupChosenBetweenItsKeystrokes) {
  std::unique_ptr<TIntObjList> channels;
  WhileShown<TfrmSmallChannelSelection>([&](TfrmSmallChannelSelection& dialog) {
    EXPECT_TRUE(ShowActive(dialog));
    const TChannelBox& box = *dialog.ChannelBoxAll;
    const QPoint inSearch(5, dialog.ediSearch->height() / 2);
    UserClick(*dialog.ediSearch, inSearch);
    EXPECT_TRUE(UserTypes("sender"));
    EXPECT_EQ(RowIds(box), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    dialog.boxGroups->setFocus();
    EXPECT_TRUE(UserKey(Qt::Key_Down));
    EXPECT_EQ(dialog.boxGroups->currentText().toStdString(), "Sport");
    EXPECT_EQ(RowIds(box), (std::vector<std::int32_t>{2, 4}));
    UserClick(*dialog.ediSearch, inSearch);
    // The click set the cursor near the front; End moves it behind the word, so that the text
    // becomes "sender 4".
    EXPECT_TRUE(UserKey(Qt::Key_End));
    EXPECT_TRUE(UserTypes(" 4"));
    EXPECT_EQ(RowIds(box), (std::vector<std::int32_t>{4}));
    UserClick(*dialog.btnCancel, {5, dialog.btnCancel->height() / 2});
  });
  EXPECT_FALSE(dialog_.Execute(channels));
}

TEST_F(ChannelSelection, AllTicksOnlyTheChannelsShown) {
  std::unique_ptr<TIntObjList> channels;
  WhileShown<TfrmSmallChannelSelection>([&](TfrmSmallChannelSelection& dialog) {
    dialog.boxGroups->setCurrentIndex(0);
    dialog.boxGroupsChange();
    dialog.ediSearch->setText("Sender 6");
    // One row is on show, so btnAll ticks 6 and leaves the other five, which the null list left
    // unticked.
    dialog.btnAll->click();
    dialog.btnOK->click();
  });
  EXPECT_TRUE(dialog_.Execute(channels));
  EXPECT_EQ(Ids(channels.get()), (std::vector<std::int32_t>{6}));
}

}  // namespace
}  // namespace qv
