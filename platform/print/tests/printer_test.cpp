#include <filesystem>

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
  process.waitForFinished(20000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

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
  const TPrinterMetrics metrics = *printer.Metrics();
  EXPECT_EQ(metrics, (TPrinterMetrics{2479, 3508, 210, 297, 300, 300}));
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

  ASSERT_TRUE(printer.BeginDoc());
  ASSERT_TRUE(printer.EndDoc());
  EXPECT_NE(printer.LastFile(), first);
  EXPECT_TRUE(std::filesystem::exists(first));
}

TEST(PdfPrinterTest, EndWithoutBeginFails) {
  TPdfPrinter printer;
  EXPECT_FALSE(printer.EndDoc());
}

TEST(RecordingPrinterTest, ModesAndRefusedCopies) {
  TRecordingPrinter printer;
  printer.Mode = TRecordingPrinter::TMode::MetricsFail;
  EXPECT_FALSE(printer.Metrics());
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
