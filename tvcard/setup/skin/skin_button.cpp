/*
 * Draws a push button from skin pictures, falling back to the system's bevel for a look that has
 * none. Loading copies each look's frames out of the skin, so the button keeps no pointer into it.
 * Each paint picks a look from the button's state, starts or stops the repaint timer, then draws
 * picture, caption and focus rectangle in that order. The timer only asks for repaints; the frame
 * shown follows from the time since animationStart_. The resize setting must be made before the
 * pictures are loaded, because loading reads it.
 */
#include "tvcard/setup/skin/skin_button.h"

#include "platform/core/clock.h"
#include "platform/gui/canvas.h"
#include "platform/gui/text_layout.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace qv {
namespace {

int Index(CButtonLook look) { return static_cast<int>(look); }

// Every bitmap the button keeps or composes passes through here, so the key colour is marked
// transparent in all of them.
std::unique_ptr<TBitmap> Keyed(std::unique_ptr<TBitmap> bitmap) {
  bitmap->Transparent = true;
  bitmap->SetTransparentColor(SkinTransparentColor);
  return bitmap;
}

std::unique_ptr<TBitmap> KeyedBitmap(int width, int height) { return Keyed(std::make_unique<TBitmap>(width, height, 24)); }

std::unique_ptr<TBitmap> KeyedCopy(const TBitmap& source) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(source);
  return Keyed(std::move(copy));
}

}  // namespace

CSkinButton::CSkinButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  timer_.setInterval(AnimationInterval);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { update(); });
}

CSkinButton::~CSkinButton() = default;

void CSkinButton::SetDrawFocusRect(bool draw) {
  drawFocusRect_ = draw;
  update();
}

void CSkinButton::SetFocusRectOffsets(int left, int top, int right, int bottom) {
  focusInsets_ = {left, top, right, bottom};
  update();
}

void CSkinButton::SetStateImages(const CSkin& skin, const std::string& normal, const std::string& disabled,
                                 const std::string& pushed, const std::string& over, const std::string& defaultLook) {
  // Normal goes first because it alone may resize the button to its picture; the other looks are
  // then stretched to the size this leaves.
  LoadStateFrames(CButtonLook::Normal, skin, normal, resizeToImage_);
  LoadStateFrames(CButtonLook::Disabled, skin, disabled, false);
  LoadStateFrames(CButtonLook::Pushed, skin, pushed, false);
  LoadStateFrames(CButtonLook::Over, skin, over, false);
  LoadStateFrames(CButtonLook::Default, skin, defaultLook, false);
  update();
}

void CSkinButton::LoadStateFrames(CButtonLook look, const CSkin& skin, const std::string& prefix, bool sizeToImage) {
  CFrameMap& frames = frames_[Index(look)];
  auto& own = ownBitmaps_[Index(look)];
  skin.CollectFrames(prefix, frames);
  std::vector<std::unique_ptr<TBitmap>> copies;
  // The frame with the lowest time sets the button's size.
  if (!frames.empty() && sizeToImage) resize(frames.begin()->second->Width(), frames.begin()->second->Height());
  for (auto& [time, bitmap] : frames) {
    copies.push_back(sizeToImage ? KeyedCopy(*bitmap) : StretchImage(*bitmap));
    // The entry now points to the button's copy instead of the skin's bitmap. The copies are held
    // by pointer, so neither growth nor the move of the vector changes their addresses.
    bitmap = copies.back().get();
  }
  // The previous copies are destroyed only here, when the map no longer refers to them.
  own = std::move(copies);
}

