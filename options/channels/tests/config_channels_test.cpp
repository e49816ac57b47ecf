/*
 * Drives the channel-group dialog through its widgets, handlers and keys, and checks what reaches
 * the working copy, the channel set-up and the user settings. Tests of OK and Cancel go through
 * Run, which arranges the user's steps and the answer to a question before the modal Execute; many
 * others call Prepare and work on the dialog in place, so they look at the working copy. The
 * fixture lends its own set-up, settings and countries to each dialog, which is why a test adjusts
 * these before it calls Prepare. Expected groups are written as channel numbers in group order.
 */
#include "options/channels/frm_config_channels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QImage>

#include "platform/gui/bitmap.h"
#include "platform/gui/testing/user_input.h"

#include "foundation/base/common_db.h"
#include "foundation/files/global_paths.h"
#include "foundation/support/countries.h"
#include "options/balloons/frm_styled_balloon.h"
#include "options/channels/search_keys.h"
#include "options/channels/tests/generated_line_up.h"
#include "foundation/graphics/color_math.h"
#include "options/groups/frm_define_group.h"
#include "options/groups/group_list_box.h"
#include "platform/core/program_messages.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/tests/button_test_support.h"
#include "ui/channellist/channel_box.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/skin/skin_new.h"
#include "ui/window/frm_question.h"

namespace qv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads the keys by index, so the result keeps the list's order and a comparison checks the
// sequence as well as the members.
std::vector<std::int32_t> Ids(const TIntObjList& list) {
  std::vector<std::int32_t> ids;
  for (int i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetKey(i));
  return ids;
}

// The channel set-up's messages as a registered window hears them, with the group [Sport] as
// it was when each arrived.
struct TSetupListener {
  explicit TSetupListener(TChSetup& setup) : setup_(setup) {
    handle_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
      // The group is read while the message is being handled, which tells a message that comes
      // before the change from one that comes after it. Index 1 means the set-up needs at least
      // two groups whenever it notifies this listener.
      if (msg == WM_QV_CHANNELSETUP) Heard.push_back({static_cast<int>(wParam), Ids(*setup_.GetGroups()[1].Channels)});
      return 0;
    });
    setup_.RegisterWindow(handle_);
  }
  // The window leaves the set-up's list before its handle is freed; the other way round the set-up
  // would for a moment hold a handle that no longer exists.
  ~TSetupListener() {
    setup_.UnregisterWindow(handle_);
    DeallocateHWnd(handle_);
  }
  // One entry per message in order of arrival: its wParam and a copy of the group's channel
  // numbers, which later changes to the group do not touch.
  std::vector<std::pair<int, std::vector<std::int32_t>>> Heard;

private:
  TChSetup& setup_;
  HWND handle_ = 0;
};

// Adds a country table and a logo manager to the set-up and settings of the base fixture. The
// dialogs get pointers to these members, and being fixture members they outlive every dialog a
// test body creates.
class ConfigChannelsTest : public MarkDialogTest {
protected:
  ConfigChannelsTest() {
    countries_.BuildCountryTable();
    // Channels 1 to 6 in the first group, 2 and 4 in the second: the same contents the tests
    // expect in the set-up when they start.
    settings_.ChannelGroupLines = {"group=[Alle]=1;2;3;4;5;6;", "group=[Sport]=2;4;"};
  }

  TConfigChannelsServices Services() { return {&settings_, &channels_, &countries_, &logos_, {}}; }

  // Sends the press straight to the widget, so its handler has run when this returns. The event
  // carries no text, so whatever a key types has to come from its key code and modifiers.
  static void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
  }

  // Runs the dialog with the user's steps and the answer to a question, when one comes.
  bool Run(std::function<void(TfrmConfigChannels&)> steps, int answer = mrNone) {
    TfrmConfigChannels dialog(Services());
    // The answers and the steps must both be in place before Execute, because it returns only
    // after the modal run has ended. A question is answered by clicking the button whose
    // DialogResult equals the wanted answer.
    Answerer<TfrmQuestion> answers([&](TfrmQuestion& question) {
      for (TSpeedButton97* button : question.ButtonList)
        if (button->DialogResult == answer) button->click();
    });
    WhileShown<TfrmConfigChannels>(steps);
    return dialog.Execute();
  }

  TCountries countries_;
  TCommonDB logos_;
};

