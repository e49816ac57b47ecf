// The detail window as a user reaches it: its menu by a right-click on the broadcast and by the
// menu key, and the keys that act on the broadcast it shows from the moment it opens.
#include <QApplication>
#include <QMenu>

#include "download/inventory/brandpack.h"
#include "recording/manager/recorders.h"
#include "recording/markdialogs/mark_services.h"
#include "recording/marks/fav.h"
#include "recording/marks/rec.h"
#include "platform/gui/testing/user_input.h"
#include "shell/detail/tests/detail_fixture.h"
#include "shell/detail/tests/grid_points.h"
#include "ui/buttons/speed_button97.h"

namespace qv::test {
namespace {

class DetailInputTest : public DetailWindowTest {
protected:
  DetailInputTest() { MarkServices().Remarks = &remarks_; }
  ~DetailInputTest() override {
    window_.reset();
    MarkServices() = {};
  }

  // The window open and active on the broadcast; the mouse has not been over it.
  TfrmDetail& Open(TViewServices services) {
    TfrmDetail& window = MakeWindow(std::move(services));
    window.ShowDat(&cast_, nullptr, {});
    Settle();
    EXPECT_TRUE(ShowActive(window));
    Settle();
    return window;
  }

  QPoint OnTheBroadcast(TfrmDetail& window) {
    const std::optional<QPoint> at = BroadcastPoint(window, *window.Browser);
    EXPECT_TRUE(at) << "the page shows no broadcast";
    return at.value_or(QPoint());
  }

  void Cover(const TTVDat& cast) {
    auto fav = std::make_unique<TFav>();
    fav->SearchText = cast.Title;
    fav->MatchedCasts.Add(cast.CastId);
    ASSERT_TRUE(remarks_.AddFavorite(fav.release()));
  }

  TBrandpack brandpack_;
  TRecorders recorders_;
};

TEST_F(DetailInputTest, TheMenuOpensOnTheBroadcastByRightClickAndByTheMenuKey) {
  TfrmDetail& window = Open(Services());
  const std::vector<QString> entries = {"Sendung als Favorit aufnehmen",
                                        "An die Sendung erinnern",
                                        "Als TV-Tipp mailen",
                                        "An die Textverarbeitung übergeben",
                                        "In die Zwischenablage kopieren",
                                        "Web-Link in die Zwischenablage kopieren",
                                        "Immer im Vordergrund"};

  UserRightClick(window, OnTheBroadcast(window));
  QMenu* menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.PopupMenu);
  EXPECT_EQ(MenuEntries(*menu), entries);
  EXPECT_FALSE(window.popForeGround->isChecked());
  ASSERT_TRUE(ChooseMenuEntry(*menu, "In die Zwischenablage kopieren"));
  EXPECT_EQ(clipboard_.text.substr(0, 2), "Mi");
  EXPECT_NE(clipboard_.text.find(cast_.Title), std::string::npos);
  EXPECT_FALSE(ChooseMenuEntry(*window.PopupMenu, "Web-Link in die Zwischenablage kopieren"))
      << "the broadcast has no web link";

  // The menu key opens it at the grid's top left (the page has no cell navigation).
  window.Browser->setFocus();
  ASSERT_TRUE(UserMenuKey());
  menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.PopupMenu);
  EXPECT_EQ(menu->pos(), window.Browser->viewport()->mapToGlobal(QPoint(4, 4)));
  EXPECT_EQ(MenuEntries(*menu), entries);

  // Stay in front: the window stays bound to its broadcast and registered for mark changes.
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Immer im Vordergrund"));
  EXPECT_TRUE(user_.DetailStayInFront);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(window.Browser->Data(), &window.OwnData());
  const QImage before = window.btnFav->Glyph().Image();
  Cover(cast_);
  EXPECT_TRUE(PumpMessagesUntil(
      [&] {
        remarks_.TimerTick();
        return window.btnFav->Glyph().Image() != before;
      },
      5));
  UserRightClick(window, OnTheBroadcast(window));
  ASSERT_EQ(OpenPopupMenu(), window.PopupMenu);
  EXPECT_TRUE(window.popForeGround->isChecked());
  window.PopupMenu->close();
}

