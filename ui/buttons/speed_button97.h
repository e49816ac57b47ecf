#pragma once
// The program's flat button: a face in one of four styles, a main glyph strip (the skin image,
// stretchable in three slices) and an overlay glyph strip of up to five state cells each, an
// embossed caption of its own, rotated captions, a bevel drawn by rule and one hot button for
// the whole program. Down, GroupIndex and AllowAllUp behave as on the platform's speed button:
// Down is the button's checked state; a button of group 0 never stays down.
#include "foundation/base/memory_stream.h"
#include "foundation/graphics/color.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/font.h"
#include "platform/gui/store_and_repaint.h"
#include "ui/buttons/glyph_layout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QAbstractButton>

namespace qv {

enum class TBeveled { beEver, beSelected, beNever };
enum class TUnderlined { ulEver, ulSelected, ulNever, ulDontTouch };
enum class TMemoralStyle { msSimple, msPiped, msGradient, msXP };
enum class TMemoralCaptionStyle { mcHorz, mcVert };

// The hot frame of an msXP face when ColorXPFrame is clNone.
constexpr TColor XPFrameDefault = 0xEA8B5E;

class TSpeedButton97 : public QAbstractButton {
public:
  explicit TSpeedButton97(QWidget* parent = nullptr);
  ~TSpeedButton97() override;

  // The caption in the program's form (UTF-8, "&" before the accelerator).
  std::string Caption() const;
  void SetCaption(const std::string& caption);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap& glyph);

  bool Down() const { return isChecked(); }
  // Ignored in group 0, and when going up while AllowAllUp is off; going down raises the
  // other buttons of the group beside it.
  void SetDown(bool down);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int groupIndex);
  bool AllowAllUp() const { return allowAllUp_; }
  // For the whole group beside it.
  void SetAllowAllUp(bool allowAllUp);
  int Margin() const { return margin_; }
  void SetMargin(int margin) { StoreAndRepaint(*this, margin_, margin); }
  int Spacing() const { return spacing_; }
  void SetSpacing(int spacing) { StoreAndRepaint(*this, spacing_, spacing); }

  TBeveled Bevelstyle() const { return bevelstyle_; }
  void SetBevelstyle(TBeveled value) { StoreAndRepaint(*this, bevelstyle_, value); }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { StoreAndRepaint(*this, color_, value); }
  // The main glyph as a short-name picture stream. Stored without a repaint; decoded at the
  // first paint after it is set and kept: the main window's clock repaints the buttons it
  // overlaps every second.
  const TMemoryStream* ExtMemGlyph() const { return extMemGlyph_.get(); }
  void SetExtMemGlyph(std::unique_ptr<TMemoryStream> stream) {
    extMemGlyph_ = std::move(stream);
    extGlyph_.reset();
  }
  TExtendedButtonLayout Layout() const { return layout_; }
  void SetLayout(TExtendedButtonLayout value) { StoreAndRepaint(*this, layout_, value); }
  bool MoveOffsetIfDown() const { return moveOffsetIfDown_; }
  void SetMoveOffsetIfDown(bool value) { moveOffsetIfDown_ = value; }
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int value) { StoreAndRepaint(*this, numGlyphs_, value); }
  int NumGlyphsOvl() const { return numGlyphsOvl_; }
  void SetNumGlyphsOvl(int value) { StoreAndRepaint(*this, numGlyphsOvl_, value); }
  TMemoralStyle MemoralStyle() const { return memoralStyle_; }
  // Repaints only when the new style is msXP.
  void SetMemoralStyle(TMemoralStyle value);
  const std::string& MemoralCaption() const { return memoralCaption_; }
  void SetMemoralCaption(const std::string& value) { StoreAndRepaint(*this, memoralCaption_, value); }
  TMemoralCaptionStyle MemoralCaptionStyle() const { return memoralCaptionStyle_; }
  void SetMemoralCaptionStyle(TMemoralCaptionStyle value) { StoreAndRepaint(*this, memoralCaptionStyle_, value); }
  TColor Color1() const { return color1_; }
  void SetColor1(TColor value) { StoreAndRepaint(*this, color1_, value); }
  TColor Color2() const { return color2_; }
  void SetColor2(TColor value) { StoreAndRepaint(*this, color2_, value); }
  TColor ColorXPFrame() const { return colorXPFrame_; }
  void SetColorXPFrame(TColor value) { StoreAndRepaint(*this, colorXPFrame_, value); }
  TColor FontColPressed() const { return fontColPressed_; }
  void SetFontColPressed(TColor value) { fontColPressed_ = value; }
  bool Opaque() const { return opaque_; }
  // Also the widget's opaque-paint flag, which SetTransparent switches too (the later wins).
  void SetOpaque(bool value);
  void SetTransparent(bool value);
  bool StrechedGlyph() const { return strechedGlyph_; }
  void SetStrechedGlyph(bool value) { StoreAndRepaint(*this, strechedGlyph_, value); }
  int TextRotation() const { return textRotation_; }
  void SetTextRotation(int value) { StoreAndRepaint(*this, textRotation_, value); }
  bool TransparentBitmap() const { return transparentBitmap_; }
  void SetTransparentBitmap(bool value) { StoreAndRepaint(*this, transparentBitmap_, value); }
  TUnderlined Underlined() const { return underlined_; }
  void SetUnderlined(TUnderlined value) { StoreAndRepaint(*this, underlined_, value); }

  // Free for the owner (the question dialogs keep a button's result here).
  std::int32_t DialogResult = 0;

  // Color and Color1 clBtnFace, Color2 clBtnShadow.
  void ResetColors();
  // Ready for a skin's button look: see-through, five glyph cells of a stretched strip behind
  // the caption.
  void PrepareForSkin();
  // Hot (HotButton), enabled and in the active application.
  bool IsMouseOver() const;
  bool Pressed() const { return pressed_; }

  // The mouse entering and leaving, as the widget's events report them.
  void MouseEnter();
  void MouseLeave();

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void nextCheckState() override;

private:
  TButtonState State() const;
  // The other buttons of this button's group beside it.
  template <typename Visit>
  void ForEachInGroup(Visit visit);
  void DrawBevel(TCanvas& canvas);

  TFont font_;
  TBitmap glyph_;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  int margin_ = -1;
  int spacing_ = 4;
  bool pressed_ = false;

  TBeveled bevelstyle_ = TBeveled::beEver;
  TColor color_ = clBtnFace;
  std::unique_ptr<TMemoryStream> extMemGlyph_;
  std::optional<TBitmap> extGlyph_;  // extMemGlyph_ decoded, once painted
  TExtendedButtonLayout layout_ = TExtendedButtonLayout::blGlyphLeft;
  bool moveOffsetIfDown_ = true;
  int numGlyphs_ = 1;
  int numGlyphsOvl_ = 1;
  TMemoralStyle memoralStyle_ = TMemoralStyle::msSimple;
  std::string memoralCaption_;
  TMemoralCaptionStyle memoralCaptionStyle_ = TMemoralCaptionStyle::mcHorz;
  TColor color1_ = clBtnFace;
  TColor color2_ = clBtnShadow;
  TColor colorXPFrame_ = clNone;
  TColor fontColPressed_;
  bool opaque_ = true;
  bool strechedGlyph_ = false;
  int textRotation_ = 0;
  bool transparentBitmap_ = true;
  TUnderlined underlined_ = TUnderlined::ulDontTouch;
};

// The button under the mouse, one for the whole program; nil when none is. Never a freed
// button: a button that goes while hot clears it.
TSpeedButton97* HotButton();

}  // namespace qv