TEST_F(ConfigChannelsTest, OkWithoutChangesTakesNothingOver) {
  TSetupListener listener(channels_);
  const auto lines = settings_.ChannelGroupLines;
  EXPECT_FALSE(Run([](TfrmConfigChannels& shown) { shown.btnOK->click(); }));
  // Posted messages arrive only when the queue is worked off, so without this call the check for
  // silence would miss them.
  ProcessMessages();
  EXPECT_TRUE(listener.Heard.empty());
  EXPECT_EQ(settings_.ChannelGroupLines, lines);
  EXPECT_THAT(Ids(*channels_.GetGroups()[1].Channels), ElementsAre(2, 4));
}

// Cancel after a change asks; Yes takes it over as OK does, No drops it, Abort keeps the dialog.
TEST_F(ConfigChannelsTest, CancelAfterAChangeAsks) {
  // Makes the second group current, adds channel 1 to it and cancels. The group goes from 2, 4 to
  // 2, 4, 1, and Modified is what makes Cancel ask.
  const auto addFirstToSport = [](TfrmConfigChannels& shown) {
    shown.boxGroups->setCurrentIndex(1);
    shown.boxGroupsChange();
    shown.ChannelBoxAll->SelectChannel(shown.WorkSetup->FindChannel(1, 0), false);
    shown.btnAddChannel->click();
    EXPECT_TRUE(shown.Modified);
    shown.btnCancel->click();
  };
  {
    // The listener lives only in this block, so it hears the run answered with Yes but not the
    // reloading of the groups or the later runs.
    TSetupListener listener(channels_);
    EXPECT_TRUE(Run(addFirstToSport, mrYes));
    ProcessMessages();
    EXPECT_THAT(Ids(*channels_.GetGroups()[1].Channels), ElementsAre(2, 4, 1));
    EXPECT_EQ(settings_.ChannelGroupLines[1], "group=[Sport]=2;4;1;");
    ASSERT_EQ(listener.Heard.size(), 2u);
    EXPECT_EQ(listener.Heard[0].first, 0) << "sent before the set-up changed";
    // Still the old contents, although the take-over is long finished, because the listener copied
    // the group when this message came.
    EXPECT_THAT(listener.Heard[0].second, ElementsAre(2, 4));
    EXPECT_EQ(listener.Heard[1].first, 1) << "posted once it changed";
  }
  // The first run left channel 1 in the second group. Reloading the set-up gives the run with No a
  // start at 2, 4, so that an unchanged group proves something; the settings keep the line written
  // by the first run.
  channels_.LoadGroups({"group=[Alle]=1;2;3;4;5;6;", "group=[Sport]=2;4;"});
  EXPECT_FALSE(Run(addFirstToSport, mrNo));
  EXPECT_THAT(Ids(*channels_.GetGroups()[1].Channels), ElementsAre(2, 4));

  bool stayed = false;
  EXPECT_TRUE(Run(
      [&](TfrmConfigChannels& shown) {
        addFirstToSport(shown);
        // The click on Cancel returns after the question has been answered, so the dialog's state
        // can be read at once. The click on OK that follows ends the modal run, which Abort left
        // going.
        stayed = shown.isVisible() && shown.ModalResult == mrNone;
        shown.btnOK->click();
      },
      mrAbort));
  EXPECT_TRUE(stayed) << "Abort keeps the dialog open";
}

