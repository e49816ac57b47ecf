#include "ui/window/frm_standard_win.h"

#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_frame.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

class StandardWin : public WindowTest {
protected:
  // A sizeable window with help, skinned and laid out as a descendant's FormCreate leaves it.
  void Create(TfrmStandardWin& win, int workWidth = 400, int workHeight = 200) {
    win.FormCreate();
    win.SetCaption("Fenster");
    win.SetSizeable(true);
    win.SetWorkSize(workWidth, workHeight);
    win.ApplySkin();
    win.LayoutWindow();
  }
};

TEST_F(StandardWin, DrawsItsSkinnedFrame) {
  TfrmStandardWin win;
  Create(win);
  EXPECT_GT(win.FrameWidth(), 0);
  EXPECT_GT(win.FrameHeight(), 0);
  EXPECT_EQ(win.Width(), 400 + win.FrameWidth());
  EXPECT_EQ(win.Height(), 200 + win.FrameHeight());
  const QImage image = RenderWidget(win);
  SaveSnapshot(image, "standard_win");
}

}  // namespace
}  // namespace qv