// Stretches in nine parts so that the border keeps its shape: corners a quarter of the source wide
// and high are copied at their own size, and only the parts between them stretch. A 40 x 24 source
// on a 96 x 30 button has column edges 0, 10, 30, 40 going to 0, 10, 86, 96, and row edges 0, 6,
// 18, 24 going to 0, 6, 24, 30.
std::unique_ptr<TBitmap> CSkinButton::StretchImage(const TBitmap& source) const {
  const int width = this->width(), height = this->height();
  auto target = KeyedBitmap(width, height);
  const int sw = source.Width(), sh = source.Height();
  const int mx = sw / 4, my = sh / 4;
  // Source and target edges of the three columns and rows.
  const int sx[] = {0, mx, sw - mx, sw}, sy[] = {0, my, sh - my, sh};
  const int tx[] = {0, mx, width - mx, width}, ty[] = {0, my, height - my, height};
  TCanvas& canvas = target->Canvas();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      canvas.CopyRect(TRect{tx[column], ty[row], tx[column + 1], ty[row + 1]}, source,
                      TRect{sx[column], sy[row], sx[column + 1], sy[row + 1]});
    }
  }
  target->Dormant();
  return target;
}

// The order is the priority: pushed wins over disabled, and hovering over default. Over and
// Default count only when they have frames; the other looks may be returned without any, and
// paintEvent then draws the system bevel.
CButtonLook CSkinButton::ChooseLook() const {
  if (isDown()) return CButtonLook::Pushed;
  if (!isEnabled()) return CButtonLook::Disabled;
  if (hovering_ && !Frames(CButtonLook::Over).empty()) return CButtonLook::Over;
  if (isDefault() && !Frames(CButtonLook::Default).empty()) return CButtonLook::Default;
  return CButtonLook::Normal;
}

void CSkinButton::UpdateAnimationTimer(CButtonLook look) {
  // A look with a single frame needs no repaints, and the animation also rests while the mouse is
  // over the button or holds it down.
  if (Frames(look).size() < 2 || hovering_ || isDown()) {
    timer_.stop();
  } else if (!timer_.isActive()) {
    // The start time is taken only when the timer starts, so the repaints it causes do not set the
    // animation back to its beginning.
    animationStart_ = GetTickCount();
    timer_.start();
  }
}

// Mixes the two frames around the current moment of a cycle as long as the highest frame time.
// With frames at 0, 250 and 500, an elapsed time of 600 gives t = 100, the frames 0 and 250, and
// alpha 100 * 255 / 250 = 102.
std::unique_ptr<TBitmap> CSkinButton::ComposeFrame(CButtonLook look, std::uint32_t elapsed) const {
  const CFrameMap& frames = Frames(look);
  if (frames.size() < 2) return nullptr;
  const unsigned last = frames.rbegin()->first;
  if (last == 0) return KeyedCopy(*frames.rbegin()->second);
  const unsigned t = elapsed % last;
  const auto current = frames.lower_bound(t);
  if (current == frames.end()) return nullptr;
  // Up to the first frame's time the cycle wraps round: the last frame is the predecessor,
  // reckoned from time 0. With frames at 100 and 300, t = 40 pairs 300 with 100 over a span of
  // 100.
  const bool first = current == frames.begin();
  const auto previous = first ? std::prev(frames.end()) : std::prev(current);
  const unsigned previousTime = first ? 0 : previous->first;
  // True when t is 0 and the first frame has time 0; the empty span would otherwise divide by zero
  // below.
  if (current->first == previousTime) return KeyedCopy(*current->second);
  // The product is taken in 64 bits because a long frame time multiplied by 255 can exceed 32.
  const auto alpha = static_cast<std::uint8_t>(static_cast<std::uint64_t>(t - previousTime) * 255 /
                                               (current->first - previousTime));
  const TBitmap& back = *previous->second;
  auto composed = KeyedBitmap(back.Width(), back.Height());
  const TRect whole{0, 0, back.Width(), back.Height()};
  composed->Canvas().CopyRect(whole, *current->second, TRect{0, 0, current->second->Width(), current->second->Height()});
  composed->Canvas().AlphaBlend(whole, back, whole, alpha);
  composed->Dormant();
  return composed;
}