// On OK a grouped channel whose record names a related channel in no group gives that channel
// its place in every group; a related channel that is grouped already, missing, or named by
// an earlier grouped channel is not taken.
TEST_F(ConfigChannelsTest, OkTakesRelatedChannelsIntoTheGroups) {
  test::LoadNumberedLineUp(channels_, 8);
  channels_.LoadGroups({"group=[Alle]=1;2;3;4;5;", "group=[Sport]=2;4;"});
  // One pair for each case. Channel 1 names 99, which is missing; 2 names 7, which is in no group
  // and so replaces 2 in both groups; 3 names 4, which is grouped already; 5 names 7 too, but 2
  // comes first. With channel 6 added by hand, the first group becomes 1, 7, 3, 4, 5, 6 and the
  // second 7, 4.
  const std::pair<std::int32_t, std::uint8_t> related[] = {{1, 99}, {2, 7}, {3, 4}, {5, 7}};
  for (const auto& [channel, relatedId] : related) channels_.FindChannel(channel, 0)->ChannelFlag72 = relatedId;
  EXPECT_TRUE(Run([](TfrmConfigChannels& shown) {
    // Sender 6 added to the group by the keyboard, then OK.
    EXPECT_TRUE(ShowActive(shown));
    TChannelBox& all = *shown.ChannelBoxAll;
    // Five full rows plus half a row down is the middle of the sixth row, which shows channel 6.
    UserClick(*all.viewport(), {20, 5 * all.DefaultNodeHeight() + all.DefaultNodeHeight() / 2});
    EXPECT_TRUE(UserKey(Qt::Key_Return));
    UserClick(*shown.btnOK, {10, 10});
  }));
  EXPECT_THAT(Ids(*channels_.GetGroups()[0].Channels), ElementsAre(1, 7, 3, 4, 5, 6));
  EXPECT_THAT(Ids(*channels_.GetGroups()[1].Channels), ElementsAre(7, 4));
  // The number alone would not be enough: the dialog and its working copy are gone by now, so the
  // entry has to point to the set-up's own channel object.
  EXPECT_EQ(channels_.GetGroups()[1].Channels->GetObject(0), channels_.FindChannel(7, 0));
  EXPECT_EQ(settings_.ChannelGroupLines[1], "group=[Sport]=7;4;");
}

TEST_F(ConfigChannelsTest, ListStylesAreThreeAndTheRightListShowsTheNextOne) {
  // 270 is none of the three styles 600, 610 and 620. Prepare turns it into 610 and writes that
  // back to the settings.
  settings_.ConfigChannelBoxStyle = 270;
  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  EXPECT_EQ(dialog.ChannelBoxAll->StyleType(), 610u);
  EXPECT_EQ(dialog.ChannelBoxSel->StyleType(), 611u);
  EXPECT_EQ(settings_.ConfigChannelBoxStyle, 610);
  std::vector<std::uint32_t> cycle;
  // From 610 the three clicks give 620, 600 and 610 again, so the cycle closes. The right list
  // stays one above the left, and each step is stored at once.
  for (int i = 0; i < 3; ++i) {
    dialog.btnSwSize->click();
    cycle.push_back(dialog.ChannelBoxAll->StyleType());
    EXPECT_EQ(dialog.ChannelBoxSel->StyleType(), cycle.back() + 1);
    EXPECT_EQ(settings_.ConfigChannelBoxStyle, static_cast<std::int32_t>(cycle.back()));
  }
  EXPECT_THAT(cycle, ElementsAre(620u, 600u, 610u));
}

TEST_F(ConfigChannelsTest, MovesKeepTheOrderOfTheSelectedChannels) {
  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  ASSERT_EQ(dialog.CurrentGroup, dialog.WorkSetup->GetGroups()[0].Channels.get());
  TChannelBox& box = *dialog.ChannelBoxSel;
  // Rows count from 0, so these clicks select channels 3, 4 and 6, a selection with a gap. Moving
  // it to the front closes the gap but keeps 3, 4, 6 in that order.
  box.ClickRow(2);
  box.ClickRow(3, Qt::ControlModifier);
  box.ClickRow(5, Qt::ControlModifier);
  dialog.UpdateButtons();
  EXPECT_TRUE(dialog.btnMoveFirst->isEnabled());
  dialog.btnMoveFirst->click();
  EXPECT_THAT(Ids(*dialog.CurrentGroup), ElementsAre(3, 4, 6, 1, 2, 5));
  EXPECT_FALSE(dialog.btnMoveFirst->isEnabled());
  // An order made by hand matches none of the sort choices, so the box shows no entry.
  EXPECT_EQ(dialog.boxSort->currentIndex(), -1);
  EXPECT_TRUE(dialog.Modified);
  // This button moves towards the end of the list: the block 3, 4, 6 goes down one row and channel
  // 1 takes the place before it.
  dialog.btnChBack->click();
  EXPECT_THAT(Ids(*dialog.CurrentGroup), ElementsAre(1, 3, 4, 6, 2, 5));
  dialog.btnMoveLast->click();
  EXPECT_THAT(Ids(*dialog.CurrentGroup), ElementsAre(1, 2, 5, 3, 4, 6));
  // A click without Control replaces the selection, so only channel 1 is removed and not the block
  // moved before.
  box.ClickRow(0);
  dialog.btnChnRemove->click();
  EXPECT_THAT(Ids(*dialog.CurrentGroup), ElementsAre(2, 5, 3, 4, 6));

  dialog.boxSort->setCurrentIndex(1);
  dialog.boxSortChange();
  EXPECT_THAT(Ids(*dialog.CurrentGroup), ElementsAre(2, 3, 4, 5, 6));
  // Sorting rewrites the group itself and not just the view, so the group and the list on the
  // right must agree.
  EXPECT_THAT(Ids(box.GetChannelList()), ElementsAre(2, 3, 4, 5, 6));
}

