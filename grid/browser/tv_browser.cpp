/*
 * Shows the programmes of a data base as cells, in a scroll box painted from cached tiles. Work
 * runs in three stages, each with a flag: the cell list is built from the records, filtered by
 * page style, dates and channels, then placed by the host's page layout, which makes the tiles.
 * Setters clear the flags of the stages they touch, and painting, EnsureLayout or GetSignedCount
 * later has BuildLayout redo what is missing. Cells point to records and tiles, so pointers to
 * them are dropped before either goes. Between BeginUpdate and EndUpdate no layout is built.
 */
#include "grid/browser/tv_browser.h"

#include <algorithm>

#include <QFocusEvent>
#include <QPaintEvent>

#include "foundation/graphics/color_math.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "foundation/settings/user.h"
#include "foundation/support/sys_info.h"
#include "foundation/time/time_zone.h"
#include "grid/cells/cell_filter.h"
#include "grid/cells/cell_marks.h"
#include "grid/cells/running_cells.h"
#include "platform/core/clock.h"
#include "platform/gui/region.h"
#include "platform/gui/screens.h"

namespace qv {

namespace {

constexpr int DayLineTileWidth = 4096;

// The family the tile cache's trimming policy is chosen by; this platform keeps pictures as
// the NT family did.
std::uint8_t PlatformFamily() {
  static const std::uint8_t family = TMySysInfo().IsNTSystem() ? 2 : 1;
  return family;
}

// Starts from the current font and replaces only face, style and size, so other properties, such
// as the colour, survive a reset.
TFont StandardFont(const TFont& current, const char* face, TFontStyles style, int points) {
  TFont font = current;
  font.Name = face;
  font.Style = style;
  font.SetSize(points);
  return font;
}

}  // namespace

TTVBrowser::TTVBrowser(QWidget* parent)
    : TExtScrollBox(parent), measureImage_(1, 1, QImage::Format_RGB32) {
  measureCanvas_ = std::make_unique<TCanvas>(&measureImage_);
  screenColumnWidth_ = ColumnWidthForScreen(PrimaryScreenWidth());
  platform_ = PlatformFamily();
  resize(60, 40);
  setFocusPolicy(Qt::StrongFocus);
  // Hover boxes and the host's pointing follow the mouse with no button held.
  viewport()->setMouseTracking(true);
  cellExtent_ = screenColumnWidth_;
  const TDateTime now = Now();
  fromDate_ = now - 1;
  toDate_ = now + 1;
  ResetFonts();
  // No data base is bound yet at this point; binding one clears the built flag again through
  // RebuildView, and the list is then made from its records.
  BuildCells();
  measureCanvas_->Font = fontTime_;
  const int width = measureCanvas_->TextWidth("22.22");
  // The default column is only ever widened here, when the sample time does not fit it in the real
  // font.
  if (width > timeColumnWidth_) {
    timeColumnWidth_ = width + 4;
    timeTextLeft_ = timeColumnWidth_ + 6;
  }
}

TTVBrowser::~TTVBrowser() {
  // Leaves the data base and the user first, so that neither sends to a window that is going away.
  // SetDataSources makes the handle before it sets these pointers, and the handle itself is freed
  // last because the calls here still name it.
  if (data_) data_->UnregisterWindow(windowHandle_);
  if (user_) user_->UnregisterWindow(windowHandle_);
  TileCache(tcFreeAll, nullptr);
  tileLayer_.reset();  // it may look at the grid while it goes
  cells_.clear();
  activeNavCell_ = nullptr;
  OnGetText = nullptr;
  dayLines_.clear();
  if (dataSet_) dataSet_->UnregisterBrowser(this);
  extraTitle_.reset();
  if (windowHandle_) DeallocateHWnd(windowHandle_);
}

// Each limit belongs to the narrower band: 800 gives 195 and 801 gives 210. The result is the
// width of a summary column at 100 percent.
int TTVBrowser::ColumnWidthForScreen(int ScreenWidth) {
  if (ScreenWidth < 641) return 170;
  if (ScreenWidth <= 800) return 195;
  if (ScreenWidth <= 1024) return 210;
  return 230;
}

// Scale is a percentage and is multiplied before the division, so 195 at 150 percent is 29250 /
// 100 = 292. Callers pass their present extent as Current, which is what lets psNone keep the
// width of the style before it.
int TTVBrowser::CellExtentFor(TPageStyle Style, int Scale, int ScreenColumnWidth, int Current) {
  // Whole-number arithmetic: the factors are exact, so the truncation is too.
  switch (Style) {
    case TPageStyle::psSummary: return ScreenColumnWidth * Scale / 100;
    case TPageStyle::psDetail:
    case TPageStyle::psTopView: return Scale * 6;
    case TPageStyle::psFavor: return Scale * 4;
    case TPageStyle::psSearch: return Scale * 26 / 10;
    case TPageStyle::psSingle: return Scale * 5;
    case TPageStyle::psFastView: return Scale * 38 / 10;
    case TPageStyle::psNone: break;
  }
  return Current;
}

HWND TTVBrowser::Handle() {
  // The message window is made on first use; data base and user know the grid by this handle, and
  // what they send arrives in WndProc.
  if (!windowHandle_)
    windowHandle_ = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) { return WndProc(msg, w, l); });
  return windowHandle_;
}

