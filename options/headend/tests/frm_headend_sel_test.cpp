/*
 * Checks the head-end dialog against a small postal file: filling the tree from stored and typed
 * codes, enabling Apply, storing a choice, and handing over a download request. Modal runs are
 * driven by a callback given to WhileShown before Execute; it has to close the dialog, or Execute
 * does not return. The dialog keeps its tree, labels and selection after closing, so most checks
 * are made then. RequestedDownload and DownloadSettings are globals shared by the dialog and a
 * download run, so a test must not leave them set.
 */
#include <gtest/gtest.h>

#include "options/headend/download_request.h"
#include "options/headend/headend_step.h"
#include "options/headend/tests/headend_fixture.h"
#include "platform/core/program_messages.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/qt_color.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/mask_edit.h"

namespace qv {
namespace {

class HeadendSelTest : public HeadEndTest {
protected:
  // Region 12300 names head-end 20 before 10, while the head-end records come as 10, 20, 30. The
  // two orders differ, so a test can tell which one the tree follows.
  HeadendSelTest() {
    // Two head-ends for 12300: cable digital and satellite at one, cable analog at the other.
    WritePostalFile(12300, Records({{1, ZipRegionBody(12300, {20, 10})},
                                    {1, ZipRegionBody(12301, {30})},
                                    {2, HeadEndBody(HeadEnd(10, "Kabel Süd", {{lkDigital, {{1, 1}, {2, 2}}, false},
                                                                              {lkSatellite, {{3, 1}}, true}}))},
                                    {2, HeadEndBody(HeadEnd(20, "Rheinkabel", {{lkAnalog, {{4, 1}}, false}}))},
                                    {2, HeadEndBody(HeadEnd(30, "Sat Direkt", {{lkSatellite, {{5, 1}, {6, 2}}, false}}))}}));
  }
  // The request is global and would otherwise reach the next test.
  ~HeadendSelTest() override { RequestedDownload.reset(); }

