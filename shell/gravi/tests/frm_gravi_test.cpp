/*
 * Drives a real TfrmGravi window through its mouse handlers, buttons and tick method, then checks
 * its labels, the world it holds and the pixels it draws. The fixture gives each test a fresh
 * window and hands over the language through the global window services before the window is
 * built. A throw is played by calling the three mouse handlers in turn. The galaxy test calls the
 * tick by hand, so the simulation advances by a known number of steps and not by elapsed time.
 */
#include "shell/gravi/frm_gravi.h"

#include "foundation/support/tests/shipped_language.h"
#include "platform/gui/gui_test_harness.h"
#include "ui/window/window_services.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>

namespace qv {
namespace {

class GraviWindow : public testing::Test {
protected:
  void SetUp() override {
    TestApplication();
    // A fatal failure here makes gtest skip the test body but still run TearDown, where resetting
    // an empty window pointer does no harm.
    ASSERT_TRUE(ActivateShippedLanguage(language));
    // The services hold a bare pointer to the fixture's member, so it has to be cleared again
    // before the fixture is destroyed.
    WindowServices().Language = &language;
    window = std::make_unique<TfrmGravi>(nullptr);
    window->resize(900, 600);
    window->show();
    // The tests take their coordinates from the laid-out drawing area, so they must not begin
    // before the screen has a width.
    ProcessEventsUntil([&] { return window->Screen().Width() > 0; });
  }
  void TearDown() override {
    // The window goes first, while the language that the services point to is still in place.
    window.reset();
    WindowServices() = {};
  }
  // Positions are pixels of the drawing area. Equal points give a drag of zero length.
  void Throw(QPoint from, QPoint to) {
    window->ScrBoxMouseDown(Qt::LeftButton, from);
    window->ScrBoxMouseMove(to);
    window->ScrBoxMouseUp(to);
  }
  int LitPixels() const {
    const QImage& image = window->Screen().Image();
    int lit = 0;
    // The mask drops the alpha byte, so opaque black counts as dark; each comparison adds 0 or 1.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
    return lit;
  }
  TLanguage language;
  std::unique_ptr<TfrmGravi> window;
};

TEST_F(GraviWindow, ShowsTheTextsOfTheLanguage) {
  EXPECT_EQ(window->windowTitle(), "Vuvuzerer  -  Simulierte Gravitationen");
  EXPECT_EQ(window->labAnzPl->text(), "0 Objekte");
  EXPECT_EQ(window->btnDelAllMovable->text(), "Lö Bewegl");
  EXPECT_EQ(window->btnVectors->text(), "Vektoren zeigen");
  EXPECT_EQ(window->boxFixed2->text(), "Object fixieren (unbeweglich)");
  EXPECT_EQ(window->pages->tabText(1), "Systeme");
  EXPECT_EQ(window->grpPredif[gpSupernova]->text(), "Supernova");
  // Filling the border modes keeps the world's mode and shows it.
  ASSERT_EQ(window->boxFarMode->count(), 4);
  EXPECT_EQ(window->boxFarMode->currentText(), "Entfliehende Objekte löschen (empfohlen)");
  EXPECT_EQ(window->World.BorderMode, bmDeleteEscaped);
  // The enum value serves as the row number, so the entries of the box must stay in the order of
  // TBorderMode.
  window->boxFarMode->setCurrentIndex(bmBounce);
  EXPECT_EQ(window->World.BorderMode, bmBounce);
}

// Every border mode reads whole in the box, the longest one too.
TEST_F(GraviWindow, TheBorderModeBoxShowsEachModeWhole) {
  QComboBox& box = *window->boxFarMode;
  QStyleOptionComboBox option;
  option.initFrom(&box);
  // The edit field is the box without its frame and arrow, which is the width that the text really
  // has.
  const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
  for (int i = 0; i < box.count(); ++i)
    EXPECT_LE(box.fontMetrics().horizontalAdvance(box.itemText(i)), field.width()) << box.itemText(i).toStdString();
  // The box lies whole inside the window.
  EXPECT_LE(box.mapTo(window.get(), QPoint(box.width(), 0)).x(), window->width());
  SaveSnapshot(RenderWidget(*window), "gravi_border_mode");
}

TEST_F(GraviWindow, AGalaxyTurnsAndIsDrawn) {
  ASSERT_EQ(window->Screen().Width(), window->ScrBox->width());
  EXPECT_DOUBLE_EQ(window->World.WorldHeight(), WorldWidth * window->ScrBox->height() / window->ScrBox->width());
  window->pages->setCurrentIndex(1);
  window->grpPredif[gpGalaxy]->setChecked(true);
  window->boxFixed2->setChecked(true);
  const QPoint centre(window->ScrBox->width() / 2, window->ScrBox->height() / 2);
  // Press and release at one point give the system no speed of its own.
  Throw(centre, centre);
  // The throw uses the tick up: fixing applies to one throw.
  EXPECT_FALSE(window->boxFixed2->isChecked());
  EXPECT_FALSE(window->Timer.isActive());  // it was off when the drag began
  const std::size_t thrown = window->World.Bodies.size();
  EXPECT_EQ(thrown, 162u);
  for (int tick = 0; tick < 20; ++tick) window->TimerTimer();
  // Compared with the current number and not with thrown, because merged bodies would lower it.
  EXPECT_EQ(window->labAnzPl->text(), QString::number(window->World.Bodies.size()) + " Objekte");
  EXPECT_GT(LitPixels(), 50);
  // The fixed centre is drawn as a star where the drag began.
  EXPECT_NE(SamplePixel(window->Screen().Image(), centre.x(), centre.y()), clBlack);
  SaveSnapshot(RenderWidget(*window), "gravi_galaxy");

  // Trails: without the clearing the dust draws its path; the velocity lines show too.
  window->btnScreenRefresh->click();
  window->btnVectors->click();
  // The baseline is taken after both switches are set, so the increase comes from the twenty ticks
  // that follow.
  const int before = LitPixels();
  for (int tick = 0; tick < 20; ++tick) window->TimerTimer();
  EXPECT_GT(LitPixels(), before);
  SaveSnapshot(RenderWidget(*window), "gravi_trails");

  window->plDelAllStatic->click();
  EXPECT_EQ(std::count_if(window->World.Bodies.begin(), window->World.Bodies.end(),
                          [](const Tplanet& body) { return body.fixed != 0; }),
            0);
  window->btnScreenRefresh->click();  // with trails kept, a reset would leave them standing
  window->btnReset->click();
  EXPECT_TRUE(window->World.Bodies.empty());
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(GraviWindow, SingleBodyFollowsTheDragAndTheControls) {
  window->pages->setCurrentIndex(0);
  window->ediNewSize->setValue(500);
  EXPECT_EQ(window->trkNewsize->value(), 500);
  // The counterpart to the galaxy test: a timer that ran before the drag has to run after it.
  window->Timer.start();
  Throw({100, 100}, {140, 80});
  EXPECT_TRUE(window->Timer.isActive());  // restored after the drag
  ASSERT_EQ(window->World.Bodies.size(), 1u);
  const Tplanet& body = window->World.Bodies[0];
  // ToWorld only scales, without an offset, so it also converts the drag: (140 - 100, 80 - 100) =
  // (40, -20) pixels. The speed is a tenth of that in world units.
  const auto start = window->World.ToWorld(100, 100), drag = window->World.ToWorld(40, -20);
  EXPECT_DOUBLE_EQ(body.x, start.x);
  EXPECT_DOUBLE_EQ(body.vx, drag.x / 10);
  EXPECT_DOUBLE_EQ(body.vy, drag.y / 10);
  EXPECT_EQ(body.mass, 500);

  window->btnReverseGrav->click();
  EXPECT_EQ(window->World.G, -20);
  window->btnReverseGrav->click();
  EXPECT_EQ(window->World.G, 20);

  window->btnScreenRefresh->click();
  EXPECT_EQ(window->windowTitle(),
            "Vuvuzerer  -  Simulierte Gravitationen (Schneller Refresh mit rechter Maustaste)");
  window->btnScreenRefresh->click();
  EXPECT_EQ(window->windowTitle(), "Vuvuzerer  -  Simulierte Gravitationen");
}

TEST_F(GraviWindow, SizeBandShowsTheMassColours) {
  const QImage band = RenderWidget(*window->BoxSizeCol);
  ASSERT_GT(band.width(), 100);
  // Column x stands for the mass x / width * MaxNewSize; without the cast the integer division
  // would give 0 for each column. The expected colour and the sampled pixel both go through
  // TBitmap64's native form, so they are compared alike.
  const auto expected = [&](int x) {
    TBitmap64 probe(1, 15, 1);
    return probe.ColorToNative(MassColour(static_cast<double>(x) / band.width() * MaxNewSize));
  };
  for (const int x : {0, band.width() / 4, band.width() / 2, band.width() - 1}) {
    const QRgb pixel = band.pixel(x, band.height() / 2);
    EXPECT_EQ(TBitmap64::RGBToNative(qRed(pixel), qGreen(pixel), qBlue(pixel)), expected(x)) << x;
  }
}

}  // namespace
}  // namespace qv
