// The frame of the skinned base window: its layout, the title buttons, moving, sizing and the
// window states.
#include <QEvent>

#include "foundation/base/number_utils.h"
#include "platform/gui/screens.h"
#include "platform/gui/window_shape.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_frame.h"
#include "ui/skin/skin_new.h"
#include "ui/window/frm_standard_win.h"
#include "ui/window/window_positions.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

int RightOf(const QWidget* control) { return control->x() + control->width(); }

}  // namespace

// Tests isHidden rather than isVisible: children of a window not yet shown count as not visible,
// and the title row would come out empty. The order of the list is the order on screen, from left
// to right.
std::vector<TSpeedButton97*> TfrmStandardWin::TitleButtons() const {
  std::vector<TSpeedButton97*> visible;
  for (TSpeedButton97* button : {btnwinHlp, btnwinMinimise, btnwinMaximise, btnSpezial, btnWinClose})
    if (!button->isHidden()) visible.push_back(button);
  return visible;
}

// The caption pieces are chained, each starting where the one before it ends, so they must be
// placed in this order. The frame sizes are refreshed even for a minimised window; the rest waits
// for a layout after it is restored.
void TfrmStandardWin::LayoutWindow() {
  frameWidth_ = skfSSLeft->width() + skfSSRight->width();
  frameHeight_ = skfSSTop->height() + skfSSBottom->height();
  if (windowState_ == TWindowState::wsMinimized) return;
  const int w = width();
  const int h = height();
  skfSSTopLeft->move(0, 0);
  skfTopCap->setGeometry(RightOf(skfSSTopLeft), 0, labCap->width() + 12, skfTopCap->height());
  skfTopCapR->move(RightOf(skfTopCap), 0);
  // Takes the full window width although it starts further right: the surplus is cut off at the
  // window's edge, and the button corner, higher in the stacking order, covers its end. The bottom
  // edge and the size corner work the same way.
  skfSSTop->setGeometry(RightOf(skfTopCapR), 0, w, skfSSTop->height());
  skfSSButtonCorner->move(w - skfSSButtonCorner->width(), 0);
  skfSSLeft->setGeometry(0, skfSSTop->height(), skfSSLeft->width(),
                         h - skfSSLeftBot->height() - skfSSTop->height());
  skfSSLeftBot->move(0, h - skfSSLeftBot->height());
  skfSSRight->setGeometry(w - skfSSRight->width(), skfSSTop->height(), skfSSRight->width(), h - skfSSTop->height());
  skfSSBottom->setGeometry(RightOf(skfSSLeftBot), h - skfSSBottom->height(), w, skfSSBottom->height());
  skfSSSizeCorner->move(w - skfSSSizeCorner->width(), h - skfSSSizeCorner->height());
  labMoveArea->setGeometry(0, 0, w, ClampInt(skfSSButtonCorner->height(), 6, 40));
  labCap->move(skfTopCap->x() + 6, skfTopCap->y() + (skfTopCap->height() - labCap->height()) / 2);
  // With side frames 4 wide in a window 400 wide, the right frame stands at 396 and the work area
  // is 392 wide.
  workRect_ = {skfSSLeft->width(), skfSSTop->height(), skfSSRight->x() - skfSSLeft->width(),
               h - skfSSTop->height() - skfSSBottom->height()};

  const std::vector<TSpeedButton97*> buttons = TitleButtons();
  int total = 0;
  for (const TSpeedButton97* button : buttons) total += button->width() + 1;
  const TSkinNew* skin = WindowServices().Skin;
  const int roundness = skin ? skin->WindowRoundness : 0;
  // With cornerMissing_ set the row ends at the right edge, less the rounding; otherwise it is
  // centred in the corner image. Three buttons 20 wide give a total of 63, so in a corner 80 wide
  // at 300 the first goes to 300 + 8 + 1 = 309.
  int x = cornerMissing_ ? w - total - roundness
                         : skfSSButtonCorner->x() + (skfSSButtonCorner->width() - total) / 2 + 1;
  for (TSpeedButton97* button : buttons) {
    button->move(x, 0);
    x += button->width() + 1;
  }
  // Without a frame of the system's the client area is the whole window.
  SetWindowRegion(*this, RoundRectRegion(0, 0, w, h + 1, roundness, roundness), true);
}

