#include "shell/search/frm_search.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <set>

#include "platform/core/program_messages.h"
#include "platform/gui/testing/user_input.h"
#include "shell/search/tests/search_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"

namespace qv::test {
namespace {

TEST_F(SearchWindowTest, StartWritesTheSearchAndAsksTheMainWindowToRefresh) {
  // SearchOption2 alone is on at the start and comes out as InTitles. The click on btnSearchDescr
  // adds InDescriptions and is written back to SearchOption3.
  user_.SearchOption1 = false;
  user_.SearchOption2 = true;
  user_.SearchOption3 = false;
  TfrmSearch& window = MakeWindow();
  window.Execute(&data_);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Caption(), "Suchen");
  EXPECT_EQ(window.boxTime->count(), srRangeCount);
  EXPECT_EQ(window.boxTime->itemText(srThisWeek).toStdString(), "laufende Woche");
  Type(window, " K ");
  EXPECT_FALSE(window.btnGoStop->isEnabled()) << "fewer than two characters after trimming";
  Type(window, "Krimi -Tatort");
  EXPECT_TRUE(window.btnGoStop->isEnabled());
  window.btnSearchDescr->click();
  window.boxTime->setCurrentIndex(srThisWeek);
  window.btnGoStop->click();

  ASSERT_TRUE(data_.HasSearchMatrix());
  const TSearchMatrix& search = *data_.GetSearchMatrix();
  EXPECT_EQ(search.SearchText, "Krimi -Tatort");
  EXPECT_TRUE(search.InTitles);
  EXPECT_TRUE(search.InDescriptions);
  EXPECT_FALSE(search.CaseSensitive);
  EXPECT_TRUE(search.Pending);
  EXPECT_FALSE(search.CloseWindow);
  EXPECT_EQ(search.RangeFrom, EncodeDate(2026, 12, 13)) << "the Sunday that starts the week";
  EXPECT_EQ(search.RangeTo, EncodeDate(2026, 12, 20));
  EXPECT_EQ(window.btnGoStop->Caption(), "S&topp");
  EXPECT_TRUE(user_.SearchOption3) << "the toggles go into the settings";
  // The refresh travels through the message queue, so it is counted after the messages have been
  // processed.
  ProcessMessages();
  ASSERT_EQ(PostedCount(WM_QV_REFRESHMAIN), 1);
  EXPECT_EQ(posted_.back().WParam, 0u);
  EXPECT_EQ(posted_.back().LParam, -1);
}

// What the user types key by key is what is searched, also where an older search begins so.
TEST_F(SearchWindowTest, TheTypedTextIsSearchedNotAnOlderSearchThatBeginsSo) {
  // With no history in the registry, this text fills the list of the search field.
  user_.LastSearchText = "Köln NICHT Hamburg";
  TfrmSearch& window = MakeWindow();
  window.Execute(&data_);
  ASSERT_TRUE(ShowActive(window));
  // The older search has to be in the list, or there would be nothing for the typed "Köln" to be
  // completed to and the test would prove nothing.
  ASSERT_GE(window.ediSearch->findText(QString::fromUtf8("Köln NICHT Hamburg")), 0);
  window.ediSearch->setFocus(Qt::TabFocusReason);
  // Selecting everything makes the typed text replace whatever the field holds.
  ASSERT_TRUE(UserKey(Qt::Key_A, Qt::ControlModifier));
  ASSERT_TRUE(UserTypes(QString::fromUtf8("Köln")));
  ASSERT_TRUE(UserKey(Qt::Key_Return));
  ASSERT_TRUE(data_.HasSearchMatrix());
  EXPECT_EQ(data_.GetSearchMatrix()->SearchText, "Köln");
  EXPECT_EQ(window.ediSearch->currentText(), QString::fromUtf8("Köln"));
}

TEST_F(SearchWindowTest, AllDataSearchesTheDaysThatHoldData) {
  // The entry for all data starts as 0 to 9999999. These two days narrow it to 3 December up to 11
  // December, the day after the last one with data.
  files_.VdFirstDay = EncodeDate(2026, 12, 3);
  files_.VdLastDay = EncodeDate(2026, 12, 10);
  TfrmSearch& window = MakeWindow();
  window.Execute(&data_);
  Type(window, "Krimi");
  window.boxTime->setCurrentIndex(srAllData);
  window.btnGoStop->click();
  EXPECT_EQ(data_.GetSearchMatrix()->RangeFrom, EncodeDate(2026, 12, 3));
  EXPECT_EQ(data_.GetSearchMatrix()->RangeTo, EncodeDate(2026, 12, 11));
}

TEST_F(SearchWindowTest, ThePressDuringARequestedSearchAbortsIt) {
  int cancelled = 0;
  data_.OnCancelRequests = [&](TVD*) { ++cancelled; };
  TfrmSearch& window = MakeWindow();
  window.Execute(&data_);
  Type(window, "Krimi");
  window.btnGoStop->click();
  // BeginUpdate puts the data base in the state of a request under way, so the second press aborts
  // instead of starting another search: it sets Cancel, reaches OnCancelRequests and ends the
  // update.
  data_.BeginUpdate();
  window.btnGoStop->click();
  EXPECT_TRUE(data_.GetSearchMatrix()->Cancel);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(data_.InUpdate) << "the data base ends its update";
  // Enter stops as well, whatever the button shows.
  data_.GetSearchMatrix()->Cancel = false;
  PressKey(&window, Qt::Key_Return);
  EXPECT_TRUE(data_.GetSearchMatrix()->Cancel);
  EXPECT_EQ(cancelled, 2);
}

TEST_F(SearchWindowTest, TheFilterPassShowsItsProgressAndEndsWithTheStartCaption) {
  // Every tenth broadcast is titled "Krimi", which makes 250 hits. At one an hour the 2500 run
  // over about 104 days, so the search needs the range of all data to reach them all.
  AddBroadcasts(2500);
  TfrmSearch& window = MakeWindow();
  window.Execute(&data_);
  Type(window, "Krimi");
  window.boxTime->setCurrentIndex(srAllData);
  window.btnGoStop->click();
  std::vector<std::string> shown;
  std::vector<bool> enabled;
  TSearchMatrix& search = *data_.GetSearchMatrix();
  // The window's own handler is kept and called first, so that label and button are read after it
  // has updated them. Replacing it outright would leave the window without progress.
  const auto progress = search.OnProgress;
  search.OnProgress = [&](TVD* sender) {
    progress(sender);
    shown.push_back(window.labExpl->text().toStdString());
    enabled.push_back(window.btnGoStop->isEnabled());
  };
  data_.ApplySearchMatrix();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "2500 Sendungen durchsucht, 250 gefunden");
  EXPECT_EQ(enabled.front(), false) << "the button waits while the pass runs";
  EXPECT_EQ(window.boxPerc->width(), window.width()) << "the bar is full at the end";
  EXPECT_EQ(window.btnGoStop->Caption(), "&Suchen");
  EXPECT_TRUE(window.btnGoStop->isEnabled());
  SaveSnapshot(RenderWidget(window), "search_done");
}

