/*
 * Drives the detail window through ShowDat and checks what a viewer would notice: buttons, size
 * and place, page picture, highlighted words and keys. Tests set cast_, the screen or the services
 * first, because the window copies the broadcast when it is shown and takes its services when it
 * is made. Page layout is queued, so tests that look at pictures or button positions call Settle
 * before they do. The clipboard text is checked apart from the window, as a plain function of a
 * broadcast, a channel name and a text lookup.
 */
#include <QApplication>
#include <QLabel>

#include "foundation/listings/channel.h"
#include "foundation/listings/tvd.h"
#include "grid/browser/tv_browser.h"
#include "platform/core/program_messages.h"
#include "platform/gui/testing/user_input.h"
#include "platform/gui/virtual_key.h"
#include "recording/marks/fav.h"
#include "shell/detail/cast_clipboard.h"
#include "shell/detail/detail_geometry.h"
#include "shell/detail/tests/detail_fixture.h"
#include "ui/buttons/speed_button97.h"

namespace qv::test {
namespace {

// Stands in for the language texts. An id not listed gives "?", which would show up in the
// clipboard text and fail the comparison. The quotes in the time format keep the colon literal:
// the result reads 20:15, without quotes.
std::string Texts(std::int32_t Id) {
  switch (Id) {
    case 114010010: return "hh\":\"nn";
    case 114010012: return "dd.mm.yyyy";
    case 114010020: return "min";
    case 114010030: return "Dauer";
    case 114010031: return "bis";
    default: return "?";
  }
}

TEST(CastClipboard, LinesEndWithACarriageReturnAlone) {
  TTVDat cast;
  cast.Start = 46372 + 20.25 / 24;  // Wednesday 16.12.2026
  cast.Title = "Tagesschau";
  struct TCase {
    const char* Name;
    std::string SvCode, Short, Long, Actors;
    TDateTime Stop;
    std::string Expected;
  };
  // The first row runs from 20:15 to 21:00, hence 45 minutes. In the second row the empty texts
  // drop out together with their line ends, while the two blank-line returns around them stay,
  // which leaves three returns between title and duration. A stop time of 0 counts as 60 minutes,
  // and its clock part prints as 00:00.
  const TCase cases[] = {
      {"everything", "4711", "Nachrichten", "Mit dem Wetter", "Jens Riewa", 46372 + 21.0 / 24,
       "Mi 16.12.2026  20:15  (Das Erste)\r4711\rTagesschau\r\rNachrichten\rMit dem Wetter\rJens Riewa\r\r"
       "Dauer ~45 min,  bis 21:00"},
      {"no stop time", "", "", "", "", 0,
       "Mi 16.12.2026  20:15  (Das Erste)\rTagesschau\r\r\rDauer ~60 min,  bis 00:00"},
  };
  for (const TCase& c : cases) {
    cast.SvCode = c.SvCode;
    cast.ShortDescription = c.Short;
    cast.LongDescription = c.Long;
    cast.Actors = c.Actors;
    cast.Stop = c.Stop;
    const std::string text = CastClipboardText(cast, "Das Erste", Texts);
    EXPECT_EQ(text, c.Expected) << c.Name;
    EXPECT_EQ(text.find('\n'), std::string::npos) << c.Name;
  }
}

TEST_F(DetailWindowTest, ShowsTheBroadcastWithTheButtonsClosedUpFromTen) {
  TfrmDetail& window = MakeWindow();
  window.ShowDat(&cast_, nullptr, {});
  Settle();
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(window.Caption(), "Sendungsdetails");
  EXPECT_EQ(window.OwnData().GetCount(), 1);
  // The window shows its own copy, so a caller may change or free its broadcast afterwards.
  EXPECT_NE(window.Cast(), &cast_);
  EXPECT_EQ(window.Cast()->Title, cast_.Title);
  // No recorder: neither recording button, and the others close up.
  EXPECT_TRUE(window.btnRecAdd->isHidden());
  EXPECT_TRUE(window.btnRecDel->isHidden());
  EXPECT_EQ(window.btnFindRepeat->x(), 10);
  int x = 10;
  // The same spacing rule as in ArrangeButtonRow: each step is a twentieth of the button's width
  // in whole pixels, the width itself and one more. The disabled buttons still count, since only
  // hidden ones give up their place.
  for (TSpeedButton97* button : {window.btnFindRepeat, window.btnWWW, window.btnFav, window.btnRem, window.btnPrint}) {
    EXPECT_EQ(button->x(), x) << button->objectName().toStdString();
    x += button->width() / 20 + button->width() + 1;
  }
  // Without a web link the web button stays but is disabled; without a data base no repeat search.
  EXPECT_FALSE(window.btnWWW->isHidden());
  EXPECT_FALSE(window.btnWWW->isEnabled());
  EXPECT_FALSE(window.btnFindRepeat->isEnabled());
  EXPECT_EQ(window.Browser->PageStyle(), TPageStyle::psSingle);
  EXPECT_GT(window.imgTVExplain->height(), 0);
  SaveSnapshot(RenderWidget(window), "detail_window");
}

TEST_F(DetailWindowTest, AnEditionWithoutRepeatSearchStartsTheRowWithTheWebButton) {
  TViewServices services = Services();
  // Services() returns a fresh value, so the switch has to be changed before the window takes it
  // over.
  services.Features.FindRepeat = false;
  TfrmDetail& window = MakeWindow(std::move(services));
  TVD source;
  cast_.Text6 = "sendung/4711.html";
  window.ShowDat(&cast_, &source, {});
  Settle();
  EXPECT_TRUE(window.btnFindRepeat->isHidden());
  EXPECT_EQ(window.btnWWW->x(), 10);
  EXPECT_TRUE(window.btnWWW->isEnabled());
  EXPECT_EQ(window.btnWWW->toolTip().toStdString(), "sendung/4711.html");
  // The window keeps a plain pointer to the data base it was opened from. Here source dies at the
  // end of the test, before the fixture's window does, so the window must let go of it first.
  window.ForgetSourceData(source);
  EXPECT_EQ(window.SourceData(), nullptr);
}

TEST_F(DetailWindowTest, ATallBroadcastGrowsAndTheNextFittingOneRecentres) {
  // Set before the window is made, because its width comes from the screen: 54 percent of 1280 is
  // 691.2, so 691.
  screens_.monitors = {{{0, 0, 1280, 400}, {0, 0, 1280, 360}, true}};
  TfrmDetail& window = MakeWindow();
  const int width = window.Width();
  EXPECT_EQ(width, RoundPercent(1280, 54));
  window.SetBounds(300, 200, width, window.Height());
  cast_.LongDescription = std::string(3000, 'x') + " Ende";
  window.ShowDat(&cast_, nullptr, {});
  EXPECT_TRUE(window.Fitted());
  // 691 + 160 = 851 stays below ninety percent of the 1280 wide work area, which is 1152, so the
  // whole widening applies. The height is cut to the 360 of the work area and the top moves from
  // 200 to 0.
  EXPECT_EQ(window.Width(), width + 160);
  EXPECT_EQ(window.Height(), 360);
  EXPECT_EQ(window.Top(), 0);

  // A work area that holds it: back in the middle, fitted no more.
  screens_.monitors = {{{0, 0, 1920, 1200}, {0, 0, 1920, 1160}, true}};
  cast_.LongDescription = "kurz";
  window.ShowDat(&cast_, nullptr, {});
  EXPECT_FALSE(window.Fitted());
  EXPECT_EQ(window.Left(), std::max(0, (1920 - window.Width()) / 2));
  EXPECT_EQ(window.Top(), std::max(0, (1160 - window.Height()) / 2));

  // Shown again while it fits: it keeps its place.
  window.SetBounds(40, 50, window.Width(), window.Height());
  cast_.Title = "Winnetou I";
  window.ShowDat(&cast_, nullptr, {});
  EXPECT_EQ(window.Left(), 40);
  EXPECT_EQ(window.Top(), 50);
  // Each showing replaces the broadcast before it; after three there is still just one.
  EXPECT_EQ(window.OwnData().GetCount(), 1);
  EXPECT_EQ(window.Cast()->Title, "Winnetou I");
}

TEST_F(DetailWindowTest, ALongDescriptionWrapsInTheVisibleWidthBesideTheScrollBar) {
  screens_.monitors = {{{0, 0, 1280, 400}, {0, 0, 1280, 360}, true}};
  std::string words;
  // Words with blanks between them, about 4000 characters in all, so that lines can wrap and the
  // page still needs its vertical scroll bar.
  for (int i = 0; i < 80; ++i) words += "Winnetou reitet mit Old Shatterhand zum Silbersee. ";
  cast_.LongDescription = words;
  TfrmDetail& window = MakeWindow();
  window.ShowDat(&cast_, nullptr, {});
  ASSERT_TRUE(ShowActive(window));
  Settle();
  const QImage picture = RenderWidget(window);
  SaveSnapshot(picture, "detail_window_long_description");

  const QWidget& viewport = *window.Browser->viewport();
  const QRect visible(viewport.mapTo(&window, QPoint(0, 0)), viewport.size());
  ASSERT_TRUE(window.Browser->VertScrollBar().Shown());
  EXPECT_FALSE(window.Browser->HorzScrollBar().Shown());
  // Text is ink; the lines fill the page up to a margin before the scroll bar, no further.
  const auto inkIn = [&](int fromRight, int toRight) {
    // Counts pixels darker than middle grey in a strip measured from the right edge of the visible
    // page. The strip from 60 to 12 pixels must hold text, the last 8 must be empty; the few
    // between are left open, as the exact wrap depends on the words.
    int ink = 0;
    for (int y = visible.top(); y <= visible.bottom(); ++y)
      for (int x = visible.right() - fromRight; x <= visible.right() - toRight; ++x)
        ink += qGray(picture.pixel(x, y)) < 128;
    return ink;
  };
  EXPECT_GT(inkIn(60, 12), 0);
  EXPECT_EQ(inkIn(8, 0), 0);
}

TEST_F(DetailWindowTest, AnEndDaysAwayOrBeforeTheStartShowsNoDurationLine) {
  TfrmDetail& window = MakeWindow();
  ASSERT_TRUE(ShowActive(window));
  // The texts right of the time strip, whose colour tells whether the broadcast runs now.
  const auto page = [&](TDateTime Stop) {
    cast_.Stop = Stop;
    window.ShowDat(&cast_, nullptr, {});
    Settle();
    const QImage grid = window.Browser->viewport()->grab().toImage();
    return grid.copy(window.Browser->TimeTextLeft() + 2, 0, grid.width(), grid.height());
  };
  // The page with a stop time of 0 is the yardstick: an end far off or an hour before the start
  // must give the very same picture.
  const QImage withoutEnd = page(0);
  SaveSnapshot(page(400000), "detail_window_far_end");
  EXPECT_EQ(page(400000), withoutEnd);
  EXPECT_EQ(page(cast_.Start - 1.0 / 24), withoutEnd);
  // The counter-check: a normal end of 90 minutes must change the picture, or the equal pictures
  // above would prove nothing.
  EXPECT_NE(page(cast_.Start + 1.5 / 24), withoutEnd);
}

TEST_F(DetailWindowTest, HighlightsTheWordsOfItsSource) {
  auto fav = std::make_unique<TFav>();
  fav->SearchText = "Schatz+Silbersee";
  // The window finds this favourite by the broadcast's id in MatchedCasts, not by searching the
  // title; the plus sign then splits its search text into two words.
  fav->MatchedCasts.Add(cast_.CastId);
  TFav* matching = fav.get();
  ASSERT_TRUE(remarks_.AddFavorite(fav.release()));
  TFav other;
  other.SearchText = "Winnetou";
  TTVBrowser searchGrid;
  searchGrid.SetPageStyle(TPageStyle::psSearch);
  searchGrid.SearchTerms = {"Bande"};
  searchGrid.SearchHighlightMode = 2;

  TfrmDetail& window = MakeWindow();
  struct TCase {
    const char* Name;
    TDetailSource Source;
    std::vector<std::string> Terms;
    std::uint8_t Mode;
  };
  // One window goes through all rows, so each also proves that the words and mode of the row
  // before are gone: mode 2 falls back to 0, and the last row clears "Winnetou". The favourite
  // "other" is not in remarks_; it reaches the window only through the source.
  const TCase cases[] = {
      {"the favourites that hold it", {}, {"Schatz", "Silbersee"}, 0},
      {"a search result grid", {.Grid = &searchGrid}, {"Bande"}, 2},
      {"a favourite of the marks list", {.Favorite = &other}, {"Winnetou"}, 0},
      {"another caller", {.Other = true}, {}, 0},
  };
  for (const TCase& c : cases) {
    window.ShowDat(&cast_, nullptr, c.Source);
    EXPECT_EQ(window.Browser->SearchTerms, c.Terms) << c.Name;
    EXPECT_EQ(window.Browser->SearchHighlightMode, c.Mode) << c.Name;
  }
  EXPECT_NE(matching, nullptr);
}

TEST_F(DetailWindowTest, TheFirstEscapeStopsSpeechTheSecondCloses) {
  speech_.SetSpeaker(0);
  TfrmDetail& window = MakeWindow();
  window.ShowDat(&cast_, nullptr, {});
  Settle();
  voice_->Start();
  ASSERT_TRUE(speech_.IsSpeaking());
  // Escape has two meanings, chosen by whether speech is running: here it skips the speech and
  // leaves the window open.
  PressKey(VK_ESCAPE);
  EXPECT_EQ(voice_->Skips, 1);
  EXPECT_TRUE(window.isVisible());
  voice_->End();  // the voice's answer to the skip
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(DetailWindowTest, CtrlUAndTheHeaderStrip) {
  TfrmDetail& window = MakeWindow();
  window.ShowDat(&cast_, nullptr, {});
  Settle();
  ASSERT_TRUE(ShowActive(window));
  ASSERT_TRUE(UserKey(Qt::Key_U, Qt::ControlModifier));
  // The command is posted to the start window, so it reaches posted_ only once the message queue
  // runs. The header strip's message below needs no such step, because the Broadcast function is
  // called directly.
  ProcessMessages();
  ASSERT_EQ(posted_.size(), 1u);
  EXPECT_EQ(posted_[0].Msg, WM_QV_STARTDOWNLOAD);
  EXPECT_EQ(posted_[0].LParam, 1);

  UserClick(window, window.imgTVExplain->mapTo(&window, window.imgTVExplain->rect().center()));
  ASSERT_EQ(broadcasts_.size(), 1u);
  EXPECT_EQ(broadcasts_[0].first, ChannelSelectMessageName);
  // The message carries the number GetKanumOf gives for the channel, not the channel id itself.
  EXPECT_EQ(broadcasts_[0].second, static_cast<WPARAM>(channels_.GetKanumOf(cast_.ChannelId)));
}

}  // namespace
}  // namespace qv::test