// The move buttons show their face over the whole area that takes their clicks, and no button
// shows the skin's key colour.
TEST_F(ConfigChannelsTest, ButtonsShowTheirWholeClickAreaAndNoKeyColour) {
  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  dialog.SetBounds(0, 0, 900, 600);
  ASSERT_TRUE(ShowActive(dialog));
  const QImage picture = RenderWidget(dialog);
  SaveSnapshot(picture, "config_channels_buttons");
  for (TSpeedButton97* button : dialog.findChildren<TSpeedButton97*>()) {
    // The picture is taken of the whole dialog, so the button's rectangle has to be converted to
    // the dialog's coordinates before its pixels are read.
    const QRect area(button->mapTo(&dialog, QPoint(0, 0)), button->size());
    int keyPixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) keyPixels += SamplePixel(picture, x, y) == clFuchsia;
    EXPECT_EQ(keyPixels, 0) << button->objectName().toStdString();
  }
  for (TSpeedButton97* button : {dialog.btnMoveFirst, dialog.btnChForw, dialog.btnChBack, dialog.btnMoveLast}) {
    const int x = button->width() / 2, h = button->height();
    // The minimum height keeps the three sample points well apart: at 41 pixels they lie at 3, 10
    // and 37.
    ASSERT_GT(h, 40);
    EXPECT_THAT(UnpaintedPoints(dialog, *button, {{x, 3}, {x, h / 4}, {x, h - 4}}), IsEmpty())
        << button->objectName().toStdString();
  }

  // A click just above the bottom edge of a move button moves the channel.
  TChannelBox& box = *dialog.ChannelBoxSel;
  UserClick(*box.viewport(), {20, box.DefaultNodeHeight() / 2});
  ASSERT_TRUE(dialog.btnChBack->isEnabled());
  UserClick(*dialog.btnChBack, {dialog.btnChBack->width() / 2, dialog.btnChBack->height() - 3});
  EXPECT_THAT(Ids(*dialog.CurrentGroup), ElementsAre(2, 1, 3, 4, 5, 6));
}

