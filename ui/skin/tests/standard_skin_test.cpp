// The skin the build ships: it loads, names every piece a skinned window asks for, and draws a
// window frame.
#include <gtest/gtest.h>

#include <QWidget>

#include "foundation/graphics/gradient.h"
#include "platform/gui/gui_test_harness.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_frame.h"
#include "ui/skin/skin_new.h"

namespace qv {
namespace {

// Each test gets its own skin object with the shipped file selected but not yet read, so a test
// must call LoadSkin itself before it looks at entries or colours.
class StandardSkin : public ::testing::Test {
protected:
  // The application object comes first because Qt widgets cannot be made without one. The check is
  // an EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
  // constructor.
  StandardSkin() {
    TestApplication();
    EXPECT_TRUE(skin_.SelectSkinFile(QV_STANDARD_SKIN));
  }
  TSkinNew skin_;
};

TEST_F(StandardSkin, LoadsForAnyEditionAndVersionWithEveryPieceOfTheFrame) {
  // Header-only reading steps over the content record, so the name and preview are there while
  // LoadPending, set by the selection, stays true. The second load then brings in the entries.
  ASSERT_TRUE(skin_.LoadSkin(true));
  EXPECT_EQ(skin_.SkinName, "Standard");
  EXPECT_NE(skin_.Preview, nullptr);
  EXPECT_TRUE(skin_.LoadPending);
  ASSERT_TRUE(skin_.LoadSkin(false));
  EXPECT_TRUE(skin_.SupportsProgramVersion("4.21"));
  EXPECT_EQ(skin_.EditionId, 0);
  for (const char* name :
       {"FrameTop", "FrameTopLeft", "FrameCaption", "FrameCapRight", "FrameLeft", "FrameRight", "FrameBottom",
        "FrameBottomLeft", "FrameBottomRight", "FrameBottomRightSizable", "FrameCorner_0", "FrameCorner_5",
        "FrameBackground", "FrameBackgroundMainWin", "btnWinClose", "btnWinMinimize", "btnWinMaximize",
        "btnWinNormalize", "btnWinHelp", "btnWinSpezial", "btnDefaultStandard", "btnSimpleOnWin", "btnSwitch",
        "btnTab", "btnCheckStd", "btnFrameHover", "btnVertical", "btnMainBig", "btnMainStandard"}) {
    const TSkinObj* entry = skin_.FindSkinObj(name);
    // This one is fatal because the next line dereferences the entry.
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_NE(entry->Glyph, nullptr) << name;
  }
}

// A window of 420 x 240 put together from the skin's frame pieces, as a skinned window places
// them, with a title bar cut from the main window's background and shaded.
TEST_F(StandardSkin, DrawsAWindowFrame) {
  ASSERT_TRUE(skin_.LoadSkin(false));
  QWidget window;
  window.resize(420, 240);
  // Builds one frame piece as a child of the window, which deletes it. A w or h of 0 keeps the
  // size the piece took from its picture, so FrameTop gets a width of 323 and keeps its own
  // height. The callbacks reach skin_ through the fixture, which outlives the window.
  const auto piece = [&](const std::string& name, int x, int y, bool stretchX, bool stretchY, int w, int h) {
    auto* frame = new TSkinFrame(&window);
    frame->OnGetPicture = [&](std::unique_ptr<TExtPicture>& p, const std::string& n) { skin_.GetEntryPicture(p, n); };
    frame->OnTransform = [&](std::unique_ptr<TBitmap> b, const std::vector<std::string>& t, bool& nx, bool& ny) {
      return skin_.TransformPicture(std::move(b), t, nx, ny);
    };
    frame->SetImageName(name);
    // The automatic size must be taken before the resizes below, which override one side and read
    // the other back from the frame.
    frame->UpdateAutoSize();
    frame->SetStrechedX(stretchX);
    frame->SetStrechedY(stretchY);
    frame->move(x, y);
    if (w) frame->resize(w, frame->height());
    if (h) frame->resize(frame->width(), h);
    return frame;
  };
  auto* work = new TGradient(&window);
  // The work area is what the borders leave: 5 pixels at the left and right, 26 for the title bar
  // and 5 at the bottom, so it spans y 26 to 235.
  work->setGeometry(5, 26, 410, 209);
  work->SetHorizontal(false);
  skin_.SkinGradient(work);
  // The top bar fills the gap between the 24 pixels of the left corner and the 73 of the right
  // one, x 24 to 347.
  TSkinFrame* top = piece("FrameTop", 24, 0, true, false, 420 - 24 - 73, 0);
  top->SetTransforms({"brdTop(0,0,32000,26)"});
  piece("FrameTopLeft", 0, 0, false, false, 0, 0);
  piece("FrameCorner_3", 420 - 73, 0, false, false, 0, 0);
  piece("FrameLeft", 0, 26, false, true, 0, 209);
  piece("FrameRight", 415, 26, false, true, 0, 209);
  piece("FrameBottomLeft", 0, 235, false, false, 0, 0);
  piece("FrameBottom", 5, 235, true, false, 398, 0);
  piece("FrameBottomRightSizable", 408, 228, false, false, 0, 0);
  TSkinFrame* banner = piece("FrameBackgroundMainWin", 20, 50, true, false, 380, 60);
  banner->SetTransforms({"noStretchXifLargerBMP", "cutout(0,0,250,60)", "brdTop(0,0,250,60)", "brdTL(0,0,20,20)"});
  // Title buttons in their normal state: the first cell of each strip.
  int x = 420 - 73 + (73 - 3 * 19) / 2 + 1;
  // Three buttons at a pitch of 19 are centred in the 73-pixel corner: x starts at 347 + 8 + 1 =
  // 356 and goes on to 375 and 394, so the last one ends at 412.
  for (const char* button : {"btnWinHelp", "btnWinMinimize", "btnWinClose"}) {
    piece(button, x, 4, false, false, 18, 18)->SetTransforms({"cutout(0,0,18,18)"});
    x += 19;
  }
  const QImage image = RenderWidget(window);
  SaveSnapshot(image, "standard_skin_frame");
  EXPECT_EQ(top->height(), 26);
  EXPECT_TRUE(top->Streched());
  ASSERT_TRUE(banner->Loaded());
  EXPECT_EQ(banner->CachedBitmap()->Height(), 60) << "the cutout's height";
  EXPECT_NE(SamplePixel(image, 200, 5), clWhite) << "the stretched title bar";
  // The point lies below the banner, which ends at y 110, so the bare gradient shows. The range 26
  // to 235 is the work area's extent in window coordinates, matching the sampled y of 150.
  EXPECT_EQ(SamplePixel(image, 200, 150), GradientStepColor(skin_.ColGradientLight, skin_.ColGradientDark, 26, 235, 150))
      << "the work area's gradient";
}

TEST_F(StandardSkin, DressesButtons) {
  ASSERT_TRUE(skin_.LoadSkin(false));
  QWidget panel;
  panel.resize(260, 40);
  auto* work = new TGradient(&panel);
  work->setGeometry(0, 0, 260, 40);
  skin_.SkinGradient(work);
  auto* ok = new TSpeedButton97(&panel);
  ok->setGeometry(10, 8, 100, 23);
  ok->SetCaption("&OK");
  skin_.SkinButton(ok, "btnDefaultStandard");
  auto* close = new TSpeedButton97(&panel);
  close->move(230, 10);
  skin_.SkinButton(close, "btnWinClose");
  // The test gives this button a position but no size, so 18 x 18 has to come from the skin.
  EXPECT_EQ(close->size(), QSize(18, 18));
  EXPECT_EQ(close->NumGlyphs(), 5);
  ASSERT_NE(ok->ExtMemGlyph(), nullptr);
  EXPECT_TRUE(ok->StrechedGlyph());
  EXPECT_EQ(ok->Layout(), TExtendedButtonLayout::blGlyphBehind);
  EXPECT_EQ(ok->size(), QSize(100, 23)) << "a stretched face keeps the button's width";
  const QImage image = RenderWidget(panel);
  SaveSnapshot(image, "standard_skin_buttons");
  // Both points are in the same row: x 60 is inside the OK button, which spans 10 to 110, and x
  // 150 is in the bare stretch before the close button at 230.
  EXPECT_NE(SamplePixel(image, 60, 12), SamplePixel(image, 150, 12)) << "the face covers the gradient";
}

}  // namespace
}  // namespace qv
