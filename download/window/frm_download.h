#pragma once
// The download window: shows one download run (TDownloadRun) with its connection line, status
// lines, the calendar of the data file being fetched, a gauge per transfer, the overall gauge,
// a bar per data server, and the Go, close, set-up and hang-up controls. Borderless, on top,
// centred, 554 x 292 pixels of work area, white.
#include <map>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "download/run/download_run.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TGradient;
class TScrollCalendar;
class TSpeedButton97;

class TfrmDownload : public TfrmStandardWin, public IDownloadView {
public:
  static constexpr int WorkWidth = 554, WorkHeight = 292;

  // The options dialog on its connection page; true when the user accepted.
  using TOptionsEvent = std::function<bool(TfrmDownload& Sender)>;

  TfrmDownload(TDownloadServices Services, std::string WebAddress, bool FeatureOptions, QWidget* Parent = nullptr);
  ~TfrmDownload() override;

  QWidget* pnlWork;
  TGradient* Gradient1;
  TGradient* Gradient2;
  QLabel* Label1;
  QLabel* labWWW;
  QLabel* labStatus2;
  QLabel* labRAS;
  QLabel* labStatus;
  QComboBox* boxRAS;
  TScrollCalendar* CalPos;
  TGradient* GaugeAll;
  QWidget* pbxServers;
  TSpeedButton97* btnGoStop;
  TSpeedButton97* btnClose;
  TSpeedButton97* btnSetup;
  TSpeedButton97* btnHangUp;
  QCheckBox* boxHangUp;

  TOptionsEvent OnOptions;

  TDownloadRun& Run() { return *run_; }
  void StartDownloadRun(bool Start, TDownloadSettings* Settings) { run_->StartDownloadRun(Start, Settings); }
  void StopRun() { run_->StopRun(); }

  // IDownloadView.
  bool IsVisible() const override { return isVisible(); }
  void ShowView() override;
  void RunChanged() override;
  void ShowServerMessage(const std::string& Title, const std::string& Text) override;

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

  void btnGoStopClick();
  void btnCloseClick();
  void btnSetupClick();
  void btnHangUpClick();
  // The bars of pbxServers.
  void PaintServerBox(QWidget& Box);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  std::string Text(std::int32_t Id) const;
  // Distinct accelerator letters for the three buttons, after every change of their captions.
  void SpreadButtonKeys();
  void SyncGauges();
  void SyncCalendar();

  TDownloadServices services_;
  std::unique_ptr<TDownloadRun> run_;
  std::string webAddress_;
  std::map<const TDownload*, QWidget*> gauges_;
  TDateTime calendarDay_ = -1;
};

}  // namespace qv
