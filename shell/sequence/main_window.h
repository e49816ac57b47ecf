#pragma once
// A stand-in for the main window until its own lands: it shows the edition's title and the
// channels of the line-up, reports its closing to the start window and lets go of the services
// before the shutdown frees them.
#include <QWidget>

#include "platform/core/messages.h"

class QLabel;

namespace qv {

class TfrmMain : public QWidget {
public:
  explicit TfrmMain(QWidget* owner = nullptr);
  ~TfrmMain() override;

  HWND Handle() const { return handle_; }
  // Sizes the window to those percentages of the screen's work area (no position is stored).
  bool LoadWindowPosEx(int WidthPercent, int HeightPercent, int MaxWidth, int MaxHeight);
  void DetachServices();

  QLabel* labTitle;
  QLabel* labState;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);
  void ShowState();

  HWND handle_ = 0;
};

}  // namespace qv
