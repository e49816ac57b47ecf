#pragma once
// The programme grid: the broadcasts of one data base as cells by channel and time in one of
// eight page styles, on the soft-scrolling box. It owns none of the programme data; it reads
// the data base, the channel set-up, the user settings and the shared grid data set, and hears
// of their changes through its window handle (registered with its data base and user settings
// by itself, with the marks store and the genre table by its host).
//
// Set-up by a host, in this order: BeginUpdate (optional), SetDataSet, SetDataSources,
// SetRemarkQueries, hooks and properties, EndUpdate; the host then registers Handle() with the
// marks store and the genre table. Before its form goes, the host calls SetDataSources(nullptr,
// nullptr, nullptr) and SetRemarkQueries(nullptr).
//
// Three stages build the picture, each on the one before: the cells (one per broadcast), the
// filter pass (what is shown, scores and marks), the layout (positions and tiles). Clearing a
// stage makes it and the later ones run again at the next paint. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/listings/remark_queries.h"
#include "grid/browser/extra_title_line.h"
#include "grid/browser/grid_tile_layer.h"
#include "grid/cells/cell_list.h"
#include "grid/cells/cell_probe.h"
#include "grid/cells/day_line.h"
#include "grid/cells/page_style.h"
#include "grid/colors/browser_data_set.h"
#include "grid/scrolling/ext_scroll_box.h"
#include "platform/core/messages.h"
#include "platform/gui/canvas.h"
#include "platform/gui/control_mouse.h"
#include "platform/gui/font.h"

#include <QImage>

namespace qv {

class TChSetup;
class TUser;
class TVD;

class TTVBrowser : public TExtScrollBox, public TDataSetBrowser {
public:
  // Mode 0: Value above 0 when the broadcast matches the genre selection; mode 1: an extra
  // highlight score (0 to 6) of the top view.
  using TGenreMatchEvent = std::function<void(QObject* Sender, const TTVDat& Dat, std::uint8_t& Value, std::uint8_t Mode)>;
  using TGetTextEvent = std::function<void(std::int32_t Id, std::string& Text)>;
  // The edition's rating painters: draw into Rect (or only measure) and return the size used.
  using TDrawRatingEvent = std::function<int(TCanvas& Canvas, TRect& Rect, double Scale, const TTVDat& Dat,
                                             TColor Color, TColor SelectedColor, bool Selected, bool MeasureOnly)>;
  using TSpezialEntryClickEvent = std::function<void(QObject* Sender, TTVDat* Dat)>;
  // Lays out the shown cells for the current page style: bounds, tiles (TileCache tcNew), day
  // lines (AddDayline), scroll ranges (SetScrollRanges) and EdgeTops.
  using TPageLayout = std::function<void(TTVBrowser& Browser)>;
  // A layout of very many cells makes only the tiles in sight or about to come into sight.
  class TTileSupply {
  public:
    virtual ~TTileSupply() = default;
    // Makes the tiles of the cells that meet Area (content coordinates) and have none yet.
    virtual void Supply(const TRect& Area) = 0;
    // The cells that name Tile, in list order.
    virtual std::span<TCell* const> CellsOf(const TCachesite& Tile) const = 0;
  };

  // Edges of JumpToEdge and EdgeTops.
  static constexpr std::uint8_t EdgeMorning = 0, EdgeDay = 1, EdgeEvening = 2, EdgeNow = 3;

  explicit TTVBrowser(QWidget* parent = nullptr);
  ~TTVBrowser() override;

  // The column width from the screen width: 170 up to 640 pixels, 195 up to 800, 210 up to
  // 1024, 230 above.
  static int ColumnWidthForScreen(int ScreenWidth);
  // CellExtent of a page style at a scale (percent); psNone keeps Current.
  static int CellExtentFor(TPageStyle Style, int Scale, int ScreenColumnWidth, int Current);

  // The handle the data managers post and send to; made on first use.
  HWND Handle();
  // The window-message handler behind Handle().
  LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam);