TEST_F(ConfigChannelsTest, FiltersByTextCountryAndKind) {
  test::LoadGeneratedLineUp(channels_, 300);
  countries_.SelectCountry(2);
  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  EXPECT_EQ(dialog.boxChnCountry->itemText(0).toStdString(), "Alle Länder");
  EXPECT_EQ(dialog.boxChnCountry->count(), 7) << "all countries and the six the channels have";
  // The current index is only a position in the box; the country's number is kept in the item's
  // data.
  EXPECT_EQ(dialog.boxChnCountry->itemData(dialog.boxChnCountry->currentIndex()).toInt(), 2) << "the chosen country";
  // Integer division gives 37, and one more makes 38 channels for the chosen country.
  EXPECT_EQ(dialog.ChannelBoxAll->ShownCount(), 300 / 8 + 1);
  EXPECT_EQ(dialog.boxSortAll->currentIndex(), 1) << "few channels start sorted by name";
  EXPECT_EQ(dialog.ChannelBoxAll->ChannelSortBy(), TChannelSortBy::sorNameShort);

  dialog.boxChnCountry->setCurrentIndex(0);
  dialog.boxChnCountryChange();
  // Entry 4 stands for Charakter 3, one less than its index. The country filter was set to all
  // countries just before, so the 16 channels come from the whole line-up.
  dialog.boxChnCharakter->setCurrentIndex(4);
  dialog.UpdateFilter();
  for (int i = 0; i < dialog.ChannelBoxAll->RowCount(); ++i) EXPECT_EQ(dialog.ChannelBoxAll->Row(i).Channel->Charakter, 3);
  EXPECT_EQ(dialog.ChannelBoxAll->ShownCount(), 16);
  dialog.ediSearch->setText("sport 1");
  for (int i = 0; i < dialog.ChannelBoxAll->RowCount(); ++i)
    EXPECT_EQ(dialog.ChannelBoxAll->Row(i).Channel->NameShort.rfind("Sport 1", 0), 0u);
}

// An order chosen between two keystrokes of a search: the channels found come in that order.
TEST_F(ConfigChannelsTest, TheSearchTakesTheOrderChosenBetweenItsKeystrokes) {
  test::LoadGeneratedLineUp(channels_, 300);
  countries_.SelectCountry(0);
  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  ASSERT_TRUE(ShowActive(dialog));
  const TChannelBox& box = *dialog.ChannelBoxAll;
  const auto shownNames = [&box] {
    std::vector<std::string> names;
    for (int i = 0; i < box.RowCount(); ++i) names.push_back(box.Row(i).Channel->NameShort);
    return names;
  };
  const auto byName = [](const std::string& a, const std::string& b) { return CompareChannelTexts(a, b) < 0; };
  const auto startsWith = [](const std::string& prefix) {
    return [prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; };
  };
  // Counts in the global set-up, past the dialog's filter, so the expected number does not depend
  // on the code under test.
  const auto channelsNamed = [&](const std::string& prefix) {
    int count = 0;
    for (int i = 0; i < channels_.GetChannelCount(); ++i) count += startsWith(prefix)(channels_.GetChannel(i)->NameShort);
    return count;
  };

  UserClick(*dialog.ediSearch, {5, dialog.ediSearch->height() / 2});
  ASSERT_TRUE(UserTypes("kino"));
  std::vector<std::string> names = shownNames();
  EXPECT_EQ(static_cast<int>(names.size()), channelsNamed("Kino "));
  EXPECT_TRUE(std::all_of(names.begin(), names.end(), startsWith("Kino ")));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), byName)) << "few channels come sorted by name";

  dialog.boxSortAll->setFocus();
  ASSERT_TRUE(UserKey(Qt::Key_Down));
  ASSERT_TRUE(UserKey(Qt::Key_Down));
  ASSERT_EQ(box.ChannelSortBy(), TChannelSortBy::sorCountry);
  UserClick(*dialog.ediSearch, {5, dialog.ediSearch->height() / 2});
  // The click near the left edge can put the cursor inside the text already there. End moves it
  // behind "kino", so that typing " 1" makes "kino 1".
  ASSERT_TRUE(UserKey(Qt::Key_End));
  ASSERT_TRUE(UserTypes(" 1"));
  names = shownNames();
  EXPECT_EQ(static_cast<int>(names.size()), channelsNamed("Kino 1"));
  EXPECT_TRUE(std::all_of(names.begin(), names.end(), startsWith("Kino 1")));
  EXPECT_FALSE(std::is_sorted(names.begin(), names.end(), byName)) << "no longer by name";
  std::vector<std::uint16_t> countries;
  for (int i = 0; i < box.RowCount(); ++i) countries.push_back(box.Row(i).Channel->Country);
  // Neighbours with the same country pass, since the check only asks that no country number is
  // lower than the one before it.
  EXPECT_TRUE(std::is_sorted(countries.begin(), countries.end()));
}

