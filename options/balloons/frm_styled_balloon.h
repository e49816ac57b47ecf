#pragma once
// TfrmStyledBalloon: a hint balloon with an icon and one line of text. It fades out once the
// mouse has rested (or been away) for DisplaySeconds and hands the focus back to its owner
// whenever it would take it.
#include <cstdint>
#include <string>

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "options/balloons/frm_styler.h"

namespace qv {

class TCustomShape;
class TGradient;

class TfrmStyledBalloon : public TfrmStyler {
public:
  explicit TfrmStyledBalloon(QWidget* Parent = nullptr);

  TGradient* Gradient1;
  TCustomShape* CustomShape1;
  QLabel* Image1;
  QLabel* Label1;

  std::uint32_t LastActivity = 0;
  QPointer<QWidget> OwnerControl;
  int DisplaySeconds = 8;
  const QTimer& AutoHideTimer() const { return autoHideTimer_; }

  void InitStyle() override;
  // Shows Text at the screen point (Left, Top); Extra is not used.
  void ShowBalloon(QWidget* Owner, int Left, int Top, const std::string& Text, const std::string& Extra);
  void AutoHideTick();
  void Gradient1MouseMove();

protected:
  bool event(QEvent* Event) override;

private:
  QTimer autoHideTimer_;
};

}  // namespace qv
