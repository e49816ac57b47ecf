/*
 * Collects the program's global settings into a print dialog and runs it for one broadcast or a
 * data base.
 */
#include "shell/detail/print_dialog.h"

#include "download/editions/modifier.h"
#include "options/print/frm_print.h"
#include "shell/services/global_services.h"
#include "shell/start/start_unit.h"

namespace qv {
namespace {

// Both overloads share this body, and TSource keeps the pointer type for Execute. The dialog is a
// local object, gone on return.
template <class TSource>
void RunPrintDialog(QWidget* Owner, const TSource* Source) {
  TPrintServices services;
  services.Settings = GlobalSettings.get();
  services.ChannelSetup = GlobalChannelSetup.get();
  services.ProductTitle = GlobalModifier ? GlobalModifier->ProductTitle : std::string();
  services.Debug = DebugMode;
  TfrmPrint print(std::move(services), Owner);
  print.Execute(Source);
}

}  // namespace

void ShowPrintDialog(QWidget* Owner, const TTVDat* Cast) { RunPrintDialog(Owner, Cast); }
void ShowPrintDialog(QWidget* Owner, const TVD* Data) { RunPrintDialog(Owner, Data); }

}  // namespace qv
