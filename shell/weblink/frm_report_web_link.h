#pragma once
// The web-link report: the user enters a web address that belongs to a broadcast; on OK the
// report (the channel's KANUM, the title and the address) is enciphered and its request
// address is added to the user settings' list of pending reports, which keeps every report
// confirmed, the same one twice too.
#include <string>

#include "ui/window/frm_standard_win.h"

class QLabel;
class QLineEdit;

namespace qv {

class TGradient;
class TSpeedButton97;
class TTVDat;
class TUser;

// The report of Dat with Address, enciphered as the report server reads it.
std::string WebLinkReportText(const TTVDat& Dat, const std::string& Address);

class TfrmReportWebLink : public TfrmStandardWin {
public:
  // Settings takes the confirmed reports; LinkReportAddress is the brand pack's address the
  // enciphered report is appended to.
  TfrmReportWebLink(TUser& Settings, std::string LinkReportAddress);

  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* LabExpl;
  QLabel* Label1;
  QLabel* labCast;
  QLabel* laburl;
  QLineEdit* ediURL;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  // Shows the dialog for Dat; true when the user confirmed a report.
  bool Execute(const TTVDat& Dat);

  void FormCreate() override;
  void ApplySkin() override;
  void ApplyLanguage() override;
  void LayoutWindow() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
  void UpdateOK();

  TUser& settings_;
  const std::string linkReportAddress_;
};

// Runs the dialog for Dat, as the detail window's command does.
bool ReportWebLink(const TTVDat& Dat, TUser& Settings, const std::string& LinkReportAddress);

}  // namespace qv