TEST_F(ConfigChannelsTest, TheCountryHintShowsOnceAndNeverAfterAChosenCountry) {
  test::LoadGeneratedLineUp(channels_, 300);
  countries_.SelectCountry(2);
  {
    TfrmConfigChannels dialog(Services());
    dialog.Prepare();
    dialog.show();
    dialog.ediSearch->setText("xyz");
    EXPECT_TRUE(dialog.Balloon->isVisible());
    EXPECT_EQ(dialog.Balloon->FadeState, TfrmStyler::fsFadingIn);
    EXPECT_EQ(dialog.Balloon->Label1->text().toStdString(), WindowText(114140250));
    EXPECT_EQ(dialog.boxChnCountry->ColorBorderOuter(), skin_.ColTextWarning);
    EXPECT_FALSE(dialog.CountryHintPending);
    dialog.Balloon->StartHide();
    // Steps the fade by hand instead of waiting for a timer. The limit of 20 ends the loop even if
    // the balloon does not become idle.
    for (int i = 0; i < 20 && dialog.Balloon->FadeState != TfrmStyler::fsIdle; ++i) dialog.Balloon->FadeTick();
    dialog.Balloon->FadeTick();
    EXPECT_EQ(dialog.boxChnCountry->ColorBorderOuter(), BlendColors(skin_.ColXPButtonsCol1, skin_.ColFace, 60));
    dialog.ediSearch->setText("xyzw");
    EXPECT_FALSE(dialog.Balloon->isVisible()) << "only once";
  }
  // A new dialog starts with its hint pending again, so the balloon stays away here because a
  // country was chosen and not because it was shown before.
  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  dialog.boxChnCountry->setCurrentIndex(2);
  dialog.boxChnCountryChange();
  dialog.ediSearch->setText("xyz");
  EXPECT_FALSE(dialog.Balloon->isVisible());
}

TEST_F(ConfigChannelsTest, KeysOfTheChannelLists) {
  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  dialog.show();
  dialog.activateWindow();
  dialog.ChannelBoxAll->setFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.ChannelBoxAll->hasFocus(); }));
  Press(dialog.ChannelBoxAll, Qt::Key_A);
  Press(dialog.ChannelBoxAll, Qt::Key_1, Qt::KeypadModifier);
  Press(dialog.ChannelBoxAll, Qt::Key_F5);
  // With Shift held the letter is not typed, which is why the text checked next ends after the 1.
  Press(dialog.ChannelBoxAll, Qt::Key_B, Qt::ShiftModifier);
  EXPECT_EQ(dialog.ediSearch->text().toStdString(), "A1") << "the keypad types its digit, a function key nothing";
  dialog.ediSearch->clear();
  Press(dialog.ChannelBoxAll, Qt::Key_Right);
  EXPECT_TRUE(dialog.ChannelBoxSel->hasFocus());
  EXPECT_EQ(dialog.ChannelBoxSel->SelectedCount(), 1);
  Press(dialog.ChannelBoxSel, Qt::Key_Delete);
  EXPECT_THAT(Ids(*dialog.CurrentGroup), ElementsAre(2, 3, 4, 5, 6));
  Press(dialog.ChannelBoxSel, Qt::Key_Left);
  EXPECT_TRUE(dialog.ChannelBoxAll->hasFocus());
  Press(dialog.ChannelBoxAll, Qt::Key_Return);
  EXPECT_THAT(Ids(*dialog.CurrentGroup), ElementsAre(1, 2, 3, 4, 5, 6))
      << "Enter adds the chosen channel before the right list's current one";
  // Delete works from the left list too: channel 1, added by Enter just before, leaves the current
  // group again.
  Press(dialog.ChannelBoxAll, Qt::Key_Delete);
  EXPECT_THAT(Ids(*dialog.CurrentGroup), ElementsAre(2, 3, 4, 5, 6));
  Press(dialog.ChannelBoxAll, Qt::Key_Backspace);
  EXPECT_TRUE(dialog.ediSearch->hasFocus());
  Press(dialog.ediSearch, Qt::Key_Down);
  EXPECT_TRUE(dialog.ChannelBoxAll->hasFocus());
}

