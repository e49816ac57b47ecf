// How the grid answers the mouse, the wheel and the keyboard, and the host operations that
// move the view or the keyboard's active cell.
#include "grid/browser/tv_browser.h"

#include <algorithm>
#include <cstdlib>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "grid/navigation/cell_hit.h"
#include "grid/navigation/extra_title_place.h"
#include "grid/navigation/key_scroll.h"
#include "grid/navigation/nav_choice.h"
#include "grid/navigation/nav_keys.h"
#include "platform/gui/rect_size.h"
#include "platform/gui/region.h"
#include "platform/gui/virtual_key.h"

namespace qv {

namespace {

// ZoomFonts clamps the font size correction to these bounds, so wheel steps past either end leave
// it there.
constexpr int MinFontSizeCorrection = -7, MaxFontSizeCorrection = 21;
// A mouse-up this close to its mouse-down (on both axes) is a click on the broadcast.
constexpr int ClickSlop = 10;

// A button outside these three gives no value, and mousePressEvent then skips MouseDown: focus,
// mouse-down point and marks stay as they were.
std::optional<TMouseButton> ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return TMouseButton::mbLeft;
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return std::nullopt;
  }
}

TPoint ClientPoint(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return {p.x(), p.y()};
}

}  // namespace

TPoint TTVBrowser::ScrollPos() const { return {HorzScrollBar().Position(), VertScrollBar().Position()}; }

// Cell bounds count only after a valid layout. From OnDataCleared until OnDataChanged,
// reloadPending_ keeps this false, because the records behind the cells are going.
bool TTVBrowser::HitTestsAllowed() const { return data_ && layoutValid_ && !reloadPending_; }

TCell* TTVBrowser::CellAt(int X, int Y) const {
  if (!HitTestsAllowed()) return nullptr;
  const TPoint scroll = ScrollPos();
  // Cells are placed in content coordinates, so the scroll position is added first: client X 50
  // with the view at 300 looks at 350.
  return FirstCellAt(cells_, {X + scroll.X, Y + scroll.Y});
}

TPoint TTVBrowser::ScrollPosAtRest() const {
  const TPoint now = ScrollPos();
  // Each axis is settled by itself: one in motion gives its target, one at rest its current
  // position.
  return {SoftAxes() & SoftHorizontal ? SoftTarget().X : now.X, SoftAxes() & SoftVertical ? SoftTarget().Y : now.Y};
}

TCell* TTVBrowser::CellInSightAfterLayout(bool ToNow) const {
  if (!HitTestsAllowed()) return nullptr;
  // Measured from where the view comes to rest, not from where a motion the layout started
  // still stands; going to now, from the now position, which lands in the window's middle.
  const TPoint rest = ScrollPosAtRest();
  const int top = ToNow ? edgeTops_[EdgeNow] : rest.Y;
  // Half the height less a third leaves a sixth: in a window 600 high the point lies 300 - 200 =
  // 100 below top.
  return FirstCellAt(cells_, {rest.X + width() / 2, top + height() / 2 - height() / 3});
}

void TTVBrowser::GetNavCellPoint(TPoint& P) const {
  if (!activeNavCell_) {
    P = {4, 4};
    return;
  }
  const TPoint scroll = ScrollPos();
  // This turns content back into client coordinates; for an active cell scrolled out of sight the
  // point lies outside the window.
  P = {activeNavCell_->Bounds.Left + 15 - scroll.X, activeNavCell_->Bounds.Top + 10 - scroll.Y};
}

void TTVBrowser::InvalidateContent(const TRect& Bounds) {
  const TPoint scroll = ScrollPos();
  viewport()->update(Bounds.Left - scroll.X, Bounds.Top - scroll.Y, RectWidth(Bounds), RectHeight(Bounds));
}

// ---- mouse ----

void TTVBrowser::mousePressEvent(QMouseEvent* event) {
  if (const auto button = ButtonOf(event->button())) {
    const TPoint p = ClientPoint(*event);
    MouseDown(*button, p.X, p.Y);
  }
  event->accept();
}

void TTVBrowser::mouseMoveEvent(QMouseEvent* event) {
  const TPoint p = ClientPoint(*event);
  MouseMove(p.X, p.Y);
  event->accept();
}

void TTVBrowser::mouseReleaseEvent(QMouseEvent* event) {
  const TPoint p = ClientPoint(*event);
  MouseUp(p.X, p.Y);
  event->accept();
}