// ---- set-up ----

void TTVBrowser::BeginUpdate() { updateLock_ = true; }

// The lock is a flag and not a count: one call lifts it, however many BeginUpdate calls came
// before. The rebuild then covers all that was set in between.
void TTVBrowser::EndUpdate() {
  updateLock_ = false;
  cellsBuilt_ = false;
  RebuildView();
}

void TTVBrowser::SetDataSet(TTVBrowserDataSet* DataSet) {
  if (!DataSet) return;
  // A grid listed with a set it left would be pushed into after its destruction.
  if (dataSet_ && dataSet_ != DataSet) dataSet_->UnregisterBrowser(this);
  dataSet_ = DataSet;
  dataSet_->RegisterBrowser(this);
}

void TTVBrowser::SetDataSources(TVD* Data, TChSetup* Channels, TUser* User) {
  const HWND handle = Handle();
  channels_ = Channels;
  // Unregistering before registering leaves a single entry when the same data base is bound again.
  if (data_) data_->UnregisterWindow(handle);
  // The cells point to records of the old data base, so they go before the pointer changes.
  if (Data != data_) DropCells();
  data_ = Data;
  if (data_) data_->RegisterWindow(handle);
  if (user_) user_->UnregisterWindow(handle);
  user_ = User;
  if (user_) {
    user_->RegisterWindow(handle);
    TakeUserSettings();
  }
  reloadPending_ = false;
  RebuildView();
}

void TTVBrowser::SetRemarkQueries(TRemarkQueries* Queries) {
  remarkQueries_ = Queries;
  RebuildView();
}

void TTVBrowser::SetTileLayer(std::unique_ptr<TGridTileLayer> Layer) {
  // The old layer frees its tiles while it still exists. Tiles are made during layout, so the new
  // layer has none until the next one; the filter result can stay.
  TileCache(tcFreeAll, nullptr);
  tileLayer_ = std::move(Layer);
  layoutValid_ = false;
  Invalidate();
}

void TTVBrowser::TakeUserSettings() {
  // Written directly, without the rebuild of SetOrderSynchron. The setters below return early on
  // an unchanged value, so only real changes cost a new layout.
  orderSynchron_ = user_->OrderSynchron;
  ShowExtraTitelLine = user_->ShowExtraTitelLine;
  SetShowGenreBadges(user_->ShowGenreBadges);
  ShowPictures = user_->ShowPictures;
  SetCellScale(user_->CellScale);
  SetFontSizeCorrection(user_->FontSizeCorrection);
}

// ---- rebuilding ----

void TTVBrowser::Invalidate() { viewport()->update(); }

// Also asks for a new filter pass, but keeps the cell list and requests no painting; callers add
// Invalidate or Redraw themselves.
void TTVBrowser::InvalidateLayout() {
  layoutValid_ = false;
  cellsFiltered_ = false;
}

void TTVBrowser::DropPictures() { TileCache(tcDropPicture, nullptr); }

void TTVBrowser::Redraw() {
  DropPictures();
  Invalidate();
}

void TTVBrowser::RedrawAfterLayoutChange() {
  InvalidateLayout();
  Redraw();
}

// Drops the pictures only: the layout and the filter result stay valid.
void TTVBrowser::TakeFont(TFont& Field, const TFont& Font) {
  Field = Font;
  Redraw();
}

void TTVBrowser::RebuildView() {
  InvalidateLayout();
  cellsBuilt_ = false;
  Redraw();
}

void TTVBrowser::ResetView() {
  StopSoftScroll();
  extraTitle_.reset();
  TileCache(tcFreeAll, nullptr);
  // While this is set, painting leaves the old picture standing instead of filling the ground, and
  // RefreshRunning does nothing.
  reloadPending_ = true;
}

