/*
 * Tests the PDF printer through the files it writes, read back with the pdfinfo, pdftotext and
 * pdftoppm tools, and the recording printer through its modes. The PDF tests that finish a
 * document use a sandbox, so files land in a folder of the test and opening them is only recorded.
 */
#include <filesystem>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "platform/gui/gui_test_harness.h"
#include "platform/print/pdf_printer.h"
#include "platform/print/tests/pdf_sandbox.h"
#include "platform/print/recording_printer.h"

namespace qv {
namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Waits up to 20 seconds. A tool that cannot be started gives an empty text, so the caller's
  // expectations fail.
  process.waitForFinished(20000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The font takes the device's resolution, as TextOut expects: 9 points at 300 dpi are 37.5 pixels.
TFont PrinterFont(int points, int dpi) {
  TFont font{.Name = "Tahoma", .PixelsPerInch = dpi};
  font.SetSize(points);
  return font;
}

TEST(PdfPrinterTest, WritesEachDocumentToAFileOfItsOwnAndOpensIt) {
  TestApplication();
  test::TPdfSandbox sandbox;
  const TempFolder& temp = sandbox.temp;
  const TFakeShellOpen& shell = sandbox.shell;

  TPdfPrinter printer;
  // A4 less a quarter inch (75 pixels) at each side and half an inch (150) at top and bottom.
  const TPrinterMetrics metrics = *printer.Metrics();
  // Qt's A4 is 595 by 842 points, at 300 dpi 2479 by 3508 pixels; less 150 and 300 that leaves
  // 2329 by 3208. In millimetres, 210 - 12.7 and 297 - 25.4 round to 197 and 272.
  EXPECT_EQ(metrics, (TPrinterMetrics{2329, 3208, 197, 272, 300, 300}));
  printer.SetTitle("Quorvane Druck");
  ASSERT_TRUE(printer.BeginDoc());
  printer.TextOut(100, 100, PrinterFont(9, 300), "Erste Seite");
  printer.NewPage();
  printer.TextOut(100, 100, PrinterFont(14, 300), "Zweite Seite");
  ASSERT_TRUE(printer.EndDoc());
  const std::string first = printer.LastFile();
  ASSERT_EQ(shell.opened, std::vector<std::string>{first});
  EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(temp.Path()));

  const QString info = RunTool("pdfinfo", {QString::fromStdString(first)});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains("Quorvane Druck")) << info.toStdString();
  const QString text = RunTool("pdftotext", {QString::fromStdString(first), "-"});
  EXPECT_TRUE(text.contains("Erste Seite") && text.contains("Zweite Seite")) << text.toStdString();

  // The same printer must serve a second document, even one without text, and leave the first file
  // in place.
  ASSERT_TRUE(printer.BeginDoc());
  ASSERT_TRUE(printer.EndDoc());
  EXPECT_NE(printer.LastFile(), first);
  EXPECT_TRUE(std::filesystem::exists(first));
}

TEST(PdfPrinterTest, CopiesRepeatTheWholeDocument) {
  TestApplication();
  test::TPdfSandbox sandbox;
  TPdfPrinter printer;
  printer.SetCopies(2);
  ASSERT_TRUE(printer.BeginDoc());
  printer.TextOut(0, 0, PrinterFont(9, 300), "Seite eins");
  printer.NewPage();
  printer.TextOut(0, 0, PrinterFont(9, 300), "Seite zwei");
  ASSERT_TRUE(printer.EndDoc());
  const QString file = QString::fromStdString(printer.LastFile());
  const QString info = RunTool("pdfinfo", {file});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\n"))) << info.toStdString();
  // Collated: the pages in their order, then again.
  QString text = RunTool("pdftotext", {file, "-"});
  // The dot in the pattern below does not match a line break, so all white space becomes single
  // spaces first.
  text.replace(QRegularExpression("\\s+"), " ");
  EXPECT_TRUE(text.contains(QRegularExpression("Seite eins.*Seite zwei.*Seite eins.*Seite zwei"))) << text.toStdString();

  // The text's cell starts at the printable area's corner: white margins on the sheet.
  const QString stem = QString::fromStdString(sandbox.temp.Path()) + "/page";
  RunTool("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", file, stem});
  const QImage page(stem + ".png");
  // 595 by 842 points at 60 dpi are 495.8 by 701.7 pixels, rounded up by the tool.
  ASSERT_EQ(page.size(), QSize(496, 702));
  // Starting at the page size makes a page without dark pixels fail the upper limits below.
  int firstDarkX = page.width(), firstDarkY = page.height();
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 128) firstDarkX = std::min(firstDarkX, x), firstDarkY = std::min(firstDarkY, y);
  // A quarter inch is 15 pixels at 60 dpi, half an inch 30.
  EXPECT_GE(firstDarkX, 15);
  // The slack of 3 pixels across and 6 down leaves room for the gap between the cell's corner and
  // the first letter's ink.
  EXPECT_LE(firstDarkX, 18);
  EXPECT_GE(firstDarkY, 30);
  EXPECT_LE(firstDarkY, 36);
}

TEST(PdfPrinterTest, EndWithoutBeginFails) {
  TPdfPrinter printer;
  // No document was begun, so no file is made and the test needs no sandbox.
  EXPECT_FALSE(printer.EndDoc());
}

TEST(RecordingPrinterTest, ModesAndRefusedCopies) {
  TRecordingPrinter printer;
  printer.Mode = TRecordingPrinter::TMode::MetricsFail;
  EXPECT_FALSE(printer.Metrics());
  // Failing metrics do not stop a document; only NoPrinter does.
  EXPECT_TRUE(printer.BeginDoc());
  EXPECT_TRUE(printer.EndDoc());
  printer.Mode = TRecordingPrinter::TMode::NoPrinter;
  EXPECT_FALSE(printer.Metrics());
  EXPECT_FALSE(printer.BeginDoc());
  printer.RefusesCopies = true;
  printer.SetCopies(3);
  EXPECT_EQ(printer.Copies(), 0);
}

}  // namespace
}  // namespace qv