// Toggles the clicked broadcast and, without multi-select, clears the one signed before it. With A
// signed last, a click on B toggles B and clears A; a second click on B only toggles B.
bool TTVBrowser::SignCell(TCell& Cell) {
  const std::uint64_t generation = cellGeneration_;
  // Taken before the first mark: its message may reach a handler that rebuilds the cells.
  TCell* const previous = lastSignedCell_;
  TTVDat* const unmark = !multiSelect_ && previous && previous != &Cell && previous->Score > 0 ? previous->Dat : nullptr;
  mouseDownDat_ = Cell.Dat;
  data_->SetMarked(Cell.Dat, TVD::MarkToggle);
  // When the toggle's message has led to a new cell list, Cell and previous may be gone, so
  // neither is stored and the earlier mark is left alone.
  if (generation == cellGeneration_) {
    prevSignedCell_ = previous;
    lastSignedCell_ = &Cell;
    if (unmark) data_->SetMarked(unmark, TVD::MarkClear);
  }
  Fire(OnSelectChanged);
  // Compared again because the handler just fired can replace the list too; on false the caller
  // must not touch Cell.
  return generation == cellGeneration_;
}

void TTVBrowser::WalkCells(const std::function<bool(TCell&)>& Visit) {
  // Size and generation are checked before each index is used. A visitor that calls a handler and
  // then goes on with its own cell has to check for itself, as SignCell does through its result.
  const std::uint64_t generation = cellGeneration_;
  for (std::size_t i = 0; i < cells_.size() && generation == cellGeneration_; ++i)
    if (!Visit(*cells_[i])) return;
}

void TTVBrowser::MakeActiveNavCell(TCell* Cell) {
  if (activeNavCell_) RepaintCell(*activeNavCell_);
  // Null is allowed and leaves the grid without an active cell.
  activeNavCell_ = Cell;
  if (activeNavCell_) RepaintCell(*activeNavCell_);
}

void TTVBrowser::MouseDown(TMouseButton Button, int X, int Y) {
  setFocus(Qt::MouseFocusReason);
  const TPoint scroll = ScrollPos();
  const TPoint p{X + scroll.X, Y + scroll.Y};
  mouseDownDat_ = nullptr;
  // Kept in content coordinates, and set before the hit-test check, so that dragging in MouseMove
  // works even without a valid layout.
  mouseDownPoint_ = p;
  if (!HitTestsAllowed()) return;
  // With another cursor (the host's hand for dragging) a left click only picks the cell.
  const bool defaultCursor = viewport()->cursor().shape() == Qt::ArrowCursor;
  const bool left = Button == TMouseButton::mbLeft, right = Button == TMouseButton::mbRight;
  // The cursor matters to the left button only; the right one marks under any cursor once
  // AllowRightMouseSinging is set.
  const bool signs = (conditions_ & bcAllowSigning) && ((left && defaultCursor) || (right && AllowRightMouseSinging));
  const bool selects = (left || right) && (conditions_ & bcAllowCellSelect);
  // Marking fires OnSelectChanged, whose handler may rebuild the list; so may the active cell's.
  WalkCells([&](TCell& cell) {
    if (!HitsCell(cell, p)) return true;
    if (signs && !SignCell(cell)) return false;
    if (selects) {
      MakeActiveNavCell(&cell);
      // A right click moves the active cell without telling the host.
      if (left) Fire(OnActiveNavCellChanged);
    }
    // A right click ends at the first cell hit, while a left click goes on to further cells under
    // the point.
    return !right;
  });
}

void TTVBrowser::MouseMove(int X, int Y) {
  // Dragging keeps the grabbed content point under the cursor: pressed at client X 100 with the
  // view at 300, the point is 400, and moving to 80 asks for position 320. MouseUp zeroes the
  // point, which ends the drag.
  if (viewport()->cursor().shape() == Qt::PointingHandCursor && mouseDownPoint_.X > 0 && mouseDownPoint_.Y > 0)
    SoftScrollTo(mouseDownPoint_.X - X, mouseDownPoint_.Y - Y);
  const TPoint scroll = ScrollPos();
  const TPoint p{X + scroll.X, Y + scroll.Y};
  TTVDat* const old = hoverDat_;
  hoverDat_ = nullptr;
  if (updateLock_ || !HitTestsAllowed()) return;
  if (const TCell* cell = FirstCellAt(cells_, p)) hoverDat_ = cell->Dat;
  // Moving off a cell onto empty ground counts as a change too; ShowExtraTitle then finds no cell
  // and only removes the box.
  if (hoverDat_ != old && ShowExtraTitelLine && cellsBuilt_ && cellsFiltered_ && layoutValid_) {
    ShowExtraTitle(p.X, p.Y);
    Fire(OnMouseOverDatChanged);
  }
}