// Each check box shows its caption the same few pixels right of the box, whatever the length
// of the caption.
TEST_F(SearchWindowTest, EveryCheckBoxHasTheSameGapBetweenBoxAndCaption) {
  TfrmSearch& window = MakeWindow();
  window.Execute(&data_);
  const QImage picture = RenderWidget(window);
  SaveSnapshot(picture, "search_check_boxes");
  std::set<int> gaps;
  for (TSpeedButton97* box : {window.btnSearchTitels, window.btnSearchDescr, window.btnCaseSensitiv}) {
    SCOPED_TRACE(box->Caption());
    const QRect place(box->mapTo(&window, QPoint(0, 0)), box->size());
    // Box and caption are drawn dark on the light window.
    auto blank = [&](int x) {
      // A column counts as blank when none of its pixels within the check box's height is darker
      // than grey 140.
      for (int y = place.top(); y <= place.bottom(); ++y)
        if (qGray(picture.pixel(place.left() + x, y)) < 140) return false;
      return true;
    };
    // The box's light inner lines are single blank columns; the gap is the first wider run.
    int x = 0;
    while (x < place.width() && blank(x)) ++x;
    // The run of blank columns starts again at 0 whenever ink appears and is accepted once it is
    // three wide; the next loop then follows it to the caption's first ink. A gap of six columns
    // is counted as 3 here and 3 more there.
    int gap = 0;
    for (; x < place.width() && gap < 3; ++x) gap = blank(x) ? gap + 1 : 0;
    for (; x < place.width() && blank(x); ++x) ++gap;
    ASSERT_LT(x, place.width()) << "no caption";
    gaps.insert(gap);
  }
  // Letters start their ink a pixel or two apart ("I" and "G").
  EXPECT_LE(*gaps.rbegin() - *gaps.begin(), 2);
  // The set is sorted, so its last element is the widest gap. This bound catches check boxes that
  // agree with each other but all stand too far from their captions.
  EXPECT_LE(*gaps.rbegin(), 12);
}

TEST_F(SearchWindowTest, ATextHandedInStandsInTheFieldWithoutLineEnds) {
  TfrmSearch& window = MakeWindow();
  // The line end is dropped here and leaves no blank, unlike in SingleLineText, which would give
  // "Tatort: Der Fall".
  window.ExecuteText(&data_, "Tatort:\r\nDer Fall", true);
  EXPECT_EQ(window.ediSearch->currentText().toStdString(), "Tatort:Der Fall");
  EXPECT_TRUE(window.CloseAfterSearch());
  window.btnGoStop->click();
  // The last argument of ExecuteText travels with the search as CloseWindow.
  EXPECT_TRUE(data_.GetSearchMatrix()->CloseWindow);
  SaveSnapshot(RenderWidget(window), "search_requested");
}

TEST_F(SearchWindowTest, ADisabledWindowEnablesItselfAgain) {
  TfrmSearch& window = MakeWindow();
  window.Execute(&data_);
  window.setEnabled(false);
  // The window gets its chance to react to being disabled while the messages are processed.
  ProcessMessages();
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(SearchWindowTest, EscapeClosesAndDestroyingLeavesTheSearchWithoutEvents) {
  TfrmSearch& window = MakeWindow();
  window.Execute(&data_);
  Type(window, "Krimi");
  window.btnGoStop->click();
  PressKey(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  // This destroys the window while data_ and its matrix live on. Callbacks left in the matrix
  // would then refer to a window that no longer exists.
  windows_.clear();
  EXPECT_FALSE(data_.GetSearchMatrix()->OnProgress);
  EXPECT_FALSE(data_.GetSearchMatrix()->OnFinished);
}

}  // namespace
}  // namespace qv::test
