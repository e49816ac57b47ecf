#pragma once
// The start window (TfrmStart): the program's first window, living for the whole run. It is the
// splash display while the services load, the target of most program messages
// (StartWindowHandle), the owner of the global services, which its start sequence creates and
// its shutdown frees, and it creates and frees the main window.
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/core/messages.h"
#include "shell/heartbeat/cpu_usage.h"
#include "shell/mainwin/main_services.h"
#include "shell/sequence/start_host.h"

class QLabel;
namespace qv {

class TCustomShape;
class TGradient;
class TIpcWindow;
class TStartWindowLinks;

class TfrmStart : public QWidget, public IStartHost {
public:
  // FormCreate: prepares the folders, the log and its header and posts the start sequence to
  // itself; with Terminating set (or set by the folders) it asks the application to end instead.
  TfrmStart();
  // FormDestroy: the shutdown.
  ~TfrmStart() override;

  // 1 while starting, 2 while the main window is being created, 0 otherwise.
  std::uint8_t StartState = 0;
  // The text shown with WM_QV_STARTPROGRESS; the main window's creation sets it.
  std::string StartProgressText;
  // The first start's welcome window; tests answer in its place.
  std::function<TWelcomeResult(std::int32_t PostalCode)> WelcomeRunner;

  QLabel* ImgLogo;
  QLabel* labDescr;
  QLabel* labV;
  TGradient* box;
  TCustomShape* Shape2;
  QLabel* imgSkin;
  QLabel* imgFav;
  QLabel* imgChn;
  QLabel* imgCam;
  QLabel* imgBook;
  QLabel* imgKlavoe;

  // The heartbeat, the tray icon and the rest of the start window's periodic and message work;
  // null before FormCreate made it.
  TStartWindowLinks* Links() const { return links_.get(); }

  // IStartHost
  HWND Handle() const override { return handle_; }
  void ShowProgress(int Percent, const std::string& Text) override;
  void ShowStartWindow() override;
  void HideStartWindow() override;
  void ShowStepMark(TStepMark Mark) override;
  void WaitInTray() override;
  void StartHeartbeat() override;
  TWelcomeResult RunWelcome(std::int32_t PostalCode) override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void FormCreate();
  void FormDestroy();
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);
  void RunSequence();
  void ShowMainWindow();
  void ShowRecorderChannel(UINT Msg, WPARAM WParam);
  void MainClosed();
  // The main window's services with the start window's own hooks: its progress line and the
  // download window.
  TMainServices MainWindowServices();
  void LayoutStartDisplay();
  void WriteLogHeader();

  HWND handle_ = 0;
  std::unique_ptr<TIpcWindow> busWindow_;
  TCpuUsage cpuUsage_;
  std::unique_ptr<TStartWindowLinks> links_;
  bool sequenceRunning_ = false;
  // A main window asked for while the sequence ran (a modal welcome window lets messages in).
  bool showDeferred_ = false;
};

}  // namespace qv
