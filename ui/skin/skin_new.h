#pragma once
// The program's skin (GlobalSkin): the skin file's data (TSkinData) with the operations that put
// it on screen: dressing buttons, colouring gradient panels, the background and frame of
// owner-drawn list items, and the transform callback of the skin image control. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/owner_draw_state.h"
#include "ui/skinfile/skin_data.h"

namespace qv {

class TGradient;
class TSpeedButton97;

class TSkinNew : public TSkinData {
public:
  // Dresses the button from the first entry found among the ";"-separated entry names
  // (ui/skinfile/skin_button_look.h); nothing for a null button or when no entry is found.
  void SkinButton(TSpeedButton97* button, std::string_view entryNames) const;

  // ColorBegin := ColGradientLight, ColorEnd := ColGradientDark; nothing for a null panel.
  void SkinGradient(TGradient* gradient) const;
  void SkinGradients2(TGradient* g1, TGradient* g2) const;
  void SkinGradients3(TGradient* g1, TGradient* g2, TGradient* g3) const;
  void SkinGradients4(TGradient* g1, TGradient* g2, TGradient* g3, TGradient* g4) const;

  // Fills rect and draws the item's horizontal gradient over it, lighter towards the frame colour
  // when highlighted or selected; the brush ends clear.
  void DrawItemBackground(TCanvas& canvas, const TRect& rect, bool highlight, TOwnerDrawState state) const;
  // The rounded selection frame of a selected item, doubled while it has the focus; the brush
  // ends clear.
  void DrawItemFrame(TCanvas& canvas, const TRect& rect, TOwnerDrawState state) const;

  // The transform callback of TSkinFrame: runs the transform lines (ui/skinfile/skin_transforms.h)
  // on bitmap with this skin's shadow settings and the primary screen's size, and returns it.
  // The bitmap keeps its transparency and, when fixed, its transparent colour.
  std::unique_ptr<TBitmap> TransformPicture(std::unique_ptr<TBitmap> bitmap, const std::vector<std::string>& transforms,
                                            bool& noStretchX, bool& noStretchY) const;
};

}  // namespace qv
