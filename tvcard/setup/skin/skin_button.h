#pragma once
// A dialog push button painted from skin bitmaps in five looks (normal, mouse over, pushed,
// disabled, default button). Each look is a still image or an animation whose frames
// cross-fade every 25 ms; images are stretched to the button by nine slices, or the button
// takes the size of its first normal frame. Magenta is transparent; the caption is drawn over
// the image. A look without frames is drawn as a plain system button. Keys, clicks and the
// default button stay Qt's (a focused button becomes its dialog's default).
#include "platform/gui/bitmap.h"
#include "platform/gui/font.h"
#include "tvcard/setup/skin/skin.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPushButton>
#include <QTimer>

namespace qv {

enum class CButtonLook { Normal, Over, Pushed, Disabled, Default };

class CSkinButton : public QPushButton {
public:
  static constexpr int AnimationInterval = 25;  // ms between the frames of a cross-fade

  explicit CSkinButton(const QString& text = {}, QWidget* parent = nullptr);
  ~CSkinButton() override;

  void SetResizeToImage(bool resize) { resizeToImage_ = resize; }
  void SetDrawFocusRect(bool draw);
  void SetFocusRectOffsets(int left, int top, int right, int bottom);
  // Bitmap name prefixes of the skin's frame sets (CSkin::CollectFrames), normal first so that
  // a button sized to its normal image has the other looks stretched to that size.
  void SetStateImages(const CSkin& skin, const std::string& normal, const std::string& disabled,
                      const std::string& pushed, const std::string& over, const std::string& defaultLook);

  // The caption's font; the set-up dialogs' "MS Sans Serif" 8 until set.
  TFont CaptionFont;

  CButtonLook ChooseLook() const;
  bool Animating() const { return timer_.isActive(); }
  const CFrameMap& Frames(CButtonLook look) const { return frames_[static_cast<int>(look)]; }
  // The picture of an animated look after elapsed ms of its animation: the current frame with
  // the one before it blended over it, fading from the current to the previous one within each
  // interval. Nullptr for a look with fewer than two frames.
  std::unique_ptr<TBitmap> ComposeFrame(CButtonLook look, std::uint32_t elapsed) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void LoadStateFrames(CButtonLook look, const CSkin& skin, const std::string& prefix, bool sizeToImage);
  // A bitmap of the button's size: corners kept, edges and centre stretched.
  std::unique_ptr<TBitmap> StretchImage(const TBitmap& source) const;
  void UpdateAnimationTimer(CButtonLook look);
  void DrawImage(TCanvas& canvas, CButtonLook look);
  void DrawSystemFrame(CButtonLook look);
  void DrawCaption(TCanvas& canvas, CButtonLook look);
  void DrawFocusRect(TCanvas& canvas);

  std::array<CFrameMap, 5> frames_;
  // What each look's frame map points at: the button's own copies, keyed magenta.
  std::array<std::vector<std::unique_ptr<TBitmap>>, 5> ownBitmaps_;
  QTimer timer_;
  std::uint32_t animationStart_ = 0;
  bool hovering_ = false;
  bool resizeToImage_ = false;
  bool drawFocusRect_ = true;
  std::array<int, 4> focusInsets_ = {4, 4, 4, 4};
  TColor textColor_ = clWindowText;
  TPoint pushedTextOffset_ = {2, 2};
};

// Skins a set-up dialog's button from the skin: resize-to-image, the image set (the normal
// one, or the large one for the one wide button) and the focus rectangle by Skin.ini's
// [Dialog] settings.
void SkinButton(CSkinButton& button, const CSkin& skin, bool large);

}  // namespace qv
