#pragma once
// A control that scrolls its client area (the Qt viewport) by two scroll-bar descriptions of
// its own. Painting, mouse and wheel of the client area arrive at the control's handlers, as
// in any Qt scroll area. Children placed on Client() move with the positions; with AutoScroll
// the ranges follow them.
#include "grid/scrolling/ext_control_scroll_bar.h"

#include <memory>

#include <QAbstractScrollArea>

namespace qv {

class TExtScrollingWinControl : public QAbstractScrollArea {
public:
  explicit TExtScrollingWinControl(QWidget* parent = nullptr);
  ~TExtScrollingWinControl() override;

  TExtControlScrollBar& HorzScrollBar() { return *horz_; }
  TExtControlScrollBar& VertScrollBar() { return *vert_; }
  const TExtControlScrollBar& HorzScrollBar() const { return *horz_; }
  const TExtControlScrollBar& VertScrollBar() const { return *vert_; }

  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool value);

  // The client area: where the content is painted and children stand.
  QWidget* Client() const { return viewport(); }
  // Its size: the control less its border and the bars that show.
  int ClientWidth() const;
  int ClientHeight() const;

  // Scrolls so that the child (of Client()) is inside the client area, with the bars' margins.
  void ScrollInView(const QWidget* child);
  void UpdateScrollBars();
  // Moves the client's pixels and children by (dx, dy); the uncovered strips are repainted.
  void ScrollBy(int dx, int dy);
  void RepaintClient();
  void ShowScrollBar(TScrollBarKind kind, bool show);

  virtual bool AutoScrollEnabled() const { return true; }
  virtual void AutoScrollInView(const QWidget* child) { ScrollInView(child); }
  // Called on every size change.
  virtual void Resizing() {}

protected:
  // One message of the control's own bars (SB_* code and thumb position).
  virtual void ScrollMessage(TScrollBarKind kind, int code, int thumbPosition);
  void resizeEvent(QResizeEvent* event) override;
  // The bars' descriptions scroll the client themselves.
  void scrollContentsBy(int, int) override {}
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ConnectBar(TSizedScrollBar* bar, TScrollBarKind kind);
  void CalcAutoRanges();

  TSizedScrollBar* horzBar_;
  TSizedScrollBar* vertBar_;
  std::unique_ptr<TExtControlScrollBar> horz_;
  std::unique_ptr<TExtControlScrollBar> vert_;
  bool autoScroll_ = true;
  int autoRangeCount_ = 0;
  bool updatingScrollBars_ = false;
};

}  // namespace qv