void TTVBrowser::SetDateRange(TDateTime FromDate, TDateTime ToDate) {
  // An unchanged range must not cost the layout. A new one keeps the cell list, since only the
  // choice among the cells changes.
  if (FromDate == fromDate_ && ToDate == toDate_) return;
  fromDate_ = FromDate;
  toDate_ = ToDate;
  InvalidateLayout();
  Invalidate();
}

void TTVBrowser::EnsureLayout() {
  if (!updateLock_ && !layoutValid_) BuildLayout();
}

void TTVBrowser::IdleTick() {
  if (updateLock_) return;
  if (data_ && channels_) {
    const TDateTime now = Now();
    if (pageStyle_ == TPageStyle::psFastView) {
      // In the fast view the passing of time changes which programmes are shown, so all is
      // rebuilt; other styles only update the running marks. The rebuild invalidates the layout,
      // so no trimming follows in the same tick.
      if (now >= nextFastViewRefresh_) RebuildView();
    } else if (now >= nextRefresh_) {
      RefreshRunning();
    }
  }
  if (UseIdleForPrefetch && isVisible() && layoutValid_) TileCache(tcTrim, nullptr);
}

void TTVBrowser::DropCells() {
  extraTitle_.reset();
  // Each of these points to a cell or a record, so they are cleared before the list that they
  // refer to.
  activeNavCell_ = prevSignedCell_ = lastSignedCell_ = nullptr;
  mouseDownDat_ = hoverDat_ = nullptr;
  tileSupply_.reset();
  cells_.clear();
  ++cellGeneration_;
  cellsBuilt_ = false;
}

void TTVBrowser::BuildCells() {
  extraTitle_.reset();
  // Freeing the tiles also clears the active cell and the tile supply, which must not outlive the
  // old cells.
  TileCache(tcFreeAll, nullptr);
  prevSignedCell_ = lastSignedCell_ = nullptr;
  // Made in the page style's order at once: sorting them after would scatter the list order
  // over the heap.
  cellOrder_ = CellOrderOf(pageStyle_);
  RemakeCells(cells_, data_, cellOrder_);
  ++cellGeneration_;
  cellsBuilt_ = true;
  cellsFiltered_ = false;
  layoutValid_ = false;
}

void TTVBrowser::SetCellOrder(std::uint8_t Order) {
  // An unbuilt list needs no sorting, as BuildCells chooses the order itself. With fewer than two
  // cells the order is only noted.
  if (!cellsBuilt_) return;
  if (Order != cellOrder_ && cells_.size() >= 2) {
    SortCells(cells_, Order);
    ++cellGeneration_;
  }
  cellOrder_ = Order;
}

// The result holds Event by reference and must not outlive it; FilterCells uses it within one
// call. An unbound event gives an empty probe, so the filter can tell that there is no query.
TCellProbe TTVBrowser::Probe(const TGenreMatchEvent& Event) {
  if (!Event) return {};
  return [this, &Event](const TTVDat& dat, std::uint8_t& value, std::uint8_t mode) { Event(this, dat, value, mode); };
}

void TTVBrowser::FilterCells() {
  extraTitle_.reset();
  // Without sources the filtered flag stays false, so a later layout tries again.
  if (!data_ || !channels_) return;
  if (!cellsBuilt_) BuildCells();
  // A style with no order of its own leaves the list as it is.
  if (const std::uint8_t order = CellOrderOf(pageStyle_); order != coUnsorted) SetCellOrder(order);
  TileCache(tcFreeAll, nullptr);

  TCellFilter filter;
  filter.PageStyle = pageStyle_;
  filter.FromDate = fromDate_;
  filter.ToDate = toDate_;
  filter.Now = Now();
  filter.ActiveChannelId = activeChannelId_;
  filter.FocusDat = focusDat_;
  filter.Channels = channels_;
  filter.Marks = remarkQueries_;
  filter.GenreMatch = Probe(OnGenreMatch);
  filter.ExtraScore = Probe(OnScoreCell);
  const TCellFilterResult result = FilterCellList(cells_, filter);
  visibleCount_ = result.VisibleCount;
  genreMatchCount_ = result.GenreMatchCount;
  nextRefresh_ = result.NextRefresh;
  nextFastViewRefresh_ = result.NextFastViewRefresh;

  // Set before the event fires: the handler finds the new counts, and if it leads to another
  // layout the filter does not run a second time.
  cellsFiltered_ = true;
  layoutValid_ = false;
  Fire(OnSelectCountChanged);
}

