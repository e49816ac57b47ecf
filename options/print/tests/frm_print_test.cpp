/*
 * Runs the print dialog against a recording printer and checks its preview, messages, stored
 * margins and output. Execute is modal, so a test first hands WhileShown the steps to carry out
 * and then calls Execute; the steps end by closing the dialog, and results kept beyond it are
 * checked afterwards. The preview is laid out only after its first paint, so steps that read pages
 * or margins first wait with ProcessEventsUntil or force a rendering with PageImage. Settings,
 * settings file and printer belong to the fixture, which lets a second dialog in the same test
 * find what the first one stored.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "foundation/listings/tv_dat.h"
#include "foundation/time/date_time_utils.h"
#include "options/print/frm_print.h"
#include "options/print/print_borders.h"
#include "options/print/printer_spooler.h"
#include "options/print/tests/user_drag.h"
#include "platform/gui/testing/user_input.h"
#include "platform/print/pdf_printer.h"
#include "platform/print/recording_printer.h"
#include "platform/print/tests/pdf_sandbox.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/frm_question.h"
#include "ui/window/question_base.h"

namespace qv {
namespace {

// Adds the services the dialog needs, made of the fixture's own settings and channels, and
// broadcasts to print. Services holds the address of printer_, so a test sets the printer's mode
// or metrics on the member itself.
class PrintDialogTest : public MarkDialogTest {
protected:
  TPrintServices Services() { return {&settings_, &channels_, "Quorvane", false, &printer_}; }

  // Broadcasts start at 18:00, a quarter of an hour apart, and last half an hour, on channels 1 to
  // 6 in turn. The eighth (i = 7) is on channel 2 from 19:45 to 20:15.
  void AddBroadcasts(TVD& List, int Count, bool Marked) {
    const TDateTime day = EncodeDate(2026, 12, 16);
    for (int i = 0; i < Count; ++i) {
      auto dat = std::make_unique<TTVDat>();
      dat->ChannelId = 1 + i % 6;
      dat->Start = day + 0.75 + i / 96.0;
      dat->Stop = dat->Start + 1 / 48.0;
      dat->Title = "Sendung " + std::to_string(i + 1);
      dat->ShortDescription = "Eine Geschichte über Menschen, Tiere und Sensationen, erzählt in vielen Worten.";
      dat->Marked = Marked ? 1 : 0;
      List.Add(std::move(dat));
    }
  }

  // The texts of the messages Act shows, each answered with OK.
  static std::vector<std::string> MessagesShownBy(const std::function<void()>& Act) {
    // One entry for each window, in order, so comparing with a list of one text also proves that
    // no second message came up.
    std::vector<std::string> told;
    CountModalWindows(Act, [&told](QWidget& window) {
      // The cast to a reference throws for a window of another kind, so an unexpected dialog
      // cannot pass as a message.
      auto& question = dynamic_cast<TfrmQuestion&>(window);
      told.push_back(question.labQuest->text().toStdString());
      question.ModalResult = mrOk;
    });
    return told;
  }

  TRecordingPrinter printer_;
};

// Goes through one session: the first page, a margin drag, an option, paging and printing. Then it
// checks what was stored and opens a second dialog on it.
TEST_F(PrintDialogTest, ShowsTheMarkedBroadcastsAndKeepsOptionsAndMargins) {
  settings_.PrintOption1 = true;  // end time
  settings_.PrintOption2 = true;  // short description
  TVD source;
  AddBroadcasts(source, 30, true);
  AddBroadcasts(source, 5, false);
  TfrmPrint dialog(Services());
  WhileShown<TfrmPrint>([this](TfrmPrint& d) {
    ProcessEventsUntil([&d] { return d.prnSpl->PageCount() > 1; });
    // The five unmarked broadcasts are left out.
    EXPECT_EQ(d.PrintList().GetCount(), 30);
    EXPECT_TRUE(d.btnIncEndTime->Down());
    EXPECT_FALSE(d.btnIncRange->Down());
    EXPECT_EQ(d.labDPI->text().toStdString(), "100 x 100 dpi");
    EXPECT_EQ(d.labPos->text().toStdString(), "1/" + std::to_string(d.prnSpl->PageCount()));
    EXPECT_FALSE(d.btnPrevPage->isEnabled());
    EXPECT_EQ(d.labStatus->text().toStdString(), "Seite 1 von " + std::to_string(d.prnSpl->PageCount()));
    // A margin dragged in from the top-left corner, the guides showing.
    d.prnSpl->MouseMove(2, 2);
    // The move before the press is needed: it finds the corner under the pointer and sets the drag
    // mode, which the press does not do.
    d.prnSpl->MouseDown(Qt::LeftButton, 2, 2);
    // The release applies the deltas of the last move, not its own position. This one takes the
    // corner 28 preview pixels to the right and 38 down.
    d.prnSpl->MouseMove(30, 40);
    d.prnSpl->MouseUp(Qt::LeftButton, 30, 40);
    // With the drag over, a plain move inside the area brings the guides up for the snapshot.
    d.prnSpl->MouseMove(100, 150);
    ProcessEventsUntil([&d] { return d.prnSpl->GuidesShown(); });
    d.prnSpl->PageImage();
    SaveSnapshot(RenderWidget(d), "print_dialog");
    // Switches on the option that is checked as PrintOption7 once the dialog is closed.
    d.btnSV->click();
    d.btnNextPage->click();
    EXPECT_EQ(d.prnSpl->CurrentPage(), 2);
    EXPECT_TRUE(d.btnPrevPage->isEnabled());
    // Home and End, Page Up and Page Down step through the pages.
    const int last = d.prnSpl->PageCount();
    // The order matters, as each key starts from the page the one before it left: first page,
    // last, one back, last again.
    const struct {
      int key, page;
    } keys[] = {{36, 1}, {35, last}, {33, last - 1}, {34, last}};
    for (const auto& k : keys) {
      int key = k.key;
      d.FormKeyDown(key, Qt::NoModifier);
      EXPECT_EQ(d.prnSpl->CurrentPage(), k.page) << k.key;
    }
    d.btnPrint->click();
    ASSERT_EQ(printer_.Documents.size(), 1u);
    // The recorder gets one page for each page of the preview.
    EXPECT_EQ(printer_.Documents[0].Pages.size(), static_cast<std::size_t>(d.prnSpl->PageCount()));
    EXPECT_TRUE(printer_.Documents[0].Title.starts_with("Quorvane Druck vom "));
    d.btnClose->click();
  });
  dialog.Execute(&source);
  EXPECT_TRUE(settings_.PrintOption7);
  EXPECT_TRUE(settings_.PrintOption1);
  // The margins come from the settings file in millimetres, under the name of the window.
  const auto borders = LoadPrintBorders(SettingsFile(), GlobalVersionInfo, "frmPrint");
  ASSERT_TRUE(borders);
  EXPECT_GT(borders->Left, 10);
  EXPECT_GT(borders->Top, 10);
  EXPECT_EQ(borders->Right, 1);  // a margin of 0 comes back as 1

  // The margins come back at the next opening.
  TfrmPrint again(Services());
  WhileShown<TfrmPrint>([&](TfrmPrint& d) {
    // Stored margins reach the printable area when the printer's metrics arrive, so reading them
    // earlier would not tell the stored values.
    ProcessEventsUntil([&d] { return d.prnSpl->HasPrinter(); });
    EXPECT_EQ(d.prnSpl->BorderLeft(), borders->Left);
    EXPECT_EQ(d.prnSpl->BorderTop(), borders->Top);
    EXPECT_TRUE(d.btnSV->Down());
    d.ModalResult = mrOk;
  });
  again.Execute(&source);
}

// Drags each of two opposite corners as far as the other one and checks that the area left can
// still hold the listing.
TEST_F(PrintDialogTest, MarginsCannotBeDraggedPastAUsablePage) {
  TVD source;
  AddBroadcasts(source, 30, true);
  TfrmPrint dialog(Services());
  WhileShown<TfrmPrint>([](TfrmPrint& d) {
    ProcessEventsUntil([&d] { return d.prnSpl->PageCount() > 1; });
    TPrinterSpooler& preview = *d.prnSpl;
    // The lift is not part of the page, so it is taken off before the corners are worked out.
    const QSize page = preview.PreviewSize() - QSize(preview.PageLift(), preview.PageLift());
    const QPoint topLeft(2, 2), bottomRight(page.width() - 3, page.height() - 3);
    // The top-left corner onto the bottom-right one, then that one back onto the other.
    for (const auto& [from, to] : {std::pair{topLeft, bottomRight}, std::pair{bottomRight, topLeft}}) {
      const TRect before = preview.PrintableArea();
      // Read anew for each drag, as the first one has moved the top-left corner.
      const QPoint start = from == topLeft ? QPoint(before.Left, before.Top) : QPoint(before.Right, before.Bottom);
      // The spooler's own scale is private, so the test derives it from the page's width on the
      // preview and on the printer.
      const double scale = double(page.width()) / preview.PrinterWidth();
      // A few pixels inside the area's corner, where the hit test finds the corner and not the
      // whole area.
      const QPoint corner = from == topLeft ? start * scale + QPoint(2, 2) : start * scale - QPoint(3, 3);
      test::UserDrag(preview, corner, to);
      // The changed size makes the owner lay out again; the items and page count are complete only
      // after that pass.
      ProcessEventsUntil([&preview] { return !preview.InParse(); });
      const QSize least = ListingMinimumArea(preview);
      // Holds in printer pixels although the drag is limited in preview pixels, because the
      // spooler rounds the minimum up and adds two pixels.
      EXPECT_GE(preview.PrintableWidth(), least.width());
      EXPECT_GE(preview.PrintableHeight(), least.height());
      EXPECT_TRUE(ListingFits(preview));
      EXPECT_FALSE(preview.Items().empty());
      EXPECT_EQ(d.labStatus->text().toStdString(), "Seite 1 von " + std::to_string(preview.PageCount()));
    }
    preview.PageImage();
    SaveSnapshot(RenderWidget(d), "print_dialog_smallest_area");
    d.ModalResult = mrOk;
  });
  dialog.Execute(&source);
}

TEST_F(PrintDialogTest, AnAreaTooSmallForTheListingIsRefusedWithAMessage) {
  // Stored margins of 100 mm each side leave 10 mm of the page's width.
  ASSERT_TRUE(SavePrintBorders(SettingsFile(), GlobalVersionInfo, "frmPrint", {100, 100, 100, 100}));
  TVD source;
  AddBroadcasts(source, 5, true);
  TfrmPrint dialog(Services());
  WhileShown<TfrmPrint>([&](TfrmPrint& d) {
    ProcessEventsUntil([&d] { return d.prnSpl->HasPrinter(); });
    EXPECT_EQ(d.prnSpl->BorderLeft(), 100);
    // Nothing is laid out, the status line gives the reason, and a click on print answers with the
    // same text instead of a document.
    EXPECT_TRUE(d.prnSpl->Items().empty());
    EXPECT_EQ(d.labStatus->text().toStdString(), language_.GetText(114680001));
    EXPECT_EQ(MessagesShownBy([&d] { UserClick(*d.btnPrint, d.btnPrint->rect().center()); }),
              std::vector<std::string>{language_.GetText(114680001)});
    d.ModalResult = mrOk;
  });
  dialog.Execute(&source);
  EXPECT_TRUE(printer_.Documents.empty());
}

TEST_F(PrintDialogTest, WithoutASystemPrinterTheSetUpSaysWhereThePrintGoes) {
  // Declared before the printer, so it is destroyed after it.
  test::TPdfSandbox sandbox;
  TPdfPrinter pdf;
  TPrintServices services = Services();
  // Changes this copy of the services alone; the fixture's recording printer is not used here.
  services.Printer = &pdf;
  TVD source;
  AddBroadcasts(source, 3, true);
  TfrmPrint dialog(services);
  WhileShown<TfrmPrint>([&](TfrmPrint& d) {
    ProcessEventsUntil([&d] { return d.prnSpl->HasPrinter(); });
    EXPECT_EQ(MessagesShownBy([&d] { UserClick(*d.btnPrinterSetup, d.btnPrinterSetup->rect().center()); }),
              std::vector<std::string>{language_.GetText(114680002)});
    d.ModalResult = mrOk;
  });
  dialog.Execute(&source);
}

TEST_F(PrintDialogTest, StoredMarginsAreLimitedToOneToAHundred) {
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is read.
  std::ofstream(SettingsFile()) << "<settings><v421><windows><frmPrint><printbrd><BrdLeft>0</BrdLeft>"
                                   "<BrdTop>250</BrdTop><BrdRight>-3</BrdRight><BrdBottom>20</BrdBottom>"
                                   "</printbrd></frmPrint></windows></v421></settings>\n";
  // The version picks the element the margins are kept under: 4, 2, 1 reads v421.
  const TVersionInfo version{4, 2, 1};
  // On loading, 0 and -3 are raised to 1, 250 is cut to 100 and 20 stays.
  EXPECT_EQ(LoadPrintBorders(SettingsFile(), version, "frmPrint"), (TPrintBorders{1, 100, 1, 20}));
  // A window without stored margins gives an empty result, not default values.
  EXPECT_FALSE(LoadPrintBorders(SettingsFile(), version, "frmOther"));
  ASSERT_TRUE(SavePrintBorders(SettingsFile(), version, "frmOther", {5, 6, 7, 8}));
  // Saving for one window leaves the margins of another as they were.
  EXPECT_EQ(LoadPrintBorders(SettingsFile(), version, "frmPrint"), (TPrintBorders{1, 100, 1, 20}));
  EXPECT_EQ(LoadPrintBorders(SettingsFile(), version, "frmOther"), (TPrintBorders{5, 6, 7, 8}));
}

TEST_F(PrintDialogTest, PrintingNothingMarkedSaysSoAndPrintsNothing) {
  TVD source;
  AddBroadcasts(source, 3, false);
  TfrmPrint dialog(Services());
  std::string asked;
  WhileShown<TfrmPrint>([&](TfrmPrint& d) {
    // Set up before the click, because the click does not return until the question is answered.
    WhileShown<TfrmQuestion>([&](TfrmQuestion& question) {
      asked = question.labQuest->text().toStdString();
      question.ModalResult = mrOk;
    });
    d.btnPrint->click();
    d.ModalResult = mrOk;
  });
  dialog.Execute(&source);
  EXPECT_EQ(asked, language_.GetText(114130201));
  EXPECT_TRUE(printer_.Documents.empty());
}

TEST_F(PrintDialogTest, NoSourceShowsNothingAndOneBroadcastPrintsOneEntry) {
  TfrmPrint dialog(Services());
  // The cast selects the overload for a list; the one for a single broadcast is used below.
  // Without a list the dialog does not open, so no steps are set up for it.
  dialog.Execute(static_cast<const TVD*>(nullptr));
  EXPECT_FALSE(dialog.isVisible());
  TVD source;
  // Not marked, yet it is printed: the mark counts for lists, not for a broadcast handed over by
  // itself.
  AddBroadcasts(source, 1, false);
  WhileShown<TfrmPrint>([](TfrmPrint& d) {
    ProcessEventsUntil([&d] { return !d.prnSpl->Items().empty(); });
    int headers = 0;
    // Size 14 is the size of an entry's header, so the count tells how many entries were laid out.
    for (const TPrintItem& item : d.prnSpl->Items()) headers += item.Size == 14 ? 1 : 0;
    EXPECT_EQ(headers, 1);
    d.ModalResult = mrOk;
  });
  dialog.Execute(source.Records[0]);
}

TEST_F(PrintDialogTest, APrinterChosenInTheSetUpLaysThePagesOutAgain) {
  // The same A4 paper at twice the resolution: 1654 pixels over 210 mm are about 7.9 per
  // millimetre, which PixelsPerMM tells as 8.
  printer_.SetupMetrics = {{1654, 2339, 210, 297, 200, 200}};
  TVD source;
  AddBroadcasts(source, 40, true);
  TfrmPrint dialog(Services());
  WhileShown<TfrmPrint>([](TfrmPrint& d) {
    // Forces the first layout, so that the page count is that of the old printer.
    d.prnSpl->PageImage();
    const int pages = d.prnSpl->PageCount();
    d.btnPrinterSetup->click();
    d.prnSpl->PageImage();
    EXPECT_EQ(d.labDPI->text().toStdString(), "200 x 200 dpi");
    EXPECT_EQ(d.prnSpl->PixelsPerMM(), 8);
    // Texts and paper grow by the same factor, so the pages break as before.
    EXPECT_EQ(d.prnSpl->PageCount(), pages);
    d.ModalResult = mrOk;
  });
  dialog.Execute(&source);
}

TEST_F(PrintDialogTest, WithoutAPrinterTheDialogSaysSo) {
  // Set before the dialog opens, so that its first layout already finds no printer.
  printer_.Mode = TRecordingPrinter::TMode::NoPrinter;
  TVD source;
  AddBroadcasts(source, 3, true);
  TfrmPrint dialog(Services());
  WhileShown<TfrmPrint>([this](TfrmPrint& d) {
    d.prnSpl->PageImage();
    EXPECT_EQ(d.labStatus->text().toStdString(), language_.GetText(114680000));
    d.btnPrint->click();
    d.ModalResult = mrOk;
  });
  dialog.Execute(&source);
  // The click on print must not have started a document.
  EXPECT_TRUE(printer_.Documents.empty());
}

}  // namespace
}  // namespace qv
