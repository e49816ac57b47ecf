#pragma once
// TfrmWordExport: exports the marked broadcasts of a data base as a programme list, or one
// broadcast as a detail page, to the word processor by late binding ("Word.Application"). Unless
// the user switched it off, a small dialog asks first for the list's settings. Callers create the
// dialog for one export and free it after Execute.
//
// The settings (TUser): WordExportOption1 end times, 2 channel numbers, 3 short descriptions,
// 4 coloured text, 5 sorted by time (else by channel), 6 code texts; ShowWordExport the dialog.
#include <functional>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QLabel>

#include "platform/com/late_binding.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TChSetup;
class TGradient;
class TSpeedButton97;
class TTVDat;
class TUser;
class TVD;
class TVDSocket;

struct TWordExportServices {
  TUser* Settings = nullptr;          // GlobalSettings; without it nothing is exported
  TChSetup* ChannelSetup = nullptr;   // GlobalChannelSetup
  TVDSocket* VDSocket = nullptr;      // GlobalVDSocket; the list's copy is its client
  std::string ProductTitle;           // the edition's title, heading of the list
  // The word processor; raises EOleSysError when it cannot be created. Empty: the stand-in,
  // registered per user on first use.
  std::function<TAutoObject()> CreateWord;
};

class TfrmWordExport : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 420, WorkHeight = 400;

  explicit TfrmWordExport(TWordExportServices Services, QWidget* Parent = nullptr);
  ~TfrmWordExport() override;

  QWidget* pnlWork;
  TGradient* Gradient1;
  TGradient* Gradient2;
  TGradient* Gradient3;
  QLabel* Image1;
  QLabel* labbtitel;
  QLabel* labtit2;
  TSpeedButton97* btnEndtime;
  TSpeedButton97* btnPos;
  TSpeedButton97* btnShort;
  TSpeedButton97* btnExpSV;
  TSpeedButton97* btnColored;
  QLabel* labSort;
  TSpeedButton97* btnTimeSort;
  TSpeedButton97* btnChannelSort;
  QCheckBox* boxAgain;
  QLabel* labAgain;
  QLabel* labOp;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  // The list of Source's marked broadcasts, or the detail page of one broadcast. True when the
  // export ran: at once when the dialog is switched off, else after OK; false when cancelled or
  // when the word processor could not be created (which is reported).
  bool Execute(TVD& Source);
  bool Execute(TTVDat& Source);

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

private:
  struct TWordRun;

  // Asks (when the settings say so) and stores the choice; false when the user cancelled.
  bool Confirm();
  // The word processor with its new empty document, or none after the failure was reported.
  std::unique_ptr<TWordRun> StartWord(const std::string& FailureText);
  bool ExportListing(TVD& Source);
  bool ExportBroadcast(const TTVDat& Cast);
  // Colour calls only when this export colours.
  void Color(const TWordRun& Run, int Value) const;

  TWordExportServices services_;
};

}  // namespace qv