  // Host set-up.
  void BeginUpdate();
  void EndUpdate();
  // Joins the shared data set (leaving one joined before), which pushes its settings and
  // colours in. nullptr is refused: the grid keeps its set until its destruction.
  void SetDataSet(TTVBrowserDataSet* DataSet);
  void SetDataSources(TVD* Data, TChSetup* Channels, TUser* User);
  // The marks store's look-ups; nullptr: no broadcast has a mark.
  void SetRemarkQueries(TRemarkQueries* Queries);
  // The tile cache and paint loop the grid draws through, and the layouts of the page styles.
  void SetTileLayer(std::unique_ptr<TGridTileLayer> Layer);
  TGridTileLayer* TileLayer() const { return tileLayer_.get(); }
  void SetPageLayout(TPageLayout Layout) { pageLayout_ = std::move(Layout); }

  // Rebuilding.
  void RebuildView();
  void ResetView() override;
  void SetDateRange(TDateTime FromDate, TDateTime ToDate);
  void EnsureLayout();
  void IdleTick();
  void BuildCells();
  void SetCellOrder(std::uint8_t Order);
  void FilterCells();
  void RefreshRunning();
  void BuildLayout();
  // Ends a motion and forgets the last mouse-down point.
  void StopSoftScroll() override;

  // Queries of the hosts.
  TTVDat* GetActiveDat() const;
  TTVDat* GetNavCellDat() const;
  // Where a keyboard request opens the context menu: at the active cell (client coordinates),
  // (4, 4) without one.
  void GetNavCellPoint(TPoint& P) const;
  // The shown cell at a client point; nullptr while the grid has no valid layout.
  TCell* CellAt(int X, int Y) const;
  TTVDat* HoverDat() const { return hoverDat_; }
  int GetSignedCount();
  std::int32_t GetChannelIdAtX(int X) const;
  TColorSet* GetColorSet() const;
  int GetRenderedTileCount() const;
  std::int64_t GetTileCacheBytes() const;
  int VisibleCount() const { return visibleCount_; }
  int GenreMatchCount() const { return genreMatchCount_; }

  // Marking shown broadcasts through the data base (Mode: TVD::MarkSet, MarkClear, MarkToggle);
  // only with a valid layout and bcAllowSigning, each ends with OnSelectChanged.
  void SignEntry();
  void UnsignEntry();
  void SignAll();
  void UnsignAll();
  void SignChannel(std::int32_t ChannelId, std::uint8_t Mode);
  // DayPart: 0 morning, 1 day, 2 evening, 3 night, by the broadcast's start.
  void SignByDayPart(std::uint8_t DayPart, std::uint8_t Mode);
  // Broadcasts whose attribute byte shares a bit with Mask.
  void SignByAttributes(std::uint8_t Mask, std::uint8_t Mode);
  void SignByRemarks(bool Favourite, bool Remind, bool Record, std::uint8_t Mode);
  void SignByGenre(std::uint8_t Mode);

  // Moving the view and the active cell.
  // Edge 1 morning, 2 day, 3 evening, 4 now (a third of the window above it); others nothing.
  void JumpToEdge(std::uint8_t Edge);
  // The edge of the last jump; 4 before any.
  std::uint8_t JumpEdge() const { return jumpEdge_; }
  // -1 forgets the channel; in the summary the view scrolls to the channel's column.
  void SetActiveChannelId(std::int32_t Id);
  // The single-broadcast page for Dat.
  void ShowChannelOfDat(TTVDat* Dat);
  // Moves the active cell by an arrow, page, Home or End key (virtual-key code) and scrolls it
  // into view.
  void NavigateByKey(int Key);
  // The hover box for the cut title at the content point, replacing the one shown.
  void ShowExtraTitle(int X, int Y);