TEST(SearchKeys, DigitsLettersAndTheKeypadTypeFunctionKeysDoNot) {
  // The cases take both ends of the ranges and codes outside them. 106 comes right after the
  // keypad's last digit, 105. 112 and 122 are the function keys F1 and F11 but also the ASCII
  // codes of 'p' and 'z', so a check that accepted lower-case letters would let them type.
  struct TCase {
    int key;
    std::optional<char> typed;
  } cases[] = {{'0', '0'}, {'9', '9'}, {'A', 'A'}, {'Z', 'Z'}, {96, '0'}, {97, '1'}, {105, '9'},
               {112, std::nullopt}, {122, std::nullopt}, {106, std::nullopt}, {32, std::nullopt}};
  for (const TCase& c : cases) EXPECT_EQ(SearchCharOfKey(c.key), c.typed) << c.key;
}

TEST_F(ConfigChannelsTest, TheGroupDialogChangesTheWorkingCopyAndChoosesTheNamedGroup) {
  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  // The steps are arranged first because btnNewGroupClick opens the group dialog and goes on only
  // when that is closed. Two clicks with the same name add two groups, so the box holds four
  // entries and a choice by name has two candidates.
  WhileShown<TfrmDefineGroup>([](TfrmDefineGroup& groups) {
    groups.ediNew->setText("News");
    groups.btnNewGroup->click();
    groups.btnNewGroup->click();
    groups.btnClose->click();
  });
  dialog.btnNewGroupClick();
  ASSERT_EQ(dialog.boxGroups->count(), 4);
  EXPECT_EQ(dialog.boxGroups->currentIndex(), 2) << "the first of the two groups named News";
  EXPECT_EQ(dialog.CurrentGroup, dialog.WorkSetup->GetGroups()[2].Channels.get());
  EXPECT_TRUE(dialog.Modified);
  EXPECT_EQ(channels_.GetGroups().size(), 2u) << "nothing reaches the set-up before OK";

  WhileShown<TfrmDefineGroup>([](TfrmDefineGroup& groups) {
    groups.boxGroups->item(0)->setSelected(true);
    groups.btnDelete->click();
    groups.btnClose->click();
  });
  dialog.btnNewGroupClick();
  // With the first group deleted the second one moves up to index 0 and becomes the chosen one.
  EXPECT_EQ(dialog.boxGroups->currentIndex(), 0);
  EXPECT_EQ(dialog.boxGroups->itemText(0).toStdString(), "Sport");
}

TEST_F(ConfigChannelsTest, WithoutGroupsAddedChannelsGoIntoAGroupOfTheirOwn) {
  // The groups are cleared before the dialog is built, so its working copy has none either and the
  // added channel needs a new group, which gets the name "1".
  channels_.ClearGroups();
  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  dialog.ChannelBoxAll->SelectChannel(dialog.WorkSetup->FindChannel(3, 0), false);
  dialog.btnAddChannelClick();
  ASSERT_EQ(dialog.WorkSetup->GetGroups().size(), 1u);
  EXPECT_EQ(dialog.WorkSetup->GetGroups()[0].Name, "1");
  EXPECT_THAT(Ids(*dialog.WorkSetup->GetGroups()[0].Channels), ElementsAre(3));
}

TEST_F(ConfigChannelsTest, NewLogosAreLoadedFromTheLogoFolder) {
  const std::string saved = GlobalPaths.TVLogos;
  GlobalPaths.TVLogos = folder_.Path();
  QImage logo(30, 20, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(QString::fromStdString(folder_.Path() + "/sender2.png")));
  TConfigChannelsServices services = Services();
  // Channels 1 to 3 have an address and the others an empty one, but only sender2.png exists in
  // the folder. So channel 2 gets its picture, while channel 1 has an address and still ends
  // without a logo.
  services.LogoUrlOf = [](const TChannel& channel) {
    return channel.ID <= 3 ? "http://logos.example/tv/sender" + std::to_string(channel.ID) + ".png" : std::string();
  };
  TfrmConfigChannels dialog(services);
  bool registered = false;
  WhileShown<TfrmConfigChannels>([&](TfrmConfigChannels& shown) {
    registered = std::find(logos_.Listeners().begin(), logos_.Listeners().end(), shown.Handle()) != logos_.Listeners().end();
    logos_.PostToWindows(WM_QV_LOGOSCHANGED, 1, 1);
    // Delivers the posted message while the dialog is still open; after the click on OK it would
    // no longer be registered.
    ProcessMessages();
    shown.btnOK->click();
  });
  dialog.Execute();
  EXPECT_TRUE(registered);
  EXPECT_TRUE(logos_.Listeners().empty()) << "unregistered once closed";
  ASSERT_TRUE(dialog.WorkSetup->FindChannel(2, 0)->Logo);
  EXPECT_TRUE(dialog.WorkSetup->FindChannel(2, 0)->Logo->HasGraphic());
  EXPECT_FALSE(dialog.WorkSetup->FindChannel(1, 0)->Logo) << "a missing file is left out";
  GlobalPaths.TVLogos = saved;
}

