#include <gtest/gtest.h>

#include <set>

#include <QMouseEvent>
#include <QPainter>

#include "foundation/base/number_utils.h"
#include "options/print/printer_spooler.h"
#include "options/print/tests/user_drag.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/text_measure.h"
#include "platform/print/recording_printer.h"

namespace qv {
namespace {

class PrinterSpoolerTest : public ::testing::Test {
protected:
  PrinterSpoolerTest() {
    spooler.resize(320, 434);
    spooler.SetPageLift(4);
    spooler.OnRequestParse = [this] { ++parses; };
  }

  // Lays the control out as its first paint does.
  const QImage& FirstPaint() { return spooler.PageImage(); }

  void Drag(QPoint From, QPoint To) {
    spooler.MouseMove(From.x(), From.y());
    spooler.MouseDown(Qt::LeftButton, From.x(), From.y());
    spooler.MouseMove(To.x(), To.y());
    spooler.MouseUp(Qt::LeftButton, To.x(), To.y());
  }

  QApplication& application = TestApplication();
  TRecordingPrinter printer;
  TPrinterSpooler spooler{printer};
  int parses = 0;
};

TEST_F(PrinterSpoolerTest, EmptyControlPaintsAWhitePageWithItsShadow) {
  const QImage& page = FirstPaint();
  EXPECT_EQ(parses, 1);
  // A4 at 100 dpi in 430 pixels of height: 0.3678 preview pixels per printer pixel.
  ASSERT_EQ(page.size(), QSize(304, 429));
  EXPECT_EQ(page.pixelColor(302, 1).alpha(), 0);
  EXPECT_EQ(SamplePixel(page, 0, 0), clBlack);
  EXPECT_EQ(SamplePixel(page, 150, 200), clWhite);
  EXPECT_EQ(SamplePixel(page, 302, 427), TColor(0x666666));
  SaveSnapshot(page, "printer_spooler_empty");
}

TEST_F(PrinterSpoolerTest, CurrentPageIsClampedToThePages) {
  FirstPaint();
  spooler.NewPage();
  spooler.NewPage();
  ASSERT_EQ(spooler.PageCount(), 3);
  const struct { int asked, shown; } cases[] = {{0, 1}, {2, 2}, {7, 3}, {-4, 1}};
  for (const auto& c : cases) {
    spooler.SetCurrentPage(c.asked);
    EXPECT_EQ(spooler.CurrentPage(), c.shown) << c.asked;
  }
}

TEST_F(PrinterSpoolerTest, PressAndReleaseWithoutAMoveChangeNothing) {
  FirstPaint();
  const TRect before = spooler.PrintableArea();
  spooler.MouseMove(150, 200);
  spooler.MouseDown(Qt::LeftButton, 150, 200);
  spooler.MouseUp(Qt::LeftButton, 150, 200);
  EXPECT_EQ(spooler.PrintableArea(), before);
  EXPECT_EQ(parses, 1);
}

TEST_F(PrinterSpoolerTest, DraggedCornersStopTenPreviewPixelsShortOfTheOtherCorner) {
  // Each mode drags its corner far across the page; the dragged edge gives way at 10 pixels.
  struct Case {
    QPoint from, to;
    TPrinterSpooler::TDragMode mode;
  };
  const Case cases[] = {
      {{2, 2}, {400, 500}, TPrinterSpooler::dmTopLeft},
      {{295, 420}, {-50, -50}, TPrinterSpooler::dmBottomRight},
      {{295, 2}, {-50, 500}, TPrinterSpooler::dmTopRight},
      {{2, 420}, {400, -50}, TPrinterSpooler::dmBottomLeft},
  };
  for (const Case& c : cases) {
    TRecordingPrinter freshPrinter;
    TPrinterSpooler fresh(freshPrinter);
    fresh.resize(320, 434);
    fresh.SetPageLift(4);
    fresh.PageImage();
    fresh.MouseMove(c.from.x(), c.from.y());
    EXPECT_EQ(fresh.DragMode(), c.mode) << int(c.mode);
    fresh.MouseDown(Qt::LeftButton, c.from.x(), c.from.y());
    fresh.MouseMove(c.to.x(), c.to.y());
    fresh.MouseUp(Qt::LeftButton, c.to.x(), c.to.y());
    const double scale = 300.0 / 827;
    EXPECT_NEAR(fresh.PrintableWidth() * scale, 10, 1.5) << int(c.mode);
    EXPECT_NEAR(fresh.PrintableHeight() * scale, 10, 1.5) << int(c.mode);
  }
}

TEST_F(PrinterSpoolerTest, DraggedCornersKeepTheSmallestAreaTheOwnerNeeds) {
  // Each corner dragged across the page, by the mouse; a minimum larger than the page gives
  // way to the page's edges.
  const struct {
    QPoint from, to;
  } drags[] = {{{2, 2}, {400, 500}}, {{295, 420}, {-50, -50}}, {{295, 2}, {-50, 500}}, {{2, 420}, {400, -50}}};
  for (const QSize least : {QSize(300, 400), QSize(2000, 3000)}) {
    for (const auto& drag : drags) {
      TRecordingPrinter freshPrinter;
      TPrinterSpooler fresh(freshPrinter);
      fresh.resize(320, 434);
      fresh.SetPageLift(4);
      fresh.MinimumArea = [least] { return least; };
      fresh.PageImage();
      test::UserDrag(fresh, drag.from, drag.to);
      const TRect& area = fresh.PrintableArea();
      EXPECT_GE(fresh.PrintableWidth(), std::min(least.width(), 820)) << drag.from.x() << "," << drag.from.y();
      EXPECT_GE(fresh.PrintableHeight(), std::min(least.height(), 1160)) << drag.from.x() << "," << drag.from.y();
      EXPECT_GE(area.Left, 0);
      EXPECT_GE(area.Top, 0);
      EXPECT_LE(area.Right, 827);
      EXPECT_LE(area.Bottom, 1169);
    }
  }
}

TEST_F(PrinterSpoolerTest, AHeaderTallerThanThePageStartsOnePageAtATime) {
  printer.PageMetrics = {40, 20, 10, 5, 100, 100};
  spooler.AutoNewPage = true;
  spooler.OnNewPage = [this] {
    spooler.AddText("Kopf", 9, clBlack, 0);
    spooler.AdvanceY(100);
  };
  FirstPaint();
  spooler.AdvanceY(30);
  EXPECT_EQ(spooler.PageCount(), 2);
  EXPECT_EQ(spooler.Y(), 100);
  // The header left the cursor below the page: the next advance starts the next page.
  spooler.AdvanceY(1);
  EXPECT_EQ(spooler.PageCount(), 3);
}

TEST_F(PrinterSpoolerTest, MovingTheAreaKeepsItsSizeAndAsksNoNewLayout) {
  for (auto set : {&TPrinterSpooler::SetBorderLeft, &TPrinterSpooler::SetBorderTop, &TPrinterSpooler::SetBorderRight,
                   &TPrinterSpooler::SetBorderBottom}) {
    (spooler.*set)(20);
  }
  FirstPaint();
  const TRect before = spooler.PrintableArea();
  Drag({150, 200}, {100, 150});
  EXPECT_EQ(parses, 1);
  // Stopped at the page's top-left edge.
  EXPECT_EQ(spooler.PrintableArea().Left, 0);
  EXPECT_EQ(spooler.PrintableWidth(), before.Right - before.Left);
  EXPECT_EQ(spooler.PrintableHeight(), before.Bottom - before.Top);
}

TEST_F(PrinterSpoolerTest, ResizingTheAreaAsksANewLayoutAndTheBordersReportIt) {
  FirstPaint();
  Drag({2, 2}, {40, 60});
  EXPECT_EQ(parses, 2);
  EXPECT_FALSE(spooler.InParse());
  // 38 preview pixels at 0.3628 per printer pixel, 4 printer pixels per millimetre: 26 mm.
  EXPECT_EQ(spooler.BorderLeft(), 26);
  EXPECT_EQ(spooler.BorderTop(), 40);
  EXPECT_EQ(spooler.BorderRight(), 0);
  spooler.show();
  FirstPaint();
  spooler.MouseMove(150, 200);
  EXPECT_TRUE(spooler.GuidesShown());
  QImage picture = spooler.grab().toImage();
  SaveSnapshot(picture, "printer_spooler_dragged_margin");
}

TEST_F(PrinterSpoolerTest, MarginLabelsOfACornerStandApartAtZeroMargins) {
  spooler.show();
  FirstPaint();
  const QImage page = spooler.grab().toImage();
  spooler.MouseMove(150, 200);
  ASSERT_TRUE(spooler.GuidesShown());
  const QImage guides = spooler.grab().toImage();
  SaveSnapshot(guides, "printer_spooler_zero_margins");
  // Past the corner square, the top margin's label in the first rows and the left margin's
  // label below it: each band shows inverted text of its own.
  auto changedIn = [&](int Top, int Bottom, int Left, int Right) {
    int changed = 0;
    for (int y = Top; y < Bottom; ++y)
      for (int x = Left; x < Right; ++x) changed += page.pixel(x, y) != guides.pixel(x, y) ? 1 : 0;
    return changed;
  };
  const int height = 16;
  EXPECT_GT(changedIn(3, 2 + height, 16, 40), 10);
  EXPECT_GT(changedIn(6 + height, 4 + 2 * height, 16, 40), 10);
  // The page is 300 x 425 pixels: the bottom margin's label above its bottom edge, the right
  // margin's label above that one.
  EXPECT_GT(changedIn(423 - height, 423, 260, 290), 10);
  EXPECT_GT(changedIn(419 - 2 * height, 421 - height, 260, 290), 10);
}

// A margin label as the user reads it: bold Verdana in the label colour on black, which the
// preview inverts onto the page.
QImage LabelPicture(const std::string& Text) {
  TFont font{.Name = "Verdana", .Style = fsBold, .Color = 0x5782D1};
  font.SetSize(10);
  const TTextMeasure measure(font);
  QImage label(std::max(1, measure.Width(QString::fromStdString(Text))), std::max(1, measure.Height()),
               QImage::Format_RGB32);
  label.fill(Qt::black);
  QPainter painter(&label);
  PaintText(painter, 0, 0, font, Text);
  return label;
}

// Where the label shows whole and alone: the guides' picture differs from the page's there by
// exactly the label's pixels.
int PlacesShowing(const QImage& Page, const QImage& Guides, const QImage& Label) {
  auto differs = [&](int X, int Y) { return (Page.pixel(X, Y) ^ Guides.pixel(X, Y)) & 0xFFFFFF; };
  // A pixel of the text's ink first: most places fail there.
  QPoint ink;
  for (int y = 0; y < Label.height() && ink.isNull(); ++y)
    for (int x = 0; x < Label.width() && ink.isNull(); ++x)
      if (Label.pixel(x, y) & 0xFFFFFF) ink = {x, y};
  int places = 0;
  for (int top = 0; top + Label.height() <= Page.height(); ++top)
    for (int left = 0; left + Label.width() <= Page.width(); ++left) {
      if (differs(left + ink.x(), top + ink.y()) != (Label.pixel(ink) & 0xFFFFFF)) continue;
      bool same = true;
      for (int y = 0; y < Label.height() && same; ++y)
        for (int x = 0; x < Label.width() && same; ++x) same = differs(left + x, top + y) == (Label.pixel(x, y) & 0xFFFFFF);
      places += same ? 1 : 0;
    }
  return places;
}

// Every margin's label can be read, whatever the margins: none lies over another, over a corner
// square or off the page.
TEST_F(PrinterSpoolerTest, EveryMarginLabelShowsWholeAndAloneAtAnyMargins) {
  struct TMargins {
    int left, top, right, bottom;  // millimetres
  };
  for (const TMargins& m : {TMargins{0, 0, 0, 0}, TMargins{150, 0, 0, 0}, TMargins{0, 0, 0, 280},
                            TMargins{0, 270, 190, 0}, TMargins{90, 130, 90, 130}}) {
    SCOPED_TRACE(testing::Message() << m.left << " " << m.top << " " << m.right << " " << m.bottom);
    // Stored margins reach the area at the first layout.
    TPrinterSpooler preview{printer};
    preview.resize(spooler.size());
    preview.SetPageLift(spooler.PageLift());
    preview.SetBorderLeft(m.left);
    preview.SetBorderTop(m.top);
    preview.SetBorderRight(m.right);
    preview.SetBorderBottom(m.bottom);
    preview.show();
    preview.PageImage();
    const QImage page = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The mouse over the printable area shows the guides.
    const TRect& area = preview.PrintableArea();
    const double scale = double(preview.PreviewSize().width() - preview.PageLift()) / preview.PrinterWidth();
    const QPoint middle(static_cast<int>((area.Left + area.Right) / 2 * scale),
                        static_cast<int>((area.Top + area.Bottom) / 2 * scale));
    QMouseEvent move(QEvent::MouseMove, QPointF(middle), QPointF(preview.mapToGlobal(middle)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &move);
    ASSERT_TRUE(preview.GuidesShown());
    const QImage guides = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    SaveSnapshot(guides, "printer_spooler_margins_" + std::to_string(m.left) + "_" + std::to_string(m.top) + "_" +
                             std::to_string(m.right) + "_" + std::to_string(m.bottom));
    // The preview rounds a margin to its pixels: the label may read a millimetre or two off.
    std::set<std::string> texts;
    for (const int margin : {m.left, m.top, m.right, m.bottom})
      for (int mm = std::max(0, margin - 2); mm <= margin + 2; ++mm)
        texts.insert(QString::number(mm / 10.0, 'f', 1)
                         .replace('.', QString::fromStdString(UserNumberFormat().DecimalSeparator))
                         .toStdString() +
                     " cm");
    int shown = 0;
    for (const std::string& text : texts) shown += PlacesShowing(page, guides, LabelPicture(text));
    EXPECT_EQ(shown, 4);
  }
}

TEST_F(PrinterSpoolerTest, StoredBordersReachTheAreaWhenThePrinterChanges) {
  spooler.SetBorderLeft(10);
  spooler.SetBorderTop(20);
  FirstPaint();
  EXPECT_EQ(spooler.PrintableArea().Left, 40);
  EXPECT_EQ(spooler.PrintableArea().Top, 80);
  spooler.SetBorderLeft(30);
  spooler.Refresh();
  FirstPaint();
  EXPECT_EQ(spooler.BorderLeft(), 10);
  printer.PageMetrics = {1654, 2339, 210, 297, 200, 200};
  spooler.Refresh();
  FirstPaint();
  EXPECT_EQ(spooler.PrintableArea().Left, 8 * 30);
}

TEST_F(PrinterSpoolerTest, PrintsEveryPageAndAtLeastOneCopy) {
  FirstPaint();
  spooler.SetBorderLeft(5);
  spooler.AddText("eins", 9, clBlack, 0);
  spooler.NewPage();
  spooler.AddText("zwei", 14, clMaroon, fsBold);
  printer.RefusesCopies = true;
  ASSERT_TRUE(spooler.Print("Titel"));
  ASSERT_EQ(printer.Documents.size(), 1u);
  const TRecordingPrinter::TDocument& document = printer.Documents[0];
  EXPECT_EQ(document.Title, "Titel");
  ASSERT_EQ(document.Pages.size(), 2u);
  ASSERT_EQ(document.Pages[1].size(), 1u);
  EXPECT_EQ(document.Pages[1][0].Text, "zwei");
  EXPECT_EQ(document.Pages[1][0].Font.Size(), 14);
  EXPECT_EQ(document.Pages[1][0].Font.PixelsPerInch, 100);
}

TEST_F(PrinterSpoolerTest, WithoutAPrinterThePageStaysEmptyAndNothingPrints) {
  for (const auto mode : {TRecordingPrinter::TMode::NoPrinter, TRecordingPrinter::TMode::MetricsFail}) {
    TRecordingPrinter none;
    none.Mode = mode;
    TPrinterSpooler blind(none);
    int asked = 0;
    blind.OnRequestParse = [&asked] { ++asked; };
    blind.resize(200, 300);
    EXPECT_EQ(SamplePixel(blind.PageImage(), 100, 100), clNone);
    EXPECT_FALSE(blind.HasPrinter());
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(blind.Print("x"));
    EXPECT_TRUE(none.Documents.empty());
    EXPECT_EQ(blind.PixelsPerMM(), 1);
  }
}

}  // namespace
}  // namespace qv