// With a favourite, a recorder and every address of the brand pack the menu offers all it has;
// its entries reach the favourite dialog and the link report.
TEST_F(DetailInputTest, TheFullMenuReachesTheFavouriteAndTheLinkReport) {
  brandpack_.WebSearchUrl = "https://search.example/?q={SearchTitle}";
  brandpack_.FilmSearchUrl1 = "https://films.example/?q=";
  brandpack_.FilmSearchUrl2 = "https://filme.example/?q=";
  brandpack_.LinkReportUrl = "https://report.example/";
  cast_.Text6 = "sendung/4711";
  Cover(cast_);
  std::vector<std::string> reported;
  TViewServices services = Services();
  services.Brandpack = &brandpack_;
  services.ReportLink = [&](const TTVDat& cast) { reported.push_back(cast.Title); };
  TfrmDetail& window = Open(services);

  UserRightClick(window, OnTheBroadcast(window));
  QMenu* menu = OpenPopupMenu();
  ASSERT_EQ(menu, window.PopupMenu);
  EXPECT_EQ(MenuEntries(*menu), (std::vector<QString>{"Favorit entfernen",
                                                      "Favorit bearbeiten",
                                                      "An die Sendung erinnern",
                                                      "Als TV-Tipp mailen",
                                                      "An die Textverarbeitung übergeben",
                                                      "In die Zwischenablage kopieren",
                                                      "Web-Link in die Zwischenablage kopieren",
                                                      "In der Filmdatenbank suchen",
                                                      "Im Web suchen",
                                                      "In der deutschen Filmdatenbank suchen",
                                                      "Web-Link melden",
                                                      "Immer im Vordergrund"}));
  ASSERT_TRUE(ChooseMenuEntry(*menu, "Web-Link in die Zwischenablage kopieren"));
  EXPECT_EQ(clipboard_.text, cast_.Text6);

  UserRightClick(window, OnTheBroadcast(window));
  ASSERT_TRUE(ChooseMenuEntry(*OpenPopupMenu(), "Web-Link melden"));
  EXPECT_EQ(reported, std::vector<std::string>{cast_.Title});

  UserRightClick(window, OnTheBroadcast(window));
  const int dialogs = CountModalWindows([&] { ASSERT_TRUE(ChooseMenuEntry(*OpenPopupMenu(), "Favorit bearbeiten")); },
                                        [](QWidget& dialog) { dialog.close(); });
  EXPECT_EQ(dialogs, 1);
}

// An edition without marking marks by the right button instead: no menu opens.
TEST_F(DetailInputTest, WithoutMarkingTheRightButtonOpensNoMenu) {
  TViewServices services = Services();
  services.Features.NoSigning = true;
  TfrmDetail& window = Open(services);
  UserRightClick(window, OnTheBroadcast(window));
  EXPECT_EQ(OpenPopupMenu(), nullptr);
  window.Browser->setFocus();
  ASSERT_TRUE(UserMenuKey());
  EXPECT_EQ(OpenPopupMenu(), nullptr);
}

// A keyboard user records, deletes and hears the broadcast without pointing at it first.
TEST_F(DetailInputTest, TheKeysActOnTheShownBroadcastFromTheStart) {
  speech_.SetSpeaker(0);
  speech_.Level = 2;
  TRec planned;
  planned.Cast->Assign(&cast_);
  planned.Name = cast_.Title;
  planned.Start = cast_.Start;
  planned.Stop = cast_.Stop;
  ASSERT_NE(remarks_.AddRecord(planned, 0, false, 0), nullptr);
  std::vector<std::string> deleted;
  remarks_.OnDeleteRecord = [&](TRec& rec, std::int32_t, bool) { deleted.push_back(rec.Name); };
  TViewServices services = Services();
  services.Recorders = &recorders_;
  TfrmDetail& window = Open(services);
  ASSERT_EQ(window.Browser->GetActiveDat(), nullptr) << "the mouse has not been over the page";

  ASSERT_TRUE(UserKey(Qt::Key_Space));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !voice_->Spoken.empty(); })) << "speech comes after a short wait";
  ASSERT_EQ(voice_->Spoken.size(), 1u);
  EXPECT_NE(voice_->Spoken[0].find(cast_.Title), std::string::npos);

  const int recordDialogs = CountModalWindows([] { ASSERT_TRUE(UserKey(Qt::Key_R, Qt::ControlModifier)); },
                                              [](QWidget& dialog) { dialog.close(); });
  EXPECT_EQ(recordDialogs, 1) << "the record-time dialog";

  ASSERT_TRUE(ShowActive(window)) << "as the desktop gives it back after the dialog";
  ASSERT_TRUE(UserKey(Qt::Key_D, Qt::ControlModifier));
  EXPECT_EQ(deleted, std::vector<std::string>{cast_.Title}) << "one recording: deleted without asking";
}

// The window shown again with its own broadcast keeps it: the copy is made before the old one
// goes.
TEST_F(DetailInputTest, ShowingItsOwnBroadcastAgainKeepsIt) {
  TfrmDetail& window = Open(Services());
  window.ShowDat(window.Cast(), nullptr, {});
  EXPECT_EQ(window.Cast()->Title, cast_.Title);
  EXPECT_DOUBLE_EQ(window.CastStart(), cast_.Start);
  EXPECT_EQ(window.OwnData().GetCount(), 1);
}

}  // namespace
}  // namespace qv::test