void TTVBrowser::RefreshRunning() {
  // Put off first, so that a grid with nothing to refresh is not tried again on every idle tick. A
  // refresh or the next filter pass sets the real time.
  nextRefresh_ = NeverRefresh;
  if (reloadPending_ || !data_ || !user_ || !cellsBuilt_ || cells_.empty()) return;
  nextRefresh_ = RefreshRunningCells(cells_, Now(), [this](TCell& cell) { RepaintCell(cell); });
}

void TTVBrowser::BuildLayout() {
  prevSignedCell_ = lastSignedCell_ = nullptr;
  mouseDownDat_ = hoverDat_ = nullptr;
  edgeTops_ = {};
  extraTitle_.reset();
  TileCache(tcFreeAll, nullptr);
  // Under the lock it ends here, with the tiles freed and no new layout; EndUpdate asks for the
  // rebuild.
  if (updateLock_) return;
  // The filter has to come before the page layout, which places cells by their score, and the day
  // lines are emptied because the layout adds them anew.
  if (!cellsFiltered_) FilterCells();
  dayLines_.clear();
  if (pageStyle_ != TPageStyle::psNone && pageLayout_) pageLayout_(*this);
  Fire(OnRegenerateTopBmp);
  layoutValid_ = true;
  // Edge 4 asks to scroll to the present, and works only if the layout noted a place for it. The
  // place lands a third down the window: with a height of 900 and an edge at 3000 it scrolls to
  // 2700. Requests 1 to 3 are just cleared.
  const bool toNow = jumpEdge_ == 4 && edgeTops_[EdgeNow] > 0;
  if (jumpEdge_ >= 1 && jumpEdge_ <= 3) {
    jumpEdge_ = 0;
  } else if (toNow) {
    SoftScrollToY(edgeTops_[EdgeNow] - height() / 3);
  }
  // Keys and menus act on the active cell, so every layout gives one in sight.
  if (conditions_ & bcAllowCellSelect) activeNavCell_ = CellInSightAfterLayout(toNow);
}

// ---- queries ----

TTVDat* TTVBrowser::GetActiveDat() const {
  // Where cells cannot be selected, the programme under the mouse counts as the active one.
  if ((conditions_ & bcAllowCellSelect) == 0) return hoverDat_;
  return GetNavCellDat();
}

TTVDat* TTVBrowser::GetNavCellDat() const { return activeNavCell_ ? activeNavCell_->Dat : nullptr; }

// May build a layout first, which frees tiles and can move the active cell. All cells are counted,
// including those the filter left out.
int TTVBrowser::GetSignedCount() {
  if (!layoutValid_) BuildLayout();
  return static_cast<int>(
      std::count_if(cells_.begin(), cells_.end(), [](const auto& c) { return c->Dat && c->Dat->Marked; }));
}

std::int32_t TTVBrowser::GetChannelIdAtX(int X) const {
  if (X < 0 || !channels_ || cellExtent_ <= 0) return 0;
  int column = 0;
  // The right edge still belongs to its column: with an extent of 210, X = 210 is column 0 and 211
  // is column 1. X counts from the left of the first column; no scroll position is added here.
  while (X > cellExtent_) {
    X -= cellExtent_;
    ++column;
  }
  const TIntObjList* group = channels_->GetCurrentGroup();
  if (!group || column >= group->GetCount()) return 0;
  return static_cast<std::int32_t>(group->GetKey(column));
}

TColorSet* TTVBrowser::GetColorSet() const { return dataSet_ ? dataSet_->ActiveColorSet() : nullptr; }

int TTVBrowser::GetRenderedTileCount() const { return tileLayer_ ? tileLayer_->GetRenderedTileCount() : 0; }

std::int64_t TTVBrowser::GetTileCacheBytes() const { return tileLayer_ ? tileLayer_->GetTileCacheBytes() : 0; }

// ---- tiles ----

TCachesite* TTVBrowser::TileCache(std::uint8_t Command, TCachesite* Tile) {
  // Done even when no layer is set, so every caller that frees the tiles also loses the active
  // cell and the supply.
  if (Command == tcFreeAll) {
    activeNavCell_ = nullptr;
    tileSupply_.reset();
  }
  return tileLayer_ ? tileLayer_->TileCache(Command, Tile) : nullptr;
}

void TTVBrowser::SupplyTiles(const TRect& Area) {
  if (tileSupply_) tileSupply_->Supply(Area);
}