  // The stored choice and the dialog filled for it, as Execute does before it shows.
  void Open(TfrmHeadendSel& dialog, std::int32_t code, std::int32_t headEnd, std::uint8_t kind) {
    settings_.DownloadValue124 = code;
    settings_.DownloadValue123 = headEnd;
    settings_.DownloadFlag125 = kind;
    // Registered before Execute, because Execute blocks until a modal result is set. Cancelling
    // leaves the filled dialog for the test to look at.
    WhileShown<TfrmHeadendSel>([](TfrmHeadendSel& shown) { shown.ModalResult = mrCancel; });
    dialog.Execute();
  }
};

TEST_F(HeadendSelTest, ListsTheHeadEndsOfTheStoredCodeAndChoosesTheStoredLineup) {
  TfrmHeadendSel dialog(Services());
  Open(dialog, 12300, 10, lkSatellite);
  EXPECT_EQ(dialog.boxZIP->Text(), "12300");
  EXPECT_EQ(dialog.NewPostalCode, 12300);
  // Head-end 10 has a digital and a satellite line-up and so appears under both branches.
  EXPECT_EQ(TopLevelTexts(*dialog.view), (std::vector<std::string>{"Kabel", "Satellit"}));
  const QTreeWidgetItem* cable = dialog.view->topLevelItem(0);
  ASSERT_EQ(cable->childCount(), 2);
  // In the region's order: head-end 20 first.
  EXPECT_EQ(cable->child(0)->text(0).toStdString(), "Rheinkabel - Ulm (analog) 1 Sender");
  EXPECT_EQ(cable->child(1)->text(0).toStdString(), "Kabel Süd - Ulm (digital) 2 Sender");
  // The "+" satellite line-up copies the digital one; its suffix is empty.
  const QTreeWidgetItem* satellite = dialog.view->topLevelItem(1)->child(0);
  // The satellite record itself has one entry, {3, 1}; the count of 2 comes from the digital
  // entries {1, 1} and {2, 2}. The empty suffix leaves two blanks before the count.
  EXPECT_EQ(satellite->text(0).toStdString(), "Kabel Süd - Ulm  2 Sender");
  EXPECT_EQ(dialog.SelectedNode, satellite);
  EXPECT_EQ(dialog.view->currentItem(), satellite);
  EXPECT_TRUE(dialog.btnApply->isEnabled());
  // The current choice is shown with its postal code, the new one without.
  EXPECT_EQ(dialog.labCurSel->text().toStdString(), "Aktuell:  (12300)  Kabel Süd - Ulm   Satellit");
  EXPECT_EQ(dialog.labNewSel->text().toStdString(), "Neue Auswahl:  Kabel Süd - Ulm   Satellit");
  EXPECT_EQ(dialog.labUpdate->text().toStdString(), language_.GetText(114140240));
  // Bold marks the stored line-up's node alone, not its branch or the dialog's own font.
  EXPECT_FALSE(dialog.font().bold());
  EXPECT_TRUE(satellite->font(0).bold());
  EXPECT_FALSE(dialog.view->topLevelItem(1)->font(0).bold());
  dialog.resize(dialog.size());
  dialog.show();
  SaveSnapshot(RenderWidget(dialog), "headend_selection");
}

TEST_F(HeadendSelTest, TypedCodesBlanksSatelliteOnlyAndUnknownCodes) {
  TfrmHeadendSel dialog(Services());
  Open(dialog, 0, 0, 0);
  EXPECT_EQ(dialog.boxZIP->EditText(), "00000");
  EXPECT_EQ(dialog.view->topLevelItemCount(), 0) << "a stored 0 offers nothing";
  EXPECT_EQ(dialog.labCurSel->text().toStdString(), language_.GetText(114740005));

  // "123" and two blanks read as 12300.
  dialog.boxZIP->SetEditText("123  ");
  // Setting the text is enough: the dialog takes over the code and refills the tree without a
  // further call.
  EXPECT_EQ(dialog.NewPostalCode, 12300);
  EXPECT_EQ(dialog.view->topLevelItemCount(), 2);

  // Only a satellite line-up: one branch.
  dialog.boxZIP->SetEditText("12301");
  // Region 12301 is a record of the file written for 12300, so both codes are answered from one
  // file.
  EXPECT_EQ(TopLevelTexts(*dialog.view), (std::vector<std::string>{"Satellit"}));
  // The stored choice is 0, 0, 0 and matches no line-up, so nothing is selected and Apply stays
  // off although a line-up is listed.
  EXPECT_FALSE(dialog.btnApply->isEnabled());

  // No head-end for the code, and no file: the only line, in the warning colour.
  dialog.boxZIP->SetEditText("99999");
  EXPECT_EQ(TopLevelTexts(*dialog.view), (std::vector<std::string>{language_.GetText(114140220)}));
  EXPECT_EQ(dialog.labUpdate->palette().color(QPalette::WindowText), ToQColor(skin_.ColTextWarning));
  // Going back to a code with a file must take the warning colour away again.
  dialog.boxZIP->SetEditText("12300");
  EXPECT_NE(dialog.labUpdate->palette().color(QPalette::WindowText), ToQColor(skin_.ColTextWarning));
}

TEST_F(HeadendSelTest, OldPostalFilesAskForADownload) {
  // The region record is there but names no head-end, so the tree shows the same single line as
  // for a code without a file.
  WritePostalFile(40000, Records({{1, ZipRegionBody(40000, {})}}), 6);
  TfrmHeadendSel dialog(Services());
  Open(dialog, 40000, 0, 0);
  EXPECT_EQ(dialog.labUpdate->palette().color(QPalette::WindowText), ToQColor(skin_.ColTextWarning));
  EXPECT_EQ(TopLevelTexts(*dialog.view), (std::vector<std::string>{language_.GetText(114140220)}));
}

TEST_F(HeadendSelTest, BranchNodesDisableApplyAndKeysFollowTheButtons) {
  // Set directly rather than through Open, which would cancel the dialog; this test needs it to
  // close with Apply.
  settings_.DownloadValue124 = 12300;
  settings_.DownloadValue123 = 20;
  settings_.DownloadFlag125 = lkAnalog;
  TfrmHeadendSel dialog(Services());
  WhileShown<TfrmHeadendSel>([](TfrmHeadendSel& shown) {
    // Moving from the stored line-up to its branch has to drop the selection, not keep the earlier
    // one.
    shown.view->setCurrentItem(shown.view->topLevelItem(0));
    EXPECT_FALSE(shown.btnApply->isEnabled());
    EXPECT_EQ(shown.labNewSel->text().toStdString(), " keine");
    PressKey(&shown, Qt::Key_Return);
    EXPECT_EQ(shown.ModalResult, mrNone) << "Enter does nothing while Apply is off";
    // Child 0 is head-end 20, which the region names first, so child 1 is the digital line-up of
    // head-end 10.
    shown.view->setCurrentItem(shown.view->topLevelItem(0)->child(1));
    EXPECT_EQ(shown.NewHeadEndId, 10);
    EXPECT_EQ(shown.NewLineupKind, lkDigital);
    // With a line-up selected, the same key now closes the dialog as Apply does, and Execute
    // returns true.
    PressKey(&shown, Qt::Key_Return);
  });
  ASSERT_TRUE(dialog.Execute());
  dialog.StoreSelection(settings_, channels_);
  EXPECT_EQ(settings_.DownloadValue124, 12300);
  EXPECT_EQ(settings_.DownloadValue123, 10);
  EXPECT_EQ(settings_.DownloadFlag125, lkDigital);
  ASSERT_EQ(channels_.GetGroups().size(), 1u);
  // The digital entries {1, 1} and {2, 2} give channels 1 and 2 the numbers "1" and "2", which
  // form the group's name.
  EXPECT_EQ(channels_.GetGroups()[0].Name, "1 - 2");
  ASSERT_EQ(positions_.size(), 1u);
  // The recorders' callback is called once, with the number lines as they stand after the new
  // line-up was applied.
  EXPECT_EQ(positions_[0], settings_.ChannelNumbers.Lines());

  TfrmHeadendSel second(Services());
  WhileShown<TfrmHeadendSel>([](TfrmHeadendSel& shown) { PressKey(&shown, Qt::Key_Escape); });
  EXPECT_FALSE(second.Execute());
}

TEST_F(HeadendSelTest, AClosedDialogHearsNothingOfItsDownload) {
  std::vector<std::pair<UINT, WPARAM>> received;
  const HWND start = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM lParam) {
    // The dialog's own start message carries 1 in lParam, unlike the 0 of RunHeadEndStep; other
    // messages are left out here.
    if (lParam == 1) received.push_back({msg, wParam});
    return LRESULT{0};
  });
  THeadEndServices services = Services();
  services.StartWindow = start;
  // On the heap, so the test can destroy the dialog while its request is still around.
  auto dialog = std::make_unique<TfrmHeadendSel>(services);
  Open(*dialog, 12300, 0, 0);
  dialog->boxZIP->SetEditText("12345");
  dialog->btnUpdateClick();
  // Kept now, since the handle cannot be asked for once the dialog is gone.
  const HWND requester = dialog->Handle();
  ASSERT_TRUE(RequestedDownload);
  EXPECT_EQ(RequestedDownload->Mask.Kind, 1);
  EXPECT_EQ(RequestedDownload->Mask.PostalCode, 12345);
  EXPECT_EQ(RequestedDownload->Mask.LineGroupNumber, 0);
  EXPECT_EQ(RequestedDownload->RequesterWindow, requester);
  // Plays the part of a run reporting a state; the label must change at once, without messages
  // being processed.
  RequestedDownload->OnState(nullptr, 5, 0);
  EXPECT_EQ(dialog->labUpdate->text().toStdString(), language_.GetText(114020610));
  // The start message was posted, so it arrives only when the queue is worked off.
  ProcessMessages();
  EXPECT_EQ(received, (std::vector<std::pair<UINT, WPARAM>>{{WM_QV_STARTDOWNLOAD, 1}}));

