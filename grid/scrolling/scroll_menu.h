#pragma once
// An owner-drawn list of equal-sized items in one column or one row inside a soft-scrolling
// box. One item is the current one (its view position); mouse and arrow keys change it, the
// owner may refuse a change, and the current item glides into view.
#include "grid/scrolling/ext_scroll_box.h"
#include "platform/gui/font.h"
#include "platform/gui/owner_draw_state.h"
#include "platform/gui/store_and_repaint.h"

#include <functional>
#include <string>
#include <vector>

namespace qv {

class TCanvas;

// Of the owner-draw state bits the menu sets only odFocused.

enum class TSMStyle { smsVertical, smsHorizontal };
// The menu's conditions; kept for its owner, the menu does not act on them.
using TSMConditions = unsigned;
constexpr TSMConditions ccAlowSelection = 1;

// One item's place in content coordinates and its draw state.
struct TCachesite {
  TRect Rect;
  TOwnerDrawState State = 0;
};

class TScrollMenu : public TExtScrollBox {
public:
  using TOnDrawItemEvent =
      std::function<void(QWidget* control, TCanvas& canv, int index, const TRect& rect, TOwnerDrawState state)>;
  using TOnDrawBackGroundEvent = std::function<void(QWidget* control, TCanvas& canv, const TRect& rect)>;
  using TOnReqDeleteItemEvent = std::function<void(QWidget* control, int index)>;
  using TOnViewPosChangedEvent = std::function<void(QWidget* control, int newIndex, int oldIndex)>;
  using TOnReqViewPosChangeEvent = std::function<void(QWidget* control, int newIndex, bool& allow)>;

  struct TItem {
    std::string Text;
    QObject* Object = nullptr;
  };

  explicit TScrollMenu(QWidget* parent = nullptr);
  ~TScrollMenu() override;

  // Every change of the items lays them out again (and makes no item current).
  const std::vector<TItem>& Items() const { return items_; }
  void SetItems(std::vector<TItem> items);
  void AddItem(const std::string& text, QObject* object = nullptr);
  void ClearItems();

  int ItemSize() const { return itemSize_; }
  void SetItemSize(int value);
  // Takes effect at the next layout.
  TSMStyle Style() const { return style_; }
  void SetStyle(TSMStyle value) { StoreAndRepaint(*Client(), style_, value); }
  TColor ColorBackground() const { return colorBackground_; }
  void SetColorBackground(TColor value) { StoreAndRepaint(*Client(), colorBackground_, value); }
  TColor ColorSelection() const { return colorSelection_; }
  void SetColorSelection(TColor value) { StoreAndRepaint(*Client(), colorSelection_, value); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { StoreAndRepaint(*Client(), transparent_, value); }
  TFont Font;
  TSMConditions Conditions = ccAlowSelection;

  int ViewPos() const { return viewPos_; }
  // Makes item index current (a valid index) and scrolls it into view.
  void SetViewPos(int index);
  const std::vector<TCachesite>& Tiles() const { return tiles_; }

  TOnDrawItemEvent OnDrawItem;
  TOnDrawBackGroundEvent OnDrawBackGround;
  TOnReqDeleteItemEvent OnRequestDelete;
  TOnViewPosChangedEvent OnViewPosChanged;
  TOnReqViewPosChangeEvent OnReqViewPosChange;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void LayoutItems();
  bool Allowed(int index);
  void MakeCurrent(int index);
  void RepaintItem(int index);
  void ScrollCurrentIntoView();
  void DrawDefaultItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state);

  std::vector<TItem> items_;
  int itemSize_ = 20;
  TSMStyle style_ = TSMStyle::smsVertical;
  TColor colorBackground_ = clBlack;
  TColor colorSelection_ = clWhite;
  bool transparent_ = false;
  int viewPos_ = -1;
  std::vector<TCachesite> tiles_;
};

}  // namespace qv