  // Tile cache command through the tile layer; tcFreeAll also drops the active cell.
  TCachesite* TileCache(std::uint8_t Command, TCachesite* Tile);
  // Redraws the cell's area when its tile is still a current one.
  void RepaintCell(TCell& Cell);
  // The day line's height (26); appends it with tiles that cover the same bounds.
  int AddDayline(int Left, int Top, int Width, TDateTime Date);
  // Set by a layout that makes its tiles as they are needed; forgotten with the tiles and cells.
  void SetTileSupply(std::unique_ptr<TTileSupply> Supply) { tileSupply_ = std::move(Supply); }
  // Before Area is painted or rendered ahead: the layout's missing tiles there are made.
  void SupplyTiles(const TRect& Area);
  // The shown or hidden cells that name Tile, in list order.
  void ForEachCellOfTile(const TCachesite& Tile, const std::function<void(TCell&)>& Visit) const;
  // Ranges of 0 or more, as far as the content reaches; OnClientResize when they changed.
  void SetScrollRanges(int H, int V);
  // The ranges last set.
  int RangeH() const { return rangeH_; }
  int RangeV() const { return rangeV_; }

  // Properties.
  TPageStyle PageStyle() const { return pageStyle_; }
  void SetPageStyle(TPageStyle Style);
  TConditions Conditions() const { return conditions_; }
  void SetConditions(TConditions Value);
  bool OrderSynchron() const { return orderSynchron_; }
  void SetOrderSynchron(bool Value);
  bool MultiSelect() const { return multiSelect_; }
  // Switched off, the marks of this grid's broadcasts are cleared through the data base, so
  // that every grid on it shows them cleared.
  void SetMultiSelect(bool Value);
  bool DebugMode() const { return debugMode_; }
  void SetDebugMode(bool Value);
  const TFont& FontTitel() const { return fontTitel_; }
  const TFont& FontDescription() const { return fontDescription_; }
  const TFont& FontDayLines() const { return fontDayLines_; }
  const TFont& FontTime() const { return fontTime_; }
  void SetFontTitel(const TFont& Font);
  void SetFontDescription(const TFont& Font);
  void SetFontDayLines(const TFont& Font);
  void SetFontTime(const TFont& Font);
  void ResetFonts();
  int FontSizeCorrection() const { return fontSizeCorrection_; }
  void SetFontSizeCorrection(int Value);
  int CellScale() const { return cellScale_; }
  void SetCellScale(int Percent);
  const std::string& TimeFormat() const { return timeFormat_; }
  void SetTimeFormat(const std::string& Value) override;
  bool ShowGenreBadges() const { return showGenreBadges_; }
  void SetShowGenreBadges(bool Value);
  bool DisplayOption() const { return displayOption_; }
  void SetDisplayOption(bool Value) override;
  void SetUseSoftMotion(bool Value) override { TExtScrollBox::SetUseSoftMotion(Value); }
  // The grid's background, GroundAll of the active set (the cell ground in the fast view).
  TColor Color() const { return color_; }
  void ApplyColors() override;

  // Plain properties, read when next used.
  bool AllowRightMouseSinging = false;
  bool ShowExtraTitelLine = false;
  bool ShowSVnumbers = false;
  bool ShowPictures = true;
  bool UseIdleForPrefetch = true;
  // The edition's picture on the single-broadcast page; not owned.
  const TExtPicture* PlusIcon = nullptr;
  std::string TextHDTV, TextSzn, TextDolby, TextZweikanalton, TextStereo, TextUTitel, TextLive, TextSW,
      TextSearchRes, TextFavToday, TextNow, TextTops;
  // Words drawn highlighted; SearchTermsExact: matched exactly, with letter case.
  std::vector<std::string> SearchTerms;
  bool SearchTermsExact = false;
  // How the search window highlighted the terms; copied between grids with the terms.
  std::uint8_t SearchHighlightMode = 0;