// The reverse of ApplyWorkSize. It measures the frame controls themselves, so it also holds when
// their widths changed after the last layout.
void TfrmStandardWin::SetNormalFromOuter(int width, int height) {
  NormalWidth = width - (skfSSLeft->width() + skfSSRight->width());
  NormalHeight = height - (skfSSTop->height() + skfSSBottom->height());
}

void TfrmStandardWin::ApplyWorkSize() {
  if (windowState_ != TWindowState::wsNormal) return;
  SetBounds(Left(), Top(), skfSSLeft->width() + NormalWidth + skfSSRight->width(),
            skfSSTop->height() + NormalHeight + skfSSBottom->height());
}

// In a minimised or maximised window the call is dropped as a whole and the sizes are not kept for
// later. A value of 0 becomes 1.
void TfrmStandardWin::SetWorkSize(int Width, int Height) {
  if (windowState_ != TWindowState::wsNormal) return;
  if (Width > -1) NormalWidth = ClampInt(Width, 1, 32000);
  if (Height > -1) NormalHeight = ClampInt(Height, 1, 32000);
  ApplyWorkSize();
}

void TfrmStandardWin::SetBounds(int left, int top, int width, int height) {
  const QSize before = size();
  SetWindowBounds(*this, left, top, width, height);
  // A hidden widget hears of its new size only when it is shown; descendants lay out at once.
  if (!isVisible() && size() != before) FormResize();
}

// Decides the title buttons from BorderIcons, the Allow switches, the features and whether
// OnSpecialButtonClick is set, so a later change to one of these needs another call. A missing
// biMaximize or biMinimize only disables its button, while the Allow switch hides it.
void TfrmStandardWin::SetSizeable(bool Value) {
  sizeable_ = Value;
  const TWindowFeatures& features = WindowServices().Features;
  btnWinClose->setVisible(BorderIcons & biSystemMenu);
  btnwinMaximise->setVisible(Value && AllowMaximize && features.Maximize);
  btnwinMaximise->setEnabled((BorderIcons & biMaximize) && features.Maximize);
  btnwinMinimise->setVisible(Value && AllowMinimize && features.Minimize);
  btnwinMinimise->setEnabled((BorderIcons & biMinimize) && features.Minimize);
  btnSpezial->setVisible(static_cast<bool>(OnSpecialButtonClick));
  skfSSSizeCorner->SetImageName(Value ? "FrameBottomRightSizable" : "FrameBottomRight");
  skfSSSizeCorner->UpdateAutoSize();
  UpdateSizingCursors();
}

void TfrmStandardWin::UpdateSizingCursors() {
  // A maximised window shows no sizing cursors because EdgeMouseDown refuses to size it.
  const bool sizing = sizeable_ && windowState_ != TWindowState::wsMaximized;
  const auto cursor = [sizing](QWidget* edge, Qt::CursorShape shape) {
    if (sizing)
      edge->setCursor(shape);
    else
      edge->unsetCursor();
  };
  cursor(skfSSBottom, Qt::SizeVerCursor);
  cursor(skfSSSizeCorner, Qt::SizeFDiagCursor);
  cursor(skfSSLeft, Qt::SizeHorCursor);
  cursor(skfSSRight, Qt::SizeHorCursor);
  cursor(skfSSLeftBot, Qt::SizeBDiagCursor);
}

void TfrmStandardWin::labMoveAreaMouseDown(TMouseButton Button, int X, int Y) {
  // The first press after a double click starts no move; it only uses up the marker.
  if (!moving_ && sizingMode_ == 0 && !dblClickMarker_ && windowState_ == TWindowState::wsNormal &&
      Button == TMouseButton::mbLeft) {
    moveStartX_ = X;
    moveStartY_ = Y;
    moveOldLeft_ = Left();
    moveOldTop_ = Top();
    moving_ = true;
  }
  dblClickMarker_ = false;
}

