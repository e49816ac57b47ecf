#pragma once
// TfrmRemindbar (RemindBarWindow): the window that tells the user of due reminders. The
// planner posts WM_QV_REMINDERSDUE to its handle; the bar then plays the reminder sound,
// announces the first reminder to other programs ("QuorvaneRemindDone"), may start the user's
// program and hand the reminder to the recorders, and shows one row per due reminder under a
// button strip with a text that tells how the broadcast stands in time, written and spoken.
// It fades in and out; its close empties the planner's due list, so that the planner can hand
// over the next reminders. Modes (TUser::ReminderType): 0 and 1 a window centred on the
// monitor, 2 and 3 a bar along the bottom of the work area, 4 no window at all. Main thread.
#include <memory>
#include <string>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "recording/remindbar/remindbar_services.h"
#include "ui/controls/wave.h"

class QAction;
class QMenu;

namespace qv {

class TGradient;
class TRem;
class TSpeedButton97;
class TTranspLabel;

class TfrmRemindbar : public QWidget {
public:
  static constexpr int PanelButtonsHeight = 41;

  explicit TfrmRemindbar(TRemindbarServices Services);
  ~TfrmRemindbar() override;

  HWND Handle() const { return handle_; }
  // The platform's bring-to-front (the start window's command 3).
  void BringToFront();
  // The heartbeat: while shown, the relation text is refreshed every 20 seconds.
  void Tick();
  // Closing fades the bar out; the fade's end empties the due list.
  void CloseBar();

  // The due-reminder message, as WM_QV_REMINDERSDUE runs it.
  void WMRemindersDue();
  void ApplySkin();
  virtual void UpdateBar();
  void PlaceBar();
  void BuildContent();
  void FreeContent();
  void UpdateRelation();
  void SendRemindDone(const TRem& Reminder);
  void StartProgram();
  void ShowHelp();
  // One step of the fading timer.
  void BlendTimerTimer();

  std::uint8_t Mode() const;
  bool Active() const { return active_; }
  std::uint8_t BlendState() const { return blendState_; }
  int ContentHeight() const { return contentHeight_; }
  bool KeepForGames() const { return keepForGames_; }
  const std::vector<QWidget*>& CreatedControls() const { return createdControls_; }
  std::string RelationCaption() const;
  const TWave& Sound() const { return wave_; }
  bool CloseTimerRunning() const { return closeTimer_ && closeTimer_->isActive(); }
  int CloseTimerInterval() const { return closeTimer_ ? closeTimer_->interval() : 0; }

  TGradient* grdTop;
  TGradient* grdBottom;
  TGradient* grdLeft;
  TGradient* grdRight;
  QWidget* pnlAll;
  QWidget* pnlBtn;
  TGradient* grdPnl;
  TSpeedButton97* btnRemindOnOff;
  TSpeedButton97* btnShowProg;
  TSpeedButton97* btnClose;
  TTranspLabel* labRelation;
  QWidget* pnl2;
  QMenu* PopupMenu;
  QAction* popAlphaBlending;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  LRESULT HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
  std::vector<const TRem*> DueList() const;
  std::string Text(int Number) const;
  void LayoutFrame();
  void LayoutButtons();
  void SetAlpha(int Alpha);
  void FormClose();
  void HandleRecorderRemindEvent(const TRem& Reminder);
  void Speak(const std::string& Text);
  void ReadKeepForGames();

  TRemindbarServices services_;
  HWND handle_ = 0;
  TWave wave_;
  std::unique_ptr<QTimer> closeTimer_;
  QTimer blendTimer_;
  std::uint8_t blendState_ = 0;
  int alpha_ = 0;
  bool active_ = false;
  std::vector<QWidget*> createdControls_;
  int contentHeight_ = 0;
  int titleFontSize_ = 16;
  int smallFontSize_ = 9;
  bool spoken_ = false;
  TDateTime lastRelationRefresh_ = 0;
  bool dragging_ = false;
  int dragLeft_ = 0, dragTop_ = 0, dragX_ = 0, dragY_ = 0;
  std::string helpPage_ = "Help_Alert.htm";
  bool keepForGames_ = false;
};

}  // namespace qv