// A tile supply knows the cells of its tiles; without one the whole list is searched for cells
// that point to this tile.
void TTVBrowser::ForEachCellOfTile(const TCachesite& Tile, const std::function<void(TCell&)>& Visit) const {
  if (tileSupply_) {
    for (TCell* cell : tileSupply_->CellsOf(Tile)) Visit(*cell);
    return;
  }
  for (const auto& cell : cells_)
    if (cell->Tile == &Tile) Visit(*cell);
}

void TTVBrowser::RepaintCell(TCell& Cell) {
  // A cell may still carry the pointer of a tile that was freed, so the layer is asked before the
  // tile is touched.
  if (!tileLayer_ || !Cell.Tile || !tileLayer_->HoldsTile(Cell.Tile)) return;
  tileLayer_->TileCache(tcDropPicture, Cell.Tile);
  // Bounds count from the start of the content, the update from the visible corner: a cell at 500
  // with the bar at 460 is repainted at 40.
  const int h = HorzScrollBar().Position(), v = VertScrollBar().Position();
  viewport()->update(Cell.Bounds.Left - h, Cell.Bounds.Top - v, RectWidth(Cell.Bounds), RectHeight(Cell.Bounds));
}

int TTVBrowser::AddDayline(int Left, int Top, int Width, TDateTime Date) {
  const TRect bounds{Left, Top, Left + Width, Top + DayLineHeight};
  dayLines_.push_back({bounds, Date});
  // Across a wide channel group the line is tiled in pieces, so that only those in sight are
  // rendered and no tile grows beyond what a bitmap holds.
  if (!tileLayer_) return DayLineHeight;
  int left = bounds.Left;
  do {
    tileLayer_->NewTile({left, bounds.Top, std::min(left + DayLineTileWidth, bounds.Right), bounds.Bottom});
    left += DayLineTileWidth;
  } while (left < bounds.Right);
  return DayLineHeight;
}

void TTVBrowser::SetScrollRanges(int H, int V) {
  // Not limited above: a long list of search results scrolls to its last row.
  H = std::max(H, 0);
  V = std::max(V, 0);
  // Unchanged ranges fire nothing, so a handler that lays out again with the same size does not go
  // round in circles.
  if (H == rangeH_ && V == rangeV_) return;
  rangeH_ = H;
  rangeV_ = V;
  HorzScrollBar().SetRange(H);
  VertScrollBar().SetRange(V);
  Fire(OnClientResize);
}

// ---- properties ----

void TTVBrowser::SetPageStyle(TPageStyle Style) {
  if (Style == pageStyle_) return;
  pageStyle_ = Style;
  cellExtent_ = CellExtentFor(pageStyle_, cellScale_, screenColumnWidth_, cellExtent_);
  InvalidateLayout();
  // The list is made in the order of the page style, so a new style gets a new list.
  cellsBuilt_ = false;
  Invalidate();
}

void TTVBrowser::SetCellScale(int Percent) {
  if (Percent == cellScale_) return;
  cellScale_ = Percent;
  cellExtent_ = CellExtentFor(pageStyle_, cellScale_, screenColumnWidth_, cellExtent_);
  InvalidateLayout();
  Invalidate();
}

void TTVBrowser::SetConditions(TConditions Value) {
  conditions_ = Value;
  RedrawAfterLayoutChange();
}

void TTVBrowser::SetOrderSynchron(bool Value) {
  if (Value == orderSynchron_) return;
  orderSynchron_ = Value;
  RebuildView();
}

void TTVBrowser::SetMultiSelect(bool Value) {
  if (Value == multiSelect_) return;
  multiSelect_ = Value;
  if (multiSelect_ || !data_ || cells_.size() <= 1) return;
  // Through the data base, whose marked message repaints the cells of every grid on it.
  WalkCells([this](TCell& cell) {
    if (cell.Dat && cell.Dat->Marked) data_->SetMarked(cell.Dat, TVD::MarkClear);
    return true;
  });
}

void TTVBrowser::SetDebugMode(bool Value) {
  debugMode_ = Value;
  RedrawAfterLayoutChange();
}

void TTVBrowser::SetFontTitel(const TFont& Font) { TakeFont(fontTitel_, Font); }

void TTVBrowser::SetFontDescription(const TFont& Font) { TakeFont(fontDescription_, Font); }

void TTVBrowser::SetFontDayLines(const TFont& Font) { TakeFont(fontDayLines_, Font); }