void TfrmStandardWin::labMoveAreaMouseMove(int X, int Y) {
  // X and Y are relative to the label, which travels with the window, so the difference is what is
  // still to be moved. Pressed at 50 and now at 58, the window goes 8 to the right and the pointer
  // is over 50 again.
  if (moving_) SetBounds(Left() + X - moveStartX_, Top() + Y - moveStartY_, Width(), Height());
  sizingMode_ = 0;
}

void TfrmStandardWin::labMoveAreaMouseUp() {
  moving_ = false;
  MoveSizeDone();
}

void TfrmStandardWin::labMoveAreaDblClick() {
  dblClickMarker_ = true;
  btnwinMaximiseClick();
}

void TfrmStandardWin::EdgeMouseDown(TSkinFrame* Edge, TMouseButton Button, int X, int Y) {
  if (Button != TMouseButton::mbLeft || !sizeable_ || windowState_ != TWindowState::wsNormal) return;
  sizeStartX_ = X;
  sizeStartY_ = Y;
  sizeOldWidth_ = Width();
  sizeOldHeight_ = Height();
  // Mode 2 changes the width, 4 the height and 3 both; 6 pulls the left side and 5 the left side
  // with the height. WinSizer tests these numbers as ranges, so they can't be renumbered freely.
  if (Edge == skfSSRight) sizingMode_ = 2;
  else if (Edge == skfSSSizeCorner) sizingMode_ = 3;
  else if (Edge == skfSSBottom) sizingMode_ = 4;
  else if (Edge == skfSSLeftBot) sizingMode_ = 5;
  else if (Edge == skfSSLeft) sizingMode_ = 6;
}

// The positions are relative to the dragged edge, which follows the window, so each call adds just
// the distance since the last one to the current size.
void TfrmStandardWin::WinSizer(int X, int Y) {
  if (sizingMode_ == 0) return;
  // The limits hold for the outer size; NormalWidth and NormalHeight keep the inner one.
  int outerW = NormalWidth + skfSSLeft->width() + skfSSRight->width();
  int outerH = NormalHeight + skfSSTop->height() + skfSSBottom->height();
  int left = Left();
  if (sizingMode_ == 2 || sizingMode_ == 3) outerW = ClampInt(X - sizeStartX_ + outerW, 1, 32000);
  if (sizingMode_ >= 3 && sizingMode_ <= 5) outerH = ClampInt(Y - sizeStartY_ + outerH, 1, 32000);
  if (sizingMode_ == 5 || sizingMode_ == 6) {
    // Left and width change by opposite amounts: pressed at 2 and now at -8, left drops by 10 and
    // a width of 300 becomes 310, so the right edge stays where it was.
    left += X - sizeStartX_;
    outerW = ClampInt(outerW + (sizeStartX_ - X), 20, 32000);
  }
  // The next mouse move starts from these values, so they must be stored on each step and not just
  // when the drag ends.
  SetNormalFromOuter(outerW, outerH);
  SetBounds(left, Top(), outerW, outerH);
}

void TfrmStandardWin::SizingEnd() {
  // Cleared first, so the handlers below already find the sizing finished.
  sizingMode_ = 0;
  if (OnSizeChanged) OnSizeChanged(this);
  MoveSizeDone();
}

void TfrmStandardWin::btnwinHlpClick() {
  if (OnHelpButtonClick)
    OnHelpButtonClick(btnwinHlp);
  else
    ShowHelp();
}

void TfrmStandardWin::btnWinCloseClick() {
  if (OnCloseButtonClick)
    OnCloseButtonClick(btnWinClose);
  else
    Close();
}

void TfrmStandardWin::btnSpezialClick() {
  if (OnSpecialButtonClick) OnSpecialButtonClick(btnSpezial);
}

void TfrmStandardWin::popCloseClick() { Close(); }

void TfrmStandardWin::btnwinMinimiseClick() {
  if (OnMinimizeButtonClick) {
    OnMinimizeButtonClick(btnwinMinimise);
    return;
  }
  if (!sizeable_) return;
  SetWindowState(TWindowState::wsMinimized);
  if (OnSizeChanged) OnSizeChanged(this);
  UpdateSizingCursors();
}

