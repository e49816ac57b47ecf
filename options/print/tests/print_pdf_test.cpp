#include <filesystem>

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include "options/print/print_listing.h"
#include "options/print/printer_spooler.h"
#include "options/print/tests/demo_day.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/print/pdf_printer.h"
#include "platform/print/tests/pdf_sandbox.h"

namespace qv {
namespace {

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

  const QString pdf = QString::fromStdString(printer.LastFile());
  const QString stem = QString::fromStdString(temp.Path()) + "/page";
  QProcess toPng;
  toPng.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, stem});
  ASSERT_TRUE(toPng.waitForFinished(30000));
  QImage page(stem + ".png");
  ASSERT_FALSE(page.isNull());
  // A4 at 60 dpi.
  EXPECT_EQ(page.size(), QSize(496, 702));
  SaveSnapshot(page, "print_pdf_demo_day_page1");
  // White margins of 15 mm (35 pixels) round the text, and text inside them.
  auto darkIn = [&page](QRect area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
  };
  EXPECT_EQ(darkIn({0, 0, 496, 34}), 0);
  EXPECT_EQ(darkIn({0, 0, 34, 702}), 0);
  EXPECT_GT(darkIn({35, 35, 420, 600}), 500);
  // The maroon start times of the coloured print in the left column.
  int maroon = 0;
  for (int y = 60; y < 660; ++y)
    for (int x = 35; x < 70; ++x) {
      const QColor c = page.pixelColor(x, y);
      maroon += c.red() > 90 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
    }
  EXPECT_GT(maroon, 50);
}

}  // namespace
}  // namespace qv