void TTVBrowser::MouseUp(int X, int Y) {
  if (mouseDownPoint_.X >= 1 && mouseDownPoint_.Y >= 1 && OnSpezialEntryClick) {
    const TPoint scroll = ScrollPos();
    // Both points are in content coordinates. A distance of 9 still counts as a click, 10 does
    // not; the handler gets nullptr when the last mouse move found no cell.
    if (std::abs(X + scroll.X - mouseDownPoint_.X) < ClickSlop && std::abs(Y + scroll.Y - mouseDownPoint_.Y) < ClickSlop)
      OnSpezialEntryClick(this, hoverDat_);
  }
  mouseDownPoint_ = {};
}

void TTVBrowser::ShowExtraTitle(int X, int Y) {
  if (extraTitle_) {
    InvalidateContent(extraTitle_->Bounds);
    // The cells under the box keep their tiles' pictures; they are only copied again.
    for (const auto& cell : cells_)
      if (tileLayer_ && cell->Tile && tileLayer_->HoldsTile(cell->Tile) && TRegion(extraTitle_->Bounds).Intersects(cell->Bounds))
        InvalidateContent(cell->Bounds);
  }
  // Dropped only after its bounds have served to repaint the old place; if no cut title lies at
  // the point, the grid stays without a box.
  extraTitle_.reset();
  const TPoint p{X, Y};
  const auto found = std::find_if(cells_.begin(), cells_.end(),
                                  [&](const auto& cell) { return cell->TitleCut && HitsCell(*cell, p); });
  if (found == cells_.end()) return;
  TCell& cell = **found;
  const std::string title = cell.Dat ? cell.Dat->Title : std::string();
  TExtraTitlePlace place;
  place.Cell = cell.Bounds;
  place.TimeTextLeft = timeTextLeft_;
  // In the title font the box is drawn in, so that the whole title fits.
  measureCanvas_->Font = fontTitel_;
  place.TextWidth = measureCanvas_->TextWidth(title);
  place.TextHeight = measureCanvas_->TextHeight(title);
  place.TopView = pageStyle_ == TPageStyle::psTopView;
  place.HRange = HorzScrollBar().Range();
  place.HPos = HorzScrollBar().Position();
  place.Width = width();
  // The box is given the cell's address, so it has to go before the cell list is replaced.
  extraTitle_ = std::make_unique<TExtraTitelLine>(TExtraTitelLine{PlaceExtraTitle(place), &cell});
  InvalidateContent(extraTitle_->Bounds);
}

// ---- wheel ----

void TTVBrowser::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    const QPoint delta = event->angleDelta();
    ZoomFonts(delta.y() != 0 ? delta.y() : delta.x());
    event->accept();
    return;
  }
  TExtScrollBox::wheelEvent(event);
}

void TTVBrowser::ZoomFonts(int WheelDelta) {
  // Only the direction of the wheel counts, not its distance: a delta of -120 or -240 adds 1, a
  // positive one takes 1 away.
  fontSizeCorrection_ = std::clamp(fontSizeCorrection_ + (WheelDelta < 0 ? 1 : -1), MinFontSizeCorrection,
                                   MaxFontSizeCorrection);
  // The order matters: the time strip is measured once the fonts are reset, and the new layout
  // then finds both up to date.
  ResetFonts();
  MeasureTimeColumn("22.22", 6);
  RedrawAfterLayoutChange();
}

// ---- keys ----

void TTVBrowser::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers shift = event->modifiers();
  // Space is mapped here to the character that KeyDown compares with.
  const int key = event->key() == Qt::Key_Space ? ' ' : VirtualKeyOf(*event);
  KeyDown(key, shift & Qt::AltModifier, shift & Qt::ControlModifier);
  // Never taken: the host's key handling sees every key too.
  event->ignore();
}