  // A run under way keeps its own request; the dialog's going clears it from both.
  TDownloadSettings running;
  running.RequesterWindow = requester;
  running.OnState = RequestedDownload->OnState;
  DownloadSettings = &running;
  // A marker: had the click below written a new request, the code would be 12345 again.
  RequestedDownload->Mask.PostalCode = 1;
  dialog->btnUpdateClick();
  EXPECT_EQ(RequestedDownload->Mask.PostalCode, 1);
  // The callbacks lead back into the dialog. Its destructor has to clear them in the running
  // settings as well as in the waiting request, or a later state would call into freed memory.
  dialog.reset();
  EXPECT_EQ(running.RequesterWindow, 0);
  EXPECT_FALSE(running.OnState);
  // The waiting request itself stays; it just has no one to report to.
  ASSERT_TRUE(RequestedDownload);
  EXPECT_EQ(RequestedDownload->RequesterWindow, 0);
  EXPECT_FALSE(RequestedDownload->OnState);
  // Points to a local variable, so it must be cleared before the test returns.
  DownloadSettings = nullptr;
  DeallocateHWnd(start);
}

TEST_F(HeadendSelTest, TheMainWindowsStepDownloadsWhenNoLineupFileIsThere) {
  std::vector<std::pair<WPARAM, LPARAM>> starts;
  const HWND start = AllocateHWnd([&](UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QV_STARTDOWNLOAD) starts.push_back({wParam, lParam});
    return LRESULT{0};
  });
  THeadEndServices services = Services();
  services.StartWindow = start;
  WhileShown<TfrmHeadendSel>([](TfrmHeadendSel& shown) { shown.btnCancel->click(); });
  EXPECT_FALSE(RunHeadEndStep(services, nullptr));
  // Works off the queue first; otherwise a posted start would go unnoticed and the check would
  // pass for the wrong reason.
  ProcessMessages();
  EXPECT_TRUE(starts.empty()) << "a line-up file is there";

  // Emptying the list does two things: the dialog finds no file for the stored code, and the step
  // sees that a download is needed.
  inventory_.LineFiles.clear();
  settings_.DownloadValue124 = 12300;
  settings_.DownloadValue123 = 20;
  settings_.DownloadFlag125 = lkAnalog;
  WhileShown<TfrmHeadendSel>([](TfrmHeadendSel& shown) {
    EXPECT_FALSE(shown.btnApply->isEnabled()) << "without the file the stored choice is not offered";
    shown.btnCancel->click();
  });
  EXPECT_FALSE(RunHeadEndStep(services, nullptr));
  ProcessMessages();
  // One start although the dialog was cancelled: 1 in wParam, 0 in lParam.
  EXPECT_EQ(starts, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}}));
  DeallocateHWnd(start);
}

}  // namespace
}  // namespace qv