// Switches between maximised and normal. A handler in OnMaximizeButtonClick replaces the whole
// operation, even for a window that isn't sizeable, but is not asked when the feature is off.
void TfrmStandardWin::btnwinMaximiseClick() {
  if (!WindowServices().Features.Maximize) {
    SetWindowState(TWindowState::wsNormal);
    return;
  }
  if (OnMaximizeButtonClick) {
    OnMaximizeButtonClick(btnwinMaximise);
    return;
  }
  if (!sizeable_) return;
  TSkinNew* skin = WindowServices().Skin;
  if (windowState_ == TWindowState::wsMaximized) {
    moving_ = false;
    RestoreFromMaximized();
    if (skin) skin->SkinButton(btnwinMaximise, "btnWinMaximize");
  } else {
    // The state has to change first: it saves the normal bounds while the window still has them,
    // and SetMaximizedBounds returns at once unless the state is wsMaximized.
    SetWindowState(TWindowState::wsMaximized);
    SetMaximizedBounds();
    if (skin) skin->SkinButton(btnwinMaximise, "btnWinNormalize");
    // labMoveAreaMouseMove checks nothing but this flag, so left set it would drag the maximised
    // window along with the pointer.
    moving_ = false;
  }
  if (OnSizeChanged) OnSizeChanged(this);
  sizingMode_ = 0;
  UpdateSizingCursors();
}

// The state change brings back the saved bounds, and the monitor is then chosen by that place, not
// by the maximised one. With no monitor known the saved bounds stay as they are.
void TfrmStandardWin::RestoreFromMaximized() {
  SetWindowState(TWindowState::wsNormal);
  const TRect bounds = WindowBounds(*this);
  const std::vector<TMonitor> monitors = Screens().Monitors();
  const int nearest = NearestMonitor(monitors, bounds);
  if (nearest < 0) return;
  const TStoredPos pos = RestoredBounds({Left(), Top(), Width(), Height()},
                                        monitors[static_cast<std::size_t>(nearest)].WorkArea);
  SetBounds(pos.Left, pos.Top, pos.Width, pos.Height);
  SetNormalFromOuter(pos.Width, pos.Height);
}

void TfrmStandardWin::Maximize() {
  // The click handler toggles, so calling it on a maximised window would restore it.
  if (windowState_ == TWindowState::wsNormal) btnwinMaximiseClick();
}

// Going to wsMaximized only records the state and the normal bounds; the caller sizes the window
// with SetMaximizedBounds. A window minimised from the maximised state still counts as maximised
// here, so going to wsNormal gives it its normal bounds back.
void TfrmStandardWin::SetWindowState(TWindowState state) {
  if (state == windowState_) return;
  const bool wasMaximized = windowState_ == TWindowState::wsMaximized ||
                            (windowState_ == TWindowState::wsMinimized && stateBeforeMinimized_ == TWindowState::wsMaximized);
  // Saved only when coming from wsNormal: on the way from maximised through minimised to
  // maximised, the geometry is the maximised one and would overwrite the bounds to return to.
  if (state == TWindowState::wsMaximized && windowState_ == TWindowState::wsNormal) normalBounds_ = geometry();
  // Back from the maximised state the window takes its normal bounds again.
  if (wasMaximized && state == TWindowState::wsNormal) setGeometry(normalBounds_);
  if (state == TWindowState::wsMinimized) {
    stateBeforeMinimized_ = windowState_;
    windowState_ = state;
    setWindowState(windowState() | Qt::WindowMinimized);
    return;
  }
  // Must precede the call below, whose state change event reaches changeEvent: with wsMinimized
  // still set, that would take it for a restore by the window system and put back
  // stateBeforeMinimized_.
  windowState_ = state;
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TfrmStandardWin::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Restored by the window system (the task bar): back to the state before minimising.
  if (event->type() == QEvent::WindowStateChange && windowState_ == TWindowState::wsMinimized &&
      !(windowState() & Qt::WindowMinimized)) {
    // Set directly, as the system has already cleared its minimised flag. The layout is needed
    // because LayoutWindow skips its work while the window is minimised.
    windowState_ = stateBeforeMinimized_;
    LayoutWindow();
  }
}

}  // namespace qv
