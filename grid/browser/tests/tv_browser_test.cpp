/*
 * Checks TTVBrowser from outside, with a recording tile layer in place of a real one and a small
 * data base, colour set and channel group from the fixture. The first tests pin the pure width
 * arithmetic; the rest bind a grid, change something by a setter, a window message or the data
 * base, and look at the flags, counts and dropped tiles that follow. Layout is lazy, so a test
 * calls EnsureLayout, or a query that does the same, before it reads cells. Messages sent take
 * effect at once, while posted ones need ProcessMessages first.
 */
#include "grid/browser/tv_browser.h"

#include <gtest/gtest.h>

#include "foundation/graphics/color_math.h"
#include "foundation/settings/user.h"
#include "grid/browser/tests/browser_fixture.h"
#include "platform/core/program_messages.h"

namespace qv::test {
namespace {

TEST(BrowserGeometry, ColumnWidthFollowsTheScreenWidth) {
  // The pairs sit on both sides of each step: 640, 800 and 1024 still belong to the narrower band,
  // and one pixel more gives the next width.
  const std::pair<int, int> cases[] = {{640, 170}, {641, 195}, {800, 195}, {801, 210}, {1024, 210}, {1025, 230}};
  for (const auto& [screen, column] : cases) EXPECT_EQ(TTVBrowser::ColumnWidthForScreen(screen), column) << screen;

  TestApplication();
  TFakeScreens screens;
  // The screens must be installed before the grid is made, because the constructor reads the
  // primary screen's width and derives the first cell extent from it.
  screens.monitors = {{{0, 0, 1024, 768}, {0, 0, 1024, 740}, true}};
  ScopedService<TScreens> installed(screens);
  TTVBrowser grid;
  EXPECT_EQ(grid.ScreenColumnWidth(), 210);
  EXPECT_EQ(grid.CellExtent(), 210);
}

TEST(BrowserGeometry, CellExtentByPageStyleAndScale) {
  using enum TPageStyle;
  // Summary scales the screen's column width, here 230, while the other styles multiply the scale
  // alone: 150 * 26 / 10 = 390 for the search. psNone returns the current extent, 123, whatever
  // the scale.
  struct Case {
    TPageStyle style;
    int scale, extent;
  };
  const Case cases[] = {{psSummary, 100, 230}, {psSummary, 150, 345}, {psDetail, 100, 600},  {psTopView, 100, 600},
                        {psFavor, 100, 400},   {psSearch, 100, 260},  {psSearch, 150, 390},  {psSingle, 100, 500},
                        {psFastView, 100, 380}, {psFastView, 150, 570}, {psNone, 150, 123}};
  for (const Case& c : cases)
    EXPECT_EQ(TTVBrowser::CellExtentFor(c.style, c.scale, 230, 123), c.extent) << int(c.style) << " " << c.scale;
  // 195 x 150 % = 292.5 is cut.
  EXPECT_EQ(TTVBrowser::CellExtentFor(psSummary, 150, 195, 0), 292);

  TestApplication();
  TTVBrowser grid;
  grid.SetPageStyle(psSearch);
  grid.SetCellScale(150);
  EXPECT_EQ(grid.CellExtent(), 390);
  // psNone has no width of its own, so the 390 of the search page stays.
  grid.SetPageStyle(psNone);
  EXPECT_EQ(grid.CellExtent(), 390);
}

TEST_F(BrowserTest, BindingTakesTheUsersDisplaySettingsAndTheActiveColours) {
  TUser user;
  user.OrderSynchron = true;
  user.ShowPictures = false;
  user.CellScale = 110;
  user.FontSizeCorrection = 2;
  auto grid = MakeGrid(&data_, &user);
  EXPECT_TRUE(grid->OrderSynchron());
  EXPECT_FALSE(grid->ShowPictures);
  EXPECT_EQ(grid->CellScale(), 110);
  EXPECT_EQ(grid->CellExtent(), grid->ScreenColumnWidth() * 110 / 100);
  // The title font starts from 10 points and takes the correction of 2. The day lines ignore the
  // correction and stay at 10.
  EXPECT_EQ(grid->FontTitel().Size(), 12);
  EXPECT_EQ(grid->FontDayLines().Size(), 10);
  EXPECT_EQ(grid->Color(), 0x00F0E0D0);
  EXPECT_EQ(grid->GetColorSet(), dataSet_.ActiveColorSet());
  EXPECT_EQ(grid->TimeFormat(), "hh:nn");

  // Writing the user's field alone reaches no grid; the settings message makes it read the values
  // again, and the new scale invalidates the layout.
  user.CellScale = 120;
  SendMessage(grid->Handle(), WM_QV_SETTINGSCHANGED, 0, 0);
  EXPECT_EQ(grid->CellScale(), 120);
  EXPECT_FALSE(grid->LayoutValid());
}

TEST_F(BrowserTest, ColourSelectionRepaintsEveryGridAndTheFastViewTakesTheCellGround) {
  auto grid = MakeGrid(&data_);
  int changed = 0;
  grid->OnColorChanged = [&](QObject*) { ++changed; };
  dataSet_.SelectColorSet(2);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(grid->Color(), clNavy);
  EXPECT_EQ(grid->BackgroundColor(), clNavy);
  // The style change by itself does not recolour the grid. The blend of cell ground and text
  // colour appears when the next selection pushes the colours.
  grid->SetPageStyle(TPageStyle::psFastView);
  dataSet_.SelectColorSet(1);
  EXPECT_EQ(grid->Color(), BlendColors(clWhite, clBlack, 5));
  // Selecting the set that is already active fires nothing, so the count stays at one for each of
  // the two real changes.
  dataSet_.SelectColorSet(1);
  EXPECT_EQ(changed, 2);
}

TEST_F(BrowserTest, CellsAreFilteredAtTheFirstLayoutAndCounted) {
  Add({1, Day + 10 * Hour});
  Add({2, Day + 10 * Hour});
  Add({3, Day + 10 * Hour});  // not in the group
  auto grid = MakeGrid(&data_);
  int counted = 0;
  grid->OnSelectCountChanged = [&](QObject*) { ++counted; };
  EXPECT_FALSE(grid->CellsBuilt());
  grid->EnsureLayout();
  EXPECT_TRUE(grid->LayoutValid());
  // The cell list holds a cell for each record, the one of channel 3 too; the filter only takes
  // that cell out of the counts.
  EXPECT_EQ(grid->Cells().size(), 3u);
  EXPECT_EQ(grid->CellOrder(), coChannelThenTime);
  EXPECT_EQ(grid->VisibleCount(), 2);
  EXPECT_EQ(grid->GenreMatchCount(), 2);
  EXPECT_EQ(counted, 1);

  // The same range again leaves the layout alone; a new one asks for a new filter pass.
  grid->SetDateRange(Day, Day + 1);
  EXPECT_TRUE(grid->LayoutValid());
  // A quarter day ends at 06:00, before both programmes at 10:00, so the next pass shows none.
  grid->SetDateRange(Day, Day + 0.25);
  EXPECT_FALSE(grid->CellsFiltered());
  grid->EnsureLayout();
  EXPECT_EQ(grid->VisibleCount(), 0);
}

TEST_F(BrowserTest, UnderUpdateLockNothingIsLaidOut) {
  Add({1, Day + 10 * Hour});
  auto grid = MakeGrid(&data_);
  grid->BeginUpdate();
  // The lock makes EnsureLayout return without building, and the layout stays invalid until
  // EndUpdate lifts it.
  grid->EnsureLayout();
  EXPECT_FALSE(grid->LayoutValid());
  grid->EndUpdate();
  grid->EnsureLayout();
  EXPECT_TRUE(grid->LayoutValid());
}

TEST_F(BrowserTest, AClearedDataBaseIsRebuiltWhenItHasChanged) {
  Add({1, Day + 10 * Hour});
  auto grid = MakeGrid(&data_);
  grid->EnsureLayout();
  ASSERT_EQ(grid->Cells().size(), 1u);
  int changes = 0;
  grid->OnDataEntriesChanged = [&](QObject*) { ++changes; };

  data_.BeginUpdate();
  data_.Clear();  // sends the cleared message, then frees the records
  EXPECT_TRUE(grid->ReloadPending());
  // Marks and counts asked while the data reloads reach no freed record.
  SendMessage(grid->Handle(), WM_QV_FAVORITESCHANGED, 1, 0);
  SendMessage(grid->Handle(), WM_QV_RECORDINGSCHANGED, 1, 0);
  // The new range invalidates the layout, so the count below has to go through a full layout while
  // the records are gone.
  grid->SetDateRange(Day, Day + 2);
  EXPECT_EQ(grid->GetSignedCount(), 0);
  grid->SetDateRange(Day, Day + 1);
  Add({1, Day + 11 * Hour});
  Add({2, Day + 11 * Hour});
  data_.EndUpdate();  // posts the change
  // EndUpdate only posts its message, so the grid still waits for the reload until the queue is
  // worked off.
  ProcessMessages();
  EXPECT_FALSE(grid->ReloadPending());
  EXPECT_EQ(changes, 1);
  grid->EnsureLayout();
  EXPECT_EQ(grid->Cells().size(), 2u);
  EXPECT_EQ(grid->VisibleCount(), 2);
}

TEST_F(BrowserTest, WithoutSourcesTheGridPaintsItsBackgroundAndAnswersNothing) {
  Add({1, Day + 10 * Hour});
  auto grid = MakeGrid(&data_);
  grid->SetDataSources(nullptr, nullptr, nullptr);
  grid->SetRemarkQueries(nullptr);
  EXPECT_FALSE(data_.Listeners().size() > 0 && data_.Listeners()[0] == grid->Handle());
  grid->resize(200, 100);
  grid->show();
  const QImage image = RenderWidget(*grid);
  EXPECT_EQ(SamplePixel(image, 100, 50), 0x00F0E0D0);
  // Without a data base the paint event fills the ground and returns before it reaches the tile
  // layer.
  EXPECT_EQ(Layer(*grid).paints, 0);
  EXPECT_EQ(grid->GetActiveDat(), nullptr);
  EXPECT_EQ(grid->GetNavCellDat(), nullptr);
  EXPECT_EQ(grid->GetSignedCount(), 0);
  EXPECT_EQ(grid->GetChannelIdAtX(10), 0);
  EXPECT_EQ(grid->VisibleCount(), 0);
}

TEST_F(BrowserTest, ChannelAtXCountsWholeColumnsOfTheCurrentGroup) {
  auto grid = MakeGrid(&data_);
  const int w = grid->CellExtent();
  // The right edge belongs to the column on its left, so w is still channel 1 and w + 1 is channel
  // 2. Past the two channels of the group the answer is 0.
  const std::pair<int, std::int32_t> cases[] = {{-1, 0}, {0, 1}, {w, 1}, {w + 1, 2}, {2 * w, 2}, {2 * w + 1, 0}};
  for (const auto& [x, id] : cases) EXPECT_EQ(grid->GetChannelIdAtX(x), id) << x;
}

TEST_F(BrowserTest, MarkMessagesRepaintTheCellsWhoseMarkChanged) {
  TTVDat* fav = Add({1, Day + 10 * Hour});
  Add({2, Day + 10 * Hour});
  auto grid = MakeGrid(&data_);
  // One tile per cell, as a layout makes them.
  grid->SetPageLayout([](TTVBrowser& g) {
    // A cell without a tile is skipped when it is to be repainted, so the drops counted below need
    // these tiles.
    for (auto& cell : g.Cells())
      if (cell->Score > 0) cell->Tile = g.TileLayer()->NewTile(cell->Bounds);
  });
  grid->EnsureLayout();
  TRecordingTileLayer& layer = Layer(*grid);

  marks_.favoriteOf = fav;
  SendMessage(grid->Handle(), WM_QV_FAVORITESCHANGED, 0, 0);  // mask 0 changes nothing
  EXPECT_TRUE(layer.dropped.empty());
  SendMessage(grid->Handle(), WM_QV_FAVORITESCHANGED, 1, 0);
  ASSERT_EQ(layer.dropped.size(), 1u);
  EXPECT_TRUE(grid->Cells()[0]->IsFavorite);

  marks_.reminderOf = fav;
  // The mask says which kinds of mark changed: 8 leaves the reminder unread, 2 has it looked up
  // again.
  SendMessage(grid->Handle(), WM_QV_REMINDERSCHANGED, 8, 0);
  EXPECT_FALSE(grid->Cells()[0]->HasReminder);
  SendMessage(grid->Handle(), WM_QV_REMINDERSCHANGED, 2, 0);
  EXPECT_TRUE(grid->Cells()[0]->HasReminder);

  marks_.recordOf = fav;
  marks_.record.Attempts = 1;
  SendMessage(grid->Handle(), WM_QV_RECORDINGSCHANGED, 4, 0);
  EXPECT_EQ(grid->Cells()[0]->RecordState, rsFailed);
  // One drop each for the favourite, the reminder and the recording; the messages with masks 0 and
  // 8 added none.
  EXPECT_EQ(layer.dropped.size(), 3u);

  // After a new layout the old tiles are gone: a mark changing then invalidates nothing stale.
  grid->BuildLayout();
  layer.dropped.clear();
  data_.SetMarked(fav, TVD::MarkSet);
  EXPECT_EQ(layer.dropped.size(), 1u);
  EXPECT_TRUE(layer.HoldsTile(layer.dropped[0]));
}

TEST_F(BrowserTest, GenreChangesRecountAndTheGenreQueryCanBeUnbound) {
  Add({1, Day + 10 * Hour, -1, "Film"});
  Add({2, Day + 10 * Hour, -1, "Sport"});
  auto grid = MakeGrid(&data_);
  std::string wanted = "Film";
  grid->OnGenreMatch = [&](QObject* sender, const TTVDat& dat, std::uint8_t& value, std::uint8_t) {
    EXPECT_EQ(sender, grid.get());
    value = dat.Title == wanted;
  };
  grid->EnsureLayout();
  EXPECT_EQ(grid->GenreMatchCount(), 1);
  wanted = "none";
  int counted = 0;
  grid->OnSelectCountChanged = [&](QObject*) { ++counted; };
  SendMessage(grid->Handle(), WM_QV_GENRESCHANGED, 0, 0);
  EXPECT_EQ(grid->GenreMatchCount(), 0);
  EXPECT_EQ(counted, 1);
  // This message with 1 unbinds the genre query. Without a query both shown cells count as
  // matches, hence 2 at the end.
  SendMessage(grid->Handle(), WM_USER + 21, 1, 0);
  EXPECT_FALSE(grid->OnGenreMatch);
  SendMessage(grid->Handle(), WM_QV_GENRESCHANGED, 0, 0);
  EXPECT_EQ(grid->GenreMatchCount(), 2);
}

TEST_F(BrowserTest, SwitchingMultiSelectOffClearsTheMarksInEveryGridOnTheDataBase) {
  TTVDat* a = Add({1, Day + 10 * Hour});
  TTVDat* b = Add({2, Day + 10 * Hour});
  auto grid = MakeGrid(&data_);
  auto other = MakeGrid(&data_);
  const auto oneTilePerCell = [](TTVBrowser& g) {
    for (auto& cell : g.Cells())
      if (cell->Score > 0) cell->Tile = g.TileLayer()->NewTile(cell->Bounds);
  };
  grid->SetPageLayout(oneTilePerCell);
  other->SetPageLayout(oneTilePerCell);
  grid->EnsureLayout();
  other->EnsureLayout();
  data_.SetMarked(a, TVD::MarkSet);
  data_.SetMarked(b, TVD::MarkSet);
  // The mark is kept in the record and not in the grid, so the second grid counts marks it never
  // set itself.
  EXPECT_EQ(other->GetSignedCount(), 2);
  // Emptied here so that the drops counted later come from clearing the marks and not from setting
  // them.
  Layer(*other).dropped.clear();

  grid->SetMultiSelect(false);
  EXPECT_EQ(a->Marked, 0);
  EXPECT_EQ(b->Marked, 0);
  // The other grid heard of both and drew them anew.
  EXPECT_EQ(Layer(*other).dropped.size(), 2u);
  EXPECT_EQ(other->GetSignedCount(), 0);
}

TEST_F(BrowserTest, TheIdleTickRefreshesRunningMarksAndTrimsTilesOfAVisibleGrid) {
  Add({1, Day - 1, Day + 2, "Dauerlauf"});  // outside the range, never shown
  auto grid = MakeGrid(&data_);
  grid->SetDateRange(Day - 2, Day + 3);
  grid->resize(200, 100);
  grid->show();
  grid->EnsureLayout();
  ASSERT_EQ(grid->VisibleCount(), 1);
  EXPECT_TRUE(grid->Cells()[0]->IsRunning);  // now lies inside
  // Trims are compared with the count before the tick, since showing and laying out may have used
  // the layer already. The tick trims only for a visible grid with a valid layout.
  const int trims = Layer(*grid).Count(tcTrim);
  grid->IdleTick();
  EXPECT_EQ(Layer(*grid).Count(tcTrim), trims + 1);
  grid->UseIdleForPrefetch = false;
  grid->IdleTick();
  EXPECT_EQ(Layer(*grid).Count(tcTrim), trims + 1);
}

TEST_F(BrowserTest, SettersOfTheLayoutClearTheFilterPassAndDropPictures) {
  auto grid = MakeGrid(&data_);
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"conditions", [&] { grid->SetConditions(bcAllowCellSelect); }},
      {"debug", [&] { grid->SetDebugMode(true); }},
      {"font size", [&] { grid->SetFontSizeCorrection(3); }},
      {"time format", [&] { grid->SetTimeFormat("hh:nn:ss"); }},
      {"genre badges", [&] { grid->SetShowGenreBadges(true); }},
  };
  for (const Step& step : steps) {
    // Each step has to start from a finished filter pass, or the flag cleared by the step before
    // would make the check pass by itself.
    grid->EnsureLayout();
    const int drops = Layer(*grid).Count(tcDropPicture);
    step.change();
    EXPECT_FALSE(grid->CellsFiltered()) << step.name;
    EXPECT_GT(Layer(*grid).Count(tcDropPicture), drops) << step.name;
  }
  EXPECT_EQ(grid->FontTitel().Size(), 13);
  grid->EnsureLayout();
  // This option changes only the pictures, so the filter result outlives it.
  grid->SetDisplayOption(true);
  EXPECT_TRUE(grid->CellsFiltered());
}

}  // namespace
}  // namespace qv::test
