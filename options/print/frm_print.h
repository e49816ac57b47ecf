#pragma once
// TfrmPrint: the modal print dialog. It prints the marked broadcasts of a programme list, or one
// broadcast, as a listing grouped by day, shows it in the preview with page navigation and
// prints it. Seven toggle buttons choose what the listing holds; the margins the user drags in
// the preview are kept in winsettings.xml. Callers (the main window's print button, the detail
// window's print button, the next-broadcasts window's print item) create it with themselves as
// owner, call Execute once and free it.
//
// The options are the user's print settings: PrintOption1 end time, PrintOption2 short
// description, PrintOption3 actors and long description, PrintOption4 duration, PrintOption5
// channel number, PrintOption6 coloured print, PrintOption7 code text.
#include <memory>
#include <string>

#include <QLabel>
#include <QSpinBox>

#include "foundation/listings/tvd.h"
#include "options/print/print_listing.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TGradient;
class TPrinter;
class TPrinterSpooler;
class TSpeedButton97;
class TTVDat;

struct TPrintServices {
  TUser* Settings = nullptr;              // GlobalSettings
  const TChSetup* ChannelSetup = nullptr; // GlobalChannelSetup
  std::string ProductTitle;               // the edition's title
  bool Debug = false;                     // the "-debug" start: the preview shows its metrics
  // The printer; empty: the system's (or the PDF stand-in without one).
  TPrinter* Printer = nullptr;
};

class TfrmPrint : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 580, WorkHeight = 433;

  explicit TfrmPrint(TPrintServices Services, QWidget* Parent = nullptr);
  ~TfrmPrint() override;

  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* labExpl;
  QLabel* Image1;
  TSpeedButton97* btnPrint;
  QLabel* labCopies;
  QSpinBox* ediCopies;
  TSpeedButton97* btnPrinterSetup;
  TSpeedButton97* btnIncEndTime;
  TSpeedButton97* btnIncRange;
  TSpeedButton97* btnIncShort;
  TSpeedButton97* btnIncLong;
  TSpeedButton97* btnIncChPos;
  TSpeedButton97* btnColored;
  TSpeedButton97* btnSV;
  TPrinterSpooler* prnSpl;
  TSpeedButton97* btnPrevPage;
  QLabel* labPos;
  TSpeedButton97* btnNextPage;
  QLabel* labDPI;
  QLabel* labRes;
  QLabel* labStatus;
  TSpeedButton97* btnClose;

  // Shows the dialog modally for the marked broadcasts of Source / for the one broadcast;
  // nothing without a source.
  void Execute(const TVD* Source);
  void Execute(const TTVDat* Source);

  // The dialog's own copies of the broadcasts.
  TVD& PrintList() { return printList_; }
  TPrintOptions Options() const;
  void BuildPages();
  void UpdateStatus();
  void btnPrintClick();
  void btnPrinterSetupClick();
  void SetPage(int Page);

  void FormCreate() override;
  void FormResize() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

protected:
  void mouseMoveEvent(QMouseEvent* Event) override;

private:
  // The preview fills the panel beside the option buttons, the buttons beside and below it.
  void PlaceControls();
  void AddCopy(const TTVDat& Dat);
  void Run();

  TPrintServices services_;
  std::unique_ptr<TPrinter> ownPrinter_;
  TPrinter& printer_;
  TVD printList_;
};

}  // namespace qv