void TTVBrowser::SetFontTime(const TFont& Font) { TakeFont(fontTime_, Font); }

void TTVBrowser::ResetFonts() {
  // Sizes are counted from fixed bases and not from the present size, so repeated corrections do
  // not add up: a correction of 3 gives a title of 13 points each time.
  fontTitel_ = StandardFont(fontTitel_, "Arial", fsBold, 10 + fontSizeCorrection_);
  fontDescription_ = StandardFont(fontDescription_, "Arial", 0, 9 + fontSizeCorrection_);
  fontTime_ = StandardFont(fontTime_, "Arial", fsBold, 9 + fontSizeCorrection_);
  fontDayLines_ = StandardFont(fontDayLines_, "Verdana", 0, 10);
}

void TTVBrowser::MeasureTimeColumn(const std::string& Sample, int Gap) {
  measureCanvas_->Font = fontTime_;
  timeColumnWidth_ = measureCanvas_->TextWidth(Sample) + 4;
  timeTextLeft_ = timeColumnWidth_ + Gap;
}

void TTVBrowser::SetFontSizeCorrection(int Value) {
  if (Value == fontSizeCorrection_) return;
  fontSizeCorrection_ = Value;
  // The fonts must be reset before the measuring, which uses the new time font for the column's
  // width.
  ResetFonts();
  MeasureTimeColumn(" 22.22", 5);
  RedrawAfterLayoutChange();
}

void TTVBrowser::SetTimeFormat(const std::string& Value) {
  if (Value == timeFormat_) return;
  timeFormat_ = Value;
  MeasureTimeColumn(" 22.22", 5);
  RedrawAfterLayoutChange();
}

void TTVBrowser::SetShowGenreBadges(bool Value) {
  if (Value == showGenreBadges_) return;
  showGenreBadges_ = Value;
  RedrawAfterLayoutChange();
}

void TTVBrowser::SetDisplayOption(bool Value) {
  if (Value == displayOption_) return;
  displayOption_ = Value;
  Redraw();
}

void TTVBrowser::ApplyColors() {
  // Without an active set the old colour stays. Colours move no cell, so only the pictures are
  // dropped and the layout is kept.
  if (const TColorSet* set = GetColorSet())
    color_ = pageStyle_ == TPageStyle::psFastView ? BlendColors(set->GroundCell, set->Txt, 5) : set->GroundAll;
  backgroundColor_ = color_;
  ResetFonts();
  Redraw();
  Fire(OnColorChanged);
}

// ---- painting and window events ----

void TTVBrowser::paintEvent(QPaintEvent* event) {
  TCanvas canvas(viewport());
  // A scroll step uncovers an L-shaped strip: only the tiles that meet it are rendered.
  const TRegion update = TRegion::FromQRegion(event->region());
  // The background stands in for the standard painting, which is skipped while data reloads
  // (the stale picture stays rather than flashing empty).
  if (updateLock_ || !reloadPending_) {
    canvas.Brush = {color_, TBrushStyle::bsSolid};
    for (const TRect& r : update.Rects()) canvas.FillRect(r);
  }
  if (updateLock_ || !data_) return;
  // Setters only mark the layout as stale; it is made here at the latest, before the tiles are
  // painted.
  if (!layoutValid_) BuildLayout();
  if (tileLayer_) tileLayer_->PaintTiles(canvas, update);
  Fire(OnScreenRefreshed);
}

void TTVBrowser::focusInEvent(QFocusEvent* event) {
  TExtScrollBox::focusInEvent(event);
  Fire(OnEnter);
}

void TTVBrowser::focusOutEvent(QFocusEvent* event) {
  TExtScrollBox::focusOutEvent(event);
  Fire(OnExit);
}

void TTVBrowser::Resizing() {
  TExtScrollBox::Resizing();
  // Only the single page is laid out again on a new window size. The filter result is still valid
  // then, so BuildLayout goes straight to placing the cells.
  if (!isVisible() || pageStyle_ != TPageStyle::psSingle || updateLock_ || !data_ || !channels_) return;
  BuildLayout();
  Invalidate();
}

void TTVBrowser::StopSoftScroll() {
  mouseDownPoint_ = {};
  TExtScrollBox::StopSoftScroll();
}

void TTVBrowser::Fire(const TNotifyEvent& Event) {
  if (Event) Event(this);
}

// Local time, as the filter compares it with the date range and the refresh times.
TDateTime TTVBrowser::Now() { return ConvertUtcToLocal(NowUtc()); }

}  // namespace qv