  // Events.
  TNotifyEvent OnSelectChanged;
  TNotifyEvent OnSelectCountChanged;
  TNotifyEvent OnActiveNavCellChanged;
  TNotifyEvent OnMouseOverDatChanged;
  TSpezialEntryClickEvent OnSpezialEntryClick;
  TNotifyEvent OnRegenerateTopBmp;
  TNotifyEvent OnScreenRefreshed;
  TNotifyEvent OnClientResize;
  TNotifyEvent OnColorChanged;
  TNotifyEvent OnDataEntriesChanged;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  // The channel set-up's handler, kept for the channel commands of the hosts' menus.
  TNotifyEvent OnCCMChannel;

  // Hooks set by hosts.
  TGenreMatchEvent OnGenreMatch;
  TGenreMatchEvent OnScoreCell;
  TGetTextEvent OnGetText;
  TDrawRatingEvent OnDrawCategoryRatings;
  TDrawRatingEvent OnDrawRating;

  // State the layouts, the tile layer and the painters read.
  TVD* Data() const { return data_; }
  TChSetup* Channels() const { return channels_; }
  TUser* User() const { return user_; }
  TTVBrowserDataSet* DataSet() const { return dataSet_; }
  TRemarkQueries* RemarkQueries() const { return remarkQueries_; }
  TCellList& Cells() { return cells_; }
  const TCellList& Cells() const { return cells_; }
  std::vector<TDayline>& DayLines() { return dayLines_; }
  TCell* ActiveNavCell() const { return activeNavCell_; }
  TExtraTitelLine* ExtraTitle() const { return extraTitle_.get(); }
  void FreeExtraTitle() { extraTitle_.reset(); }
  TCanvas& MeasureCanvas() { return *measureCanvas_; }
  std::array<int, 4>& EdgeTops() { return edgeTops_; }
  std::uint8_t CellOrder() const { return cellOrder_; }
  std::int32_t ActiveChannelId() const { return activeChannelId_; }
  TDateTime FromDate() const { return fromDate_; }
  TDateTime ToDate() const { return toDate_; }
  TTVDat* FocusDat() const { return focusDat_; }
  bool UpdateLock() const { return updateLock_; }
  bool ReloadPending() const { return reloadPending_; }
  bool LayoutValid() const { return layoutValid_; }
  bool CellsFiltered() const { return cellsFiltered_; }
  bool CellsBuilt() const { return cellsBuilt_; }
  TColor BackgroundColor() const { return backgroundColor_; }
  int TimeColumnWidth() const { return timeColumnWidth_; }
  int TimeTextLeft() const { return timeTextLeft_; }
  int CellExtent() const { return cellExtent_; }
  int ScreenColumnWidth() const { return screenColumnWidth_; }
  // Tile trimming policy: 1 keeps pictures only in sight, 2 keeps up to 80 out of sight.
  std::uint8_t Platform() const { return platform_; }
  TDateTime NextRefresh() const { return nextRefresh_; }
  TDateTime NextFastViewRefresh() const { return nextFastViewRefresh_; }
  // The running clock as the grid reads it: local time.
  static TDateTime Now();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void Resizing() override;

private:
  // Forgets the cells, whose records the data base is about to free or has replaced; what was
  // drawn stays on screen until the next layout.
  void DropCells();
  // Taken from the user settings at binding and when they change.
  void TakeUserSettings();
  void DropPictures();
  void Invalidate();
  void InvalidateLayout();
  // Every tile's picture dropped and the window repainted; after a layout change the filter
  // pass and the layout run again first.
  void Redraw();
  void RedrawAfterLayoutChange();
  void TakeFont(TFont& Field, const TFont& Font);
  // Widths of the start-time strip for a sample text; Gap between the strip and the text.
  void MeasureTimeColumn(const std::string& Sample, int Gap);
  TCellProbe Probe(const TGenreMatchEvent& Event);
  void Fire(const TNotifyEvent& Event);
  void OnDataChanged();
  void OnDataCleared();
  void OnSettingsChanged();
  void OnRemarksChanged(UINT Msg, WPARAM Mask);
  void OnGenresChanged();
  void OnTimeChanged();
  void OnCastMarked(const TTVDat* Dat);
  // Mouse, wheel and keys, in client coordinates.
  bool HitTestsAllowed() const;
  void MouseDown(TMouseButton Button, int X, int Y);
  void MouseMove(int X, int Y);
  void MouseUp(int X, int Y);
  void ZoomFonts(int WheelDelta);
  void KeyDown(int Key, bool Alt, bool Ctrl);
  // Marks by click; false when a handler it called replaced the cell list (Cell is gone then).
  bool SignCell(TCell& Cell);
  void MakeActiveNavCell(TCell* Cell);
  // Visits the cells in list order until Visit returns false or a handler it called replaced or
  // reordered the list; no cell is touched after that.
  void WalkCells(const std::function<bool(TCell&)>& Visit);
  void InvalidateContent(const TRect& Bounds);
  bool SigningAllowed() const;
  // Marks every shown broadcast that Pick chooses.
  void SignWhere(const std::function<bool(const TCell&)>& Pick, std::uint8_t Mode);
  TPoint ScrollPos() const;
  // Where the scroll positions end once the running motion is done.
  TPoint ScrollPosAtRest() const;
  // The active cell a layout gives: a sixth of the window below the top of the view, or below
  // the now position when the layout goes there; in the window's middle column.
  TCell* CellInSightAfterLayout(bool ToNow) const;

