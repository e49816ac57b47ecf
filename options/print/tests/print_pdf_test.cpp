#include <filesystem>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "options/print/print_listing.h"
#include "options/print/printer_spooler.h"
#include "options/print/tests/demo_day.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/print/pdf_printer.h"
#include "platform/print/tests/pdf_sandbox.h"

namespace qv {
namespace {

// The first page of a PDF at 60 dpi, as pdftoppm renders it into Folder.
QImage FirstPage(const std::string& Pdf, const std::string& Folder) {
  const QString stem = QString::fromStdString(Folder) + "/page";
  QProcess toPng;
  toPng.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(Pdf), stem});
  EXPECT_TRUE(toPng.waitForFinished(30000));
  return QImage(stem + ".png");
}

int DarkIn(const QImage& Page, QRect Area) {
  int dark = 0;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x) dark += qGray(Page.pixel(x, y)) < 128 ? 1 : 0;
  return dark;
}

TEST(PrintPdfTest, ADayOfDemoBroadcastsPrintsToAReadablePdf) {
  TestApplication();
  test::TDemoDay day(4);
  ASSERT_GT(day.list.GetCount(), 40);
  test::TPdfSandbox sandbox;
  const TempFolder& temp = sandbox.temp;
  const TFakeShellOpen& shell = sandbox.shell;

  TPdfPrinter printer;
  TPrinterSpooler spooler(printer);
  spooler.resize(400, 560);
  spooler.SetPageLift(4);
  for (auto set : {&TPrinterSpooler::SetBorderLeft, &TPrinterSpooler::SetBorderTop, &TPrinterSpooler::SetBorderRight,
                   &TPrinterSpooler::SetBorderBottom}) {
    (spooler.*set)(15);
  }
  spooler.AutoNewPage = true;
  const TPrintSources sources{&day.channels, nullptr, "Quorvane"};
  const TPrintOptions options{.EndTime = true, .Duration = true, .ShortDescription = true, .Colored = true};
  spooler.OnNewPage = [&] { PrintPageHeader(spooler, sources.ProductTitle); };
  spooler.OnRequestParse = [&] { BuildPages(spooler, day.list, options, sources, {}); };
  const QImage& preview = spooler.PageImage();
  ASSERT_GT(spooler.PageCount(), 1);
  SaveSnapshot(preview, "print_preview_demo_day");
  ASSERT_TRUE(spooler.Print("Quorvane Druck"));
  ASSERT_EQ(shell.opened.size(), 1u);

  const QImage page = FirstPage(printer.LastFile(), temp.Path());
  ASSERT_FALSE(page.isNull());
  // A4 at 60 dpi.
  EXPECT_EQ(page.size(), QSize(496, 702));
  SaveSnapshot(page, "print_pdf_demo_day_page1");
  // White margins of 15 mm (35 pixels) round the text, and text inside them.
  EXPECT_EQ(DarkIn(page, {0, 0, 496, 34}), 0);
  EXPECT_EQ(DarkIn(page, {0, 0, 34, 702}), 0);
  EXPECT_GT(DarkIn(page, {35, 35, 420, 600}), 500);
  // The maroon start times of the coloured print in the left column.
  int maroon = 0;
  for (int y = 60; y < 660; ++y)
    for (int x = 35; x < 70; ++x) {
      const QColor c = page.pixelColor(x, y);
      maroon += c.red() > 90 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
    }
  EXPECT_GT(maroon, 50);
}

// The first print of a week on a machine without a printer: the margins as the user has not
// touched them, two copies.
TEST(PrintPdfTest, AWeekPrintsInsideTheSheetsPrintableAreaInTwoCopies) {
  TestApplication();
  test::TDemoDay week(3, 7);
  test::TPdfSandbox sandbox;
  TPdfPrinter printer;
  TPrinterSpooler spooler(printer);
  spooler.resize(400, 560);
  spooler.SetPageLift(4);
  spooler.AutoNewPage = true;
  spooler.Copies = 2;
  const TPrintSources sources{&week.channels, nullptr, "Quorvane"};
  spooler.OnNewPage = [&] { PrintPageHeader(spooler, sources.ProductTitle); };
  spooler.OnRequestParse = [&] { BuildPages(spooler, week.list, {.EndTime = true, .Duration = true}, sources, {}); };
  spooler.PageImage();
  ASSERT_GT(spooler.PageCount(), 3);
  ASSERT_TRUE(spooler.Print("Quorvane Druck"));
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(printer.LastFile())});
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString pages = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(pages.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(2 * spooler.PageCount()))))
      << pages.toStdString();

  const QImage page = FirstPage(printer.LastFile(), sandbox.temp.Path());
  ASSERT_EQ(page.size(), QSize(496, 702));
  SaveSnapshot(page, "print_pdf_week_page1");
  // A quarter inch at the sides (15 pixels at 60 dpi) and half an inch at top and bottom (30)
  // stay white; the page header starts right inside them, the listing fills the page.
  EXPECT_EQ(DarkIn(page, {0, 0, 496, 30}), 0);
  EXPECT_EQ(DarkIn(page, {0, 672, 496, 30}), 0);
  EXPECT_EQ(DarkIn(page, {0, 0, 15, 702}), 0);
  EXPECT_EQ(DarkIn(page, {481, 0, 15, 702}), 0);
  EXPECT_GT(DarkIn(page, {15, 30, 60, 6}), 5);
  EXPECT_GT(DarkIn(page, {15, 600, 400, 70}), 200);
}

}  // namespace
}  // namespace qv
