#pragma once
// The developer's window of the "-debug" start: window handles, usage times, the day-file
// cache's state and the queued recorder tasks, refreshed by hand or every second, and a colour
// bench that builds a test colour set from picked colours and hands it to the grids.
#include "foundation/graphics/color.h"
#include "platform/core/messages.h"

#include <string>

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace qv {

class TCustomShape;

class TDebugInfoSource {
public:
  virtual ~TDebugInfoSource() = default;
  virtual HWND MainWindowHandle() = 0;
  virtual HWND StartWindowHandle() = 0;
  // Days of use: all sessions together and this one; negative while there are no settings.
  virtual double TotalUsageTime() = 0;
  virtual double SessionUsageTime() = 0;
  virtual std::string CacheStateText() = 0;
  virtual int QueuedRecorderTasks() = 0;
  virtual bool MainWindowExists() = 0;
  // The grids' data set parses a colour-set line; the active colour set as text, fields
  // separated by "; ".
  virtual void ParseColorSet(const std::string& line) = 0;
  virtual std::string ActiveColorSetText() = 0;
};

class TfrmDebug : public QWidget {
public:
  static constexpr int RefreshIntervalMs = 1000;

  TfrmDebug(QWidget* owner, TDebugInfoSource& source);
  ~TfrmDebug() override;

  // The main window's note in the status bar.
  void SetStatusText(const std::string& text);

  void btnRefreshClick();
  void boxRefreshClick();
  void SpeedButton971Click();
  void Button3Click();
  void lstColClick();
  void Shape1Click();
  void btnCaptureClick();
  void Button1Click();
  void Button2Click();
  // The picker timer: the colour under the cursor goes to the shape and the selected lines.
  void TimercolorPickerTimer();
  bool Picking() const { return TimercolorPicker.isActive(); }

  QStatusBar* StatusBar1;
  QTabWidget* Pages;
  QPlainTextEdit* mmoSock;
  QPlainTextEdit* Memo;
  QPushButton* SpeedButton971;
  QPushButton* btnRefresh;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* btnCapture;
  QCheckBox* boxRefresh;
  QListWidget* lstCol;
  TCustomShape* Shape1;
  QPlainTextEdit* mmoCol;
  QLabel* labRecorders;
  QTimer RefreshTimer;
  QTimer TimercolorPicker;

protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SetPickedColor(TColor color);
  void StopPicking();

  TDebugInfoSource& source_;
};

}  // namespace qv