void CSkinButton::paintEvent(QPaintEvent*) {
  const CButtonLook look = ChooseLook();
  UpdateAnimationTimer(look);
  // The system frame uses a painter of its own, which ends with the call. It must be finished
  // before the canvas is used, as Qt allows one active painter per widget.
  if (Frames(look).empty()) DrawSystemFrame(look);
  TCanvas canvas(this);
  DrawImage(canvas, look);
  DrawCaption(canvas, look);
  DrawFocusRect(canvas);
}

// Only a button with an Over look follows the mouse.
void CSkinButton::enterEvent(QEnterEvent* event) {
  if (!hovering_ && !Frames(CButtonLook::Over).empty()) {
    hovering_ = true;
    update();
  }
  QPushButton::enterEvent(event);
}

void CSkinButton::leaveEvent(QEvent* event) {
  if (hovering_) {
    // The repaint finds the timer stopped and starts the animation again from its beginning.
    hovering_ = false;
    update();
  }
  QPushButton::leaveEvent(event);
}

// A hidden button animates nothing; its next paint starts the animation again.
void CSkinButton::hideEvent(QHideEvent* event) {
  timer_.stop();
  QPushButton::hideEvent(event);
}

void CSkinButton::DrawSystemFrame(CButtonLook look) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // Text, icon and focus mark are taken out so that only the bevel is drawn here; caption and
  // focus rectangle follow in paintEvent.
  option.text.clear();
  option.icon = {};
  option.state &= ~QStyle::State_HasFocus;
  if (look == CButtonLook::Pushed) option.state |= QStyle::State_Sunken;
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
}

void CSkinButton::DrawImage(TCanvas& canvas, CButtonLook look) {
  const CFrameMap& frames = Frames(look);
  if (frames.empty()) return;
  const TRect client{0, 0, width(), height()};
  if (frames.size() == 1) {
    canvas.StretchDraw(client, *frames.begin()->second);
    return;
  }
  if (const std::unique_ptr<TBitmap> composed = ComposeFrame(look, GetTickCount() - animationStart_))
    canvas.StretchDraw(client, *composed);
}

void CSkinButton::DrawCaption(TCanvas& canvas, CButtonLook look) {
  TRect caption{0, 0, width(), height()};
  // Opposite edges move by the same amount, so the pushed caption shifts without changing its
  // area.
  if (look == CButtonLook::Pushed) {
    caption.Left += pushedTextOffset_.X;
    caption.Right += pushedTextOffset_.X;
    caption.Top += pushedTextOffset_.Y;
    caption.Bottom += pushedTextOffset_.Y;
  }
  canvas.Font = CaptionFont;
  canvas.Font.Color = look == CButtonLook::Disabled ? clGrayText : textColor_;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.DrawText(text().toStdString(), caption, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void CSkinButton::DrawFocusRect(TCanvas& canvas) {
  if (!drawFocusRect_ || !hasFocus()) return;
  canvas.Pen = TPen{clBlack, 1, TPenStyle::psDot};
  canvas.Brush.Style = TBrushStyle::bsClear;
  // Insets count inwards from each edge: 4, 4, 4, 4 on a 96 x 24 button gives the rectangle 4, 4,
  // 92, 20.
  canvas.Rectangle(TRect{focusInsets_[0], focusInsets_[1], width() - focusInsets_[2], height() - focusInsets_[3]});
}

void SkinButton(CSkinButton& button, const CSkin& skin, bool large) {
  // Must precede SetStateImages, which reads this setting when it loads the Normal look.
  button.SetResizeToImage(skin.GetBool("Dialog", "ResizeButtons", true));
  const std::string set = large ? "Large_Button_" : "Button_";
  button.SetStateImages(skin, set + "Normal", set + "Disabled", set + "Pushed", set + "Over", set + "Default");
  button.SetDrawFocusRect(skin.GetBool("Dialog", "ButtonDrawFocusRect", true));
  std::array<int, 4> insets{};
  // Without exactly four numbers in the skin, the button keeps the insets it already has.
  if (skin.GetFourInts("Dialog", "ButtonFocusRectOffsets", insets))
    button.SetFocusRectOffsets(insets[0], insets[1], insets[2], insets[3]);
}

}  // namespace qv
