#pragma once
// TfrmStyler: the base of the borderless, always-on-top popups with rounded corners that fade
// in and out by alpha blending. Showing one never takes the keyboard focus from its owner. The
// window is only hidden after a fade-out; its owner frees it.
#include <cstdint>

#include <QTimer>
#include <QWidget>

#include "platform/gui/notify_event.h"

namespace qv {

class TUser;

class TfrmStyler : public QWidget {
public:
  static constexpr std::uint8_t fsIdle = 0, fsFadingIn = 1, fsShown = 2, fsFadingOut = 3;

  explicit TfrmStyler(QWidget* Parent = nullptr);
  ~TfrmStyler() override;

  // Fired once when a fade-out has ended.
  TNotifyEvent OnHidden;
  // TUser.FadeEffects; without settings the popups fade.
  const TUser* Settings = nullptr;

  std::uint8_t FadeState = fsIdle;
  std::uint8_t TargetAlpha = 250;
  int Roundness = 8;
  int ShowLeft = 0, ShowTop = 0;

  int FadeInterval() const { return fadeInterval_; }
  // Taken only from 1 to 199 ms.
  void SetFadeInterval(int Ms);
  std::uint8_t AlphaBlendValue() const { return alpha_; }
  const QTimer& FadeTimer() const { return fadeTimer_; }

  void StartShow();
  void StartHide();
  // One step of the fade timer.
  void FadeTick();

  virtual TfrmStyler* AfterShow() { return this; }
  // The rounded window shape over the client rectangle.
  virtual void ApplyRegion();
  virtual void InitStyle() {}

protected:
  // Every descendant calls it last in its constructor, once its controls exist.
  void FormCreate();
  void closeEvent(QCloseEvent* Event) override;

private:
  bool Fading() const;
  void SetAlpha(int Value);

  QTimer fadeTimer_;
  int fadeInterval_ = 10;
  std::uint8_t alpha_ = 0;
};

}  // namespace qv