  std::unique_ptr<TGridTileLayer> tileLayer_;
  TPageLayout pageLayout_;
  std::unique_ptr<TTileSupply> tileSupply_;
  TTVBrowserDataSet* dataSet_ = nullptr;
  TVD* data_ = nullptr;
  TChSetup* channels_ = nullptr;
  TUser* user_ = nullptr;
  TRemarkQueries* remarkQueries_ = nullptr;
  TCellList cells_;
  // Counts the replacements and reorderings of cells_, for WalkCells.
  std::uint64_t cellGeneration_ = 0;
  QImage measureImage_;
  std::unique_ptr<TCanvas> measureCanvas_;
  TCell* prevSignedCell_ = nullptr;
  TCell* lastSignedCell_ = nullptr;
  TCell* activeNavCell_ = nullptr;
  bool updateLock_ = false;
  int rangeH_ = 0, rangeV_ = 0;
  HWND windowHandle_ = 0;
  TTVDat* mouseDownDat_ = nullptr;
  TTVDat* hoverDat_ = nullptr;
  int visibleCount_ = 0;
  int genreMatchCount_ = 0;
  std::array<int, 4> edgeTops_{};
  std::vector<TDayline> dayLines_;
  std::uint8_t cellOrder_ = coUnsorted;
  std::int32_t activeChannelId_ = 1;
  TDateTime fromDate_ = 0, toDate_ = 0;
  TTVDat* focusDat_ = nullptr;
  bool layoutValid_ = false;
  bool cellsFiltered_ = false;
  bool cellsBuilt_ = false;
  TColor backgroundColor_ = clBtnFace;
  TColor color_ = clBtnFace;
  int timeColumnWidth_ = 38;
  int timeTextLeft_ = 42;
  int cellExtent_ = 0;
  int cellScale_ = 100;
  std::uint8_t platform_ = 1;
  TPoint mouseDownPoint_;
  int screenColumnWidth_ = 0;
  std::unique_ptr<TExtraTitelLine> extraTitle_;
  bool reloadPending_ = false;
  std::uint8_t jumpEdge_ = 4;
  TDateTime nextRefresh_ = 0;
  TDateTime nextFastViewRefresh_ = 0;
  bool showGenreBadges_ = false;
  bool displayOption_ = false;
  std::string timeFormat_ = "hh:nn";
  TPageStyle pageStyle_ = TPageStyle::psSummary;
  TConditions conditions_ = bcAllowSigning | bcSingleDateToTopLine | bcAllowGreenTime;
  bool orderSynchron_ = false;
  bool multiSelect_ = true;
  bool debugMode_ = false;
  TFont fontTitel_, fontDescription_, fontDayLines_, fontTime_;
  int fontSizeCorrection_ = 0;
};

}  // namespace qv