// The window on a large line-up, its groups read back from the user file.
TEST_F(ConfigChannelsTest, PictureOnThreeThousandChannels) {
  test::LoadGeneratedLineUp(channels_, 3000);
  // Writes the groups with one object and reads them with another, so the lines given to the
  // set-up have really been through the file.
  TUser stored;
  stored.FileName = folder_.Path() + "/config.dat";
  stored.ChannelGroupLines = {"group=[Favoriten]=1000;1007;1010;1002;1100;1200;1300;1400;1500;1600;1700;",
                              "group=[Sport]=1005;1017;1029;"};
  ASSERT_TRUE(stored.SaveToFile());
  TUser loaded;
  ASSERT_TRUE(loaded.LoadFromFile(stored.FileName));
  channels_.LoadGroups(loaded.ChannelGroupLines);
  ASSERT_EQ(channels_.GetGroups().size(), 2u);
  countries_.SelectCountry(0);

  TfrmConfigChannels dialog(Services());
  dialog.Prepare();
  dialog.SetBounds(0, 0, 1140, 760);
  dialog.show();
  ProcessEventsUntil([&] { return dialog.isVisible(); });
  EXPECT_EQ(dialog.ChannelBoxAll->ShownCount(), 3000);
  EXPECT_EQ(dialog.boxSortAll->currentIndex(), 0) << "many channels keep their sort order";
  EXPECT_EQ(dialog.ChannelBoxSel->ShownCount(), 11);
  dialog.ChannelBoxAll->ClickRow(2);
  dialog.ChannelBoxSel->ClickRow(1);
  dialog.UpdateButtons();
  const QImage picture = RenderWidget(dialog);
  SaveSnapshot(picture, "config_channels_3000");
  dialog.btnSwSize->click();
  SaveSnapshot(RenderWidget(dialog), "config_channels_3000_large");
  dialog.ediSearch->setText("sport 1");
  SaveSnapshot(RenderWidget(dialog), "config_channels_3000_search");
  EXPECT_LT(dialog.ChannelBoxAll->ShownCount(), 3000);

  // The channels of the group shown carry the tick, those of another group the dot.
  dialog.ediSearch->setText("kino 8");
  SaveSnapshot(RenderWidget(dialog), "config_channels_3000_marks");
  // Paints the channel's row into a bitmap of its own and counts the clearly green pixels. A grey
  // of 120 in all three parts does not count, as its red is not below 80. The result is -1 for a
  // channel that is not in the list, so a missing row cannot pass as a row without a mark.
  const auto markOf = [&](std::int32_t id) {
    TChannelBox& box = *dialog.ChannelBoxAll;
    for (int row = 0; row < box.RowCount(); ++row) {
      if (box.Row(row).Channel->ID != id) continue;
      TBitmap bitmap(box.viewport()->width(), box.DefaultNodeHeight());
      box.PaintRow(row, bitmap, bitmap.Width());
      int green = 0;
      for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
          const QColor c = bitmap.Image().pixelColor(x, y);
          if (c.green() > 100 && c.red() < 80 && c.blue() < 80) ++green;
        }
      return green;
    }
    return -1;
  };
  EXPECT_GT(markOf(1007), 0) << "Kino 8 is in the group shown";
  EXPECT_EQ(markOf(1079), 0) << "Kino 80 is in no group";
}

}  // namespace
}  // namespace qv