void TTVBrowser::KeyDown(int Key, bool Alt, bool Ctrl) {
  if (Alt) return;
  const bool cellSelect = conditions_ & bcAllowCellSelect;
  // With cell selection on, keys without Ctrl mark or move the active cell and never reach the
  // scrolling below; with Ctrl they do.
  if (cellSelect && !Ctrl) {
    if (Key == ' ' && activeNavCell_ && data_) {
      data_->SetMarked(activeNavCell_->Dat, TVD::MarkToggle);
      Fire(OnSelectChanged);
    } else if (IsNavKey(Key)) {
      NavigateByKey(Key);
    }
    return;
  }
  TKeyScrollView view;
  view.HPos = HorzScrollBar().Position();
  view.VPos = VertScrollBar().Position();
  view.HRange = HorzScrollBar().Range();
  view.VRange = VertScrollBar().Range();
  view.Width = width();
  view.Height = height();
  view.HorzButton = HorzScrollBar().RealButtonSize();
  view.VertButton = VertScrollBar().RealButtonSize();
  if (const auto motion = KeyScrollFor(Key, Ctrl, cellSelect, view)) {
    if (motion->Horizontal)
      SoftScrollToX(motion->Target);
    else
      SoftScrollToY(motion->Target);
  }
}

void TTVBrowser::NavigateByKey(int Key) {
  if (cells_.empty()) return;
  // Without an active cell the first in the list serves as the starting point, and the key moves
  // on from there.
  if (!activeNavCell_) activeNavCell_ = cells_.front().get();
  TCell* const old = activeNavCell_;
  TCell* const next = ChooseNavCell(cells_, *old, Key, height());
  if (!next || next == old) return;
  activeNavCell_ = next;
  RepaintCell(*next);
  const TRect& r = next->Bounds;
  // Read once, so all four tests below judge the view as it was before this key's scrolling.
  const int h = HorzScrollBar().Position(), v = VertScrollBar().Position();
  // With width 1000, cell extent 230 and the view at 0, a right edge at 1150 exceeds 770 and the
  // target is 230, which leaves 80 pixels beyond the cell.
  if (r.Right > h + width() - cellExtent_) SoftScrollToX(r.Right - width() + 80);
  if (r.Bottom > v + height() - 30) SoftScrollToY(r.Bottom - height() + 60);
  // The left and top tests come last, so for a cell too large for the window its beginning is
  // asked for after its end.
  if (r.Left - 20 < h) SoftScrollToX(r.Left - 30);
  if (r.Top - 20 < v) SoftScrollToY(r.Top - 30);
  RepaintCell(*old);
  ShowExtraTitle(r.Left + 1, r.Top + 1);
  // Fired last because the handler may rebuild the cells, after which next, old and r would be
  // dangling.
  Fire(OnActiveNavCellChanged);
}

// ---- moving the view ----

void TTVBrowser::JumpToEdge(std::uint8_t Edge) {
  jumpEdge_ = Edge;
  // Edge counts from 1 but edgeTops_ from 0, so 3 reads the evening entry. For 4, a now position
  // of 1500 in a window 600 high scrolls to 1300.
  if (Edge >= 1 && Edge <= 3)
    SoftScrollToY(edgeTops_[Edge - 1]);
  else if (Edge == 4)
    SoftScrollToY(edgeTops_[EdgeNow] - height() / 3);
}

void TTVBrowser::SetActiveChannelId(std::int32_t Id) {
  // Forgetting the channel neither scrolls nor lays out again; other negative ids are ignored
  // altogether.
  if (Id == -1) {
    activeChannelId_ = -1;
    return;
  }
  if (Id < 0) return;
  if (Id != activeChannelId_) {
    activeChannelId_ = Id;
    // On the detail page a new channel needs a new layout.
    if (pageStyle_ == TPageStyle::psDetail) {
      InvalidateLayout();
      Invalidate();
    }
  }
  // Runs for an unchanged channel as well, so choosing it again brings its column back into view.
  if (pageStyle_ == TPageStyle::psSummary) {
    // A channel outside the group gives -1; the motion stops at the beginning.
    const int column = channels_ ? channels_->IndexInCurrentGroup(Id) : -1;
    // A tenth of the window stays free to the left: column 3 at extent 230 in a window 1000 wide
    // gives 690 - 100 = 590.
    SoftScrollToX(column * cellExtent_ - width() / 10);
  }
}

void TTVBrowser::ShowChannelOfDat(TTVDat* Dat) {
  if (!Dat || Dat == focusDat_) return;
  focusDat_ = Dat;
  activeChannelId_ = Dat->ChannelId;
  InvalidateLayout();
  Invalidate();
  // The broadcast and channel are set before the style changes, so the new page finds them; if the
  // page is already showing, the cleared layout alone brings the new broadcast.
  if (pageStyle_ != TPageStyle::psSingle) SetPageStyle(TPageStyle::psSingle);
}

}  // namespace qv
