/*
 * Checks how a skinned push button chooses, stretches, animates and paints its pictures. The
 * fixture packs small bitmaps and a Skin.ini into an archive and loads it; a test then skins a
 * button, renders it and samples single pixels, whose colour tells which look was painted. The
 * clock reads a member that a test moves by hand, so a cross-fade can be stopped at an exact
 * moment. Two tests load the built skin instead, to see real pictures and to make sure that no
 * timer is left running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>

#include "foundation/graphics/color_math.h"
#include "platform/core/clock.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/user_input.h"
#include "tvcard/setup/skin/skin_button.h"
#include "tvcard/setup/skin/tests/skin_fixture.h"

namespace qv {
namespace {

// None of the test pictures uses this colour, so a pixel that has it shows the parent through the
// button.
constexpr TColor Parent = 0x336699;

class SkinButtonTest : public ::testing::Test {
protected:
  // ResizeButtons is false unless a test says otherwise, so the small pictures are stretched to
  // the button instead of shrinking it to their own size.
  void LoadSkin(CZipEntries entries, const std::string& dialogLines = "ResizeButtons=false\r\n") {
    entries.emplace_back("Skin.ini", "[Dialog]\r\n" + dialogLines);
    ASSERT_TRUE(skin_.LoadArchive(fixture_.Archive(entries)));
  }
  // A button of 40 x 20 skinned from the loaded skin.
  void Skin(CSkinButton& button) {
    // The size is set before skinning because the looks' pictures are made to fit the button's
    // size.
    button.resize(40, 20);
    SkinButton(button, skin_, false);
  }
  // Column 20 is the middle of the 40, but row 3 is near the top: it lies above the focus
  // rectangle, which by default begins 4 pixels in.
  TColor Centre(CSkinButton& button) { return SamplePixel(RenderControl(button, Parent), 20, 3); }

  // Widgets need a QApplication, so it is obtained before the other members are made.
  QApplication& app_ = TestApplication();
  std::int64_t now_ = 100000;
  // Both clock functions return now_, so animation time stands still until a test adds to it.
  ScopedClockOverride clock_{{[this] { return now_; }, [this] { return now_; }}};
  SkinFixture fixture_;
  CSkin skin_;
};

TEST_F(SkinButtonTest, TwoNormalFramesCrossFade) {
  LoadSkin({{"Button_Normal.bmp", SolidBmp(8, 8, clRed)}, {"Button_Normal1000.bmp", SolidBmp(8, 8, clBlue)}});
  CSkinButton button;
  Skin(button);
  // After t ms: the frame after t, with the frame before it blended over it by t's share.
  const struct {
    std::uint32_t t;
    int red, blue;
  } cases[] = {{0, 255, 0}, {500, 127, 128}, {999, 254, 1}, {1000, 255, 0}, {1500, 127, 128}};
  // Red is the earlier frame and its weight grows with t: at 999 it has 999/1000 of 255, cut to
  // 254, which leaves 1 for blue. 1000 and 1500 give the same as 0 and 500, since the cycle starts
  // again after 1000 ms, the number of the last frame.
  for (const auto& each : cases) {
    const std::unique_ptr<TBitmap> frame = button.ComposeFrame(CButtonLook::Normal, each.t);
    ASSERT_NE(frame, nullptr);
    const TRGB pixel = SplitRGB(SamplePixel(frame->Image(), 20, 10));
    // One step of tolerance covers the rounding, as half of 255 is no whole number. Green is in
    // neither frame and must stay exactly 0.
    EXPECT_NEAR(pixel.R, each.red, 1) << each.t;
    EXPECT_NEAR(pixel.B, each.blue, 1) << each.t;
    EXPECT_EQ(pixel.G, 0) << each.t;
  }

  // Painting starts the animation and shows its frame of the moment.
  EXPECT_EQ(Centre(button), clRed);
  EXPECT_TRUE(button.Animating());
  // The first painting above was moment 0, so this one must match the 500 ms case.
  now_ += 500;
  const TRGB half = SplitRGB(Centre(button));
  EXPECT_NEAR(half.R, 127, 1);
  EXPECT_NEAR(half.B, 128, 1);
  SaveSnapshot(RenderControl(button, Parent), "skin_button_half_faded");
  // hide() sends a hide event only to a widget that is shown, hence the show() before it.
  button.show();
  button.hide();
  EXPECT_FALSE(button.Animating());
}

TEST_F(SkinButtonTest, ASingleNumberedFrameIsAStillImage) {
  // The number would be a time in a cross-fade, but a lone frame has nothing to fade with: it is
  // shown from the start and no timer runs.
  LoadSkin({{"Button_Normal500.bmp", SolidBmp(8, 8, clLime)}});
  CSkinButton button;
  Skin(button);
  EXPECT_EQ(Centre(button), clLime);
  EXPECT_FALSE(button.Animating());
  EXPECT_EQ(button.ComposeFrame(CButtonLook::Normal, 0), nullptr);
}

TEST_F(SkinButtonTest, HoveringShowsTheOverLookAndStopsTheAnimation) {
  // Over has a single frame while Normal has two, so the change of look must also end the timer
  // that painting Normal had started.
  LoadSkin({{"Button_Normal.bmp", SolidBmp(8, 8, clRed)},
            {"Button_Normal1000.bmp", SolidBmp(8, 8, clBlue)},
            {"Button_Over.bmp", SolidBmp(8, 8, clYellow)}});
  CSkinButton button;
  Skin(button);
  EXPECT_EQ(Centre(button), clRed);
  ASSERT_TRUE(button.Animating());
  // The event is sent straight to the button, so the test does not depend on where the real mouse
  // pointer is.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(&button, &enter);
  EXPECT_EQ(button.ChooseLook(), CButtonLook::Over);
  EXPECT_EQ(Centre(button), clYellow);
  EXPECT_FALSE(button.Animating());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&button, &leave);
  EXPECT_EQ(button.ChooseLook(), CButtonLook::Normal);
}

TEST_F(SkinButtonTest, LooksFollowTheButtonsState) {
  LoadSkin({{"Button_Normal.bmp", SolidBmp(8, 8, clRed)},
            {"Button_Pushed.bmp", SolidBmp(8, 8, clNavy)},
            {"Button_Disabled.bmp", SolidBmp(8, 8, clGray)}});
  CSkinButton button;
  Skin(button);
  button.setDown(true);
  EXPECT_EQ(button.ChooseLook(), CButtonLook::Pushed);
  EXPECT_EQ(Centre(button), clNavy);
  // The pushed state is taken back first, so that being disabled alone decides the next look.
  button.setDown(false);
  button.setEnabled(false);
  EXPECT_EQ(button.ChooseLook(), CButtonLook::Disabled);
  EXPECT_EQ(Centre(button), clGray);
}

TEST_F(SkinButtonTest, StretchesByNineSlicesAndKeysMagenta) {
  // 8 x 8: a magenta corner top left, a blue one bottom right, a green centre.
  QImage source(8, 8, QImage::Format_RGB32);
  source.fill(Qt::white);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      // Both corners are 2 x 2 pixels, the size of a corner slice of this picture.
      source.setPixel(x, y, qRgb(255, 0, 255));
      source.setPixel(6 + x, 6 + y, qRgb(0, 0, 255));
    }
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) source.setPixel(x, y, qRgb(0, 255, 0));
  LoadSkin({{"Button_Normal.bmp", BmpBytes(source)}});
  CSkinButton button;
  Skin(button);
  EXPECT_EQ(button.size(), QSize(40, 20));  // ResizeButtons false: the dialog's size stays
  // Source columns 2 to 5 are spread over columns 2 to 37 of the 40, and source rows 2 to 5 over
  // rows 2 to 17 of the 20. The bottom right corner therefore begins at (38, 18), and the samples
  // lie on both sides of these borders.
  const QImage image = RenderControl(button, Parent);
  EXPECT_EQ(SamplePixel(image, 0, 0), Parent);  // magenta shows the parent
  EXPECT_EQ(SamplePixel(image, 1, 1), Parent);
  EXPECT_EQ(SamplePixel(image, 2, 0), clWhite);  // the corner is not stretched
  EXPECT_EQ(SamplePixel(image, 38, 18), clBlue);
  EXPECT_EQ(SamplePixel(image, 37, 18), clWhite);  // the bottom edge, stretched across
  EXPECT_EQ(SamplePixel(image, 2, 2), clLime);     // the centre, stretched both ways
  EXPECT_EQ(SamplePixel(image, 37, 17), clLime);
}

TEST_F(SkinButtonTest, ResizeButtonsTakesTheFirstNormalFramesSize) {
  // The frame numbered 100 decides the size, 30 x 12, and neither the 50 x 16 of frame 200 nor the
  // 40 x 20 given by Skin. The pushed picture is only 8 x 8, so it reaches the last pixel (29, 11)
  // by being stretched.
  LoadSkin({{"Button_Normal100.bmp", SolidBmp(30, 12, clRed)}, {"Button_Normal200.bmp", SolidBmp(50, 16, clBlue)},
            {"Button_Pushed.bmp", SolidBmp(8, 8, clNavy)}},
           "ResizeButtons=TRUE\r\n");
  CSkinButton button;
  Skin(button);
  EXPECT_EQ(button.size(), QSize(30, 12));
  button.setDown(true);
  const QImage image = RenderControl(button, Parent);
  EXPECT_EQ(image.size(), QSize(30, 12));
  EXPECT_EQ(SamplePixel(image, 29, 11), clNavy);  // the other looks fit the new size
}

TEST_F(SkinButtonTest, TheFocusedButtonBecomesTheDefaultAndShowsItsLook) {
  // Pure clFuchsia would be keyed out as transparent; 0x10 less in the red channel keeps the
  // picture visible.
  LoadSkin({{"Button_Normal.bmp", SolidBmp(8, 8, clRed)}, {"Button_Default.bmp", SolidBmp(8, 8, clFuchsia - 0x10)}});
  QDialog dialog;
  dialog.resize(120, 40);
  CSkinButton first(QStringLiteral("Eins"), &dialog), second(QStringLiteral("Zwei"), &dialog);
  first.setGeometry(10, 10, 40, 20);
  second.setGeometry(60, 10, 40, 20);
  SkinButton(first, skin_, false);
  SkinButton(second, skin_, false);
  first.setDefault(true);
  dialog.show();
  // hasFocus() is true only in the active window, so activation is awaited before the focus is
  // moved.
  ASSERT_TRUE(ProcessEventsUntil([&] { return dialog.isActiveWindow(); }));
  second.setFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return second.hasFocus(); }));
  EXPECT_TRUE(second.isDefault());
  EXPECT_FALSE(first.isDefault());
  EXPECT_EQ(second.ChooseLook(), CButtonLook::Default);
  EXPECT_EQ(first.ChooseLook(), CButtonLook::Normal);
  const QImage image = RenderWidget(dialog);
  SaveSnapshot(image, "skin_button_default_focused");
  // The second button stands at (60, 10) in the dialog. Row 2 of it lies above the focus
  // rectangle, and (4, 4) is that rectangle's first corner.
  EXPECT_EQ(SamplePixel(image, 60 + 20, 10 + 2), clFuchsia - 0x10);
  EXPECT_EQ(SamplePixel(image, 60 + 4, 10 + 4), clBlack);  // the focus rectangle's first dot
}

TEST_F(SkinButtonTest, ButtonsOfTheBuiltSkin) {
  ASSERT_TRUE(skin_.LoadArchive(QV_SETUP_SKIN_ZIP));
  QDialog dialog;
  dialog.resize(420, 70);
  const char* captions[] = {"Normal", "Aus", "Gedrückt", "Über", "Standard"};
  std::vector<std::unique_ptr<CSkinButton>> buttons;
  for (int i = 0; i < 5; ++i) {
    buttons.push_back(std::make_unique<CSkinButton>(QString::fromUtf8(captions[i]), &dialog));
    buttons.back()->setGeometry(8 + i * 80, 8, 74, 24);
    SkinButton(*buttons.back(), skin_, false);
  }
  auto large = std::make_unique<CSkinButton>(QStringLiteral("Automatisch Zuordnen"), &dialog);
  large->setGeometry(8, 40, 200, 24);
  SkinButton(*large, skin_, true);
  // One button for each look: 1 is disabled, 2 pushed, 3 hovered and 4 the default, while 0 is
  // left as it is.
  buttons[1]->setEnabled(false);
  buttons[2]->setDown(true);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(buttons[3].get(), &enter);
  buttons[4]->setDefault(true);
  const QImage image = RenderWidget(dialog);
  SaveSnapshot(image, "skin_buttons_built_skin");
  // (4, 4) is bare dialog and (8, 8) the first button's top left pixel, so equal colours mean that
  // its corner is transparent.
  EXPECT_EQ(SamplePixel(image, 8, 8), SamplePixel(image, 4, 4));  // the rounded corner shows the dialog
}

// The built skin's buttons repaint only when something changes: after whatever the user did
// with them, no button keeps a timer running.
TEST_F(SkinButtonTest, ButtonsOfTheBuiltSkinRestWithoutATimer) {
  ASSERT_TRUE(skin_.LoadArchive(QV_SETUP_SKIN_ZIP));
  QDialog dialog;
  dialog.resize(330, 40);
  CSkinButton ok(QStringLiteral("OK"), &dialog), cancel(QStringLiteral("Abbrechen"), &dialog);
  CSkinButton large(QStringLiteral("Automatisch Zuordnen"), &dialog);
  ok.setGeometry(8, 8, 74, 24);
  cancel.setGeometry(88, 8, 74, 24);
  large.setGeometry(168, 8, 150, 24);
  SkinButton(ok, skin_, false);
  SkinButton(cancel, skin_, false);
  SkinButton(large, skin_, true);
  ASSERT_TRUE(ShowActive(dialog));
  // Painting is what starts an animation, so the dialog is rendered and pending events are handled
  // before the timers are read. The captions are returned so that a failure names the button.
  const auto timers = [&] {
    RenderWidget(dialog);
    QCoreApplication::processEvents();
    std::vector<std::string> running;
    for (const CSkinButton* button : {&ok, &cancel, &large})
      if (button->Animating()) running.push_back(button->text().toStdString());
    return running;
  };
  EXPECT_THAT(timers(), ::testing::IsEmpty()) << "shown";
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(&cancel, &enter);
  EXPECT_THAT(timers(), ::testing::IsEmpty()) << "hovered";
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&cancel, &leave);
  EXPECT_THAT(timers(), ::testing::IsEmpty()) << "left";
  // A click and the Tab key can move the focus, and the default look with it, so the timers are
  // read again after each.
  UserClick(large, {20, 12});
  EXPECT_THAT(timers(), ::testing::IsEmpty()) << "clicked";
  ASSERT_TRUE(UserKey(Qt::Key_Tab));
  EXPECT_THAT(timers(), ::testing::IsEmpty()) << "focus moved on";
}

TEST_F(SkinButtonTest, WithoutImagesTheSystemDrawsTheButton) {
  CSkinButton button(QStringLiteral("Abbrechen"));
  // No archive has been loaded, so the skin has no frames to give.
  Skin(button);
  // The size may change after skinning here, because no picture was made for the old one.
  button.resize(80, 24);
  EXPECT_TRUE(button.Frames(CButtonLook::Normal).empty());
  const QImage image = RenderControl(button, Parent);
  SaveSnapshot(image, "skin_button_system");
  // System colours differ between styles, so the test asks only that something covers the parent.
  EXPECT_NE(SamplePixel(image, 40, 3), Parent);
}

}  // namespace
}  // namespace qv
