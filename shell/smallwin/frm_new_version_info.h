#pragma once
// The notice of a new program version: a small borderless window that rises from the bottom
// right corner of the work area while it fades in, stays about 5.4 s, then sinks and fades out
// and asks the start window to free it (WM_QV_STARTCOMMAND 6, 0). While the pointer is over it,
// it stays, fully opaque. Its link leads to the new version's download page.
#include "platform/core/messages.h"
#include "platform/gui/rect_size.h"

#include <cstdint>
#include <string>

#include <QTimer>
#include <QWidget>

class QLabel;

namespace qv {

class TBrandpack;
class TCustomShape;
class TGradient;
class THyperlinkLabel;
class TLanguage;
class TModifier;

class TfrmNewVersionInfo : public QWidget {
public:
  static constexpr int TimerIntervalMs = 30;
  static constexpr int StayTicks = 180;
  static constexpr int Step = 3;  // pixels per tick up and down

  // The services may be null: the notice then keeps its own texts.
  TfrmNewVersionInfo(QWidget* owner, HWND startWindow, const TBrandpack* brandpack, const TModifier* edition,
                     const TLanguage* language);

  // Fills the texts and starts the notice for that version.
  void ShowNewVersion(const std::string& versionText);
  // One tick of Timer1.
  void Timer1Timer();
  // The pointer over the window or one of its controls.
  void PointerMoved();

  int Alpha() const { return alpha_; }
  int Phase() const { return phase_; }
  int StayCount() const { return stayCount_; }
  bool Done() const { return done_; }
  int TargetAlpha() const { return targetAlpha_; }
  bool TimerRunning() const { return timer1_.isActive(); }

  TGradient* Gradient1;
  TCustomShape* CustomShape1;
  QLabel* Label1;
  THyperlinkLabel* hll;
  QLabel* Label2;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SetAlpha(int alpha);
  void ApproachTargetAlpha();

  const HWND startWindow_;
  const TBrandpack* brandpack_;
  const TModifier* edition_;
  const TLanguage* language_;
  TRect workArea_;
  QTimer timer1_;
  int phase_ = 0;
  int stayCount_ = 0;
  bool done_ = false;
  int targetAlpha_ = 190;
  int alpha_ = 200;
};

}  // namespace qv
