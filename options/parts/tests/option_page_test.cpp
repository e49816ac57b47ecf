/*
 * Checks the page frame through a small descendant with two captioned buttons: the letters the
 * dialog reserves must not be handed out again, and the gradient must take the page's size and the
 * skin's colour.
 */
#include <gtest/gtest.h>

#include "options/parts/option_page.h"
#include "options/parts/tests/option_page_fixture.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/gradient.h"
#include "ui/window/dialog_parts.h"

namespace qv {
namespace {

// The captions start with O and D, the letters the test reserves, so simply taking first letters
// would fail.
class TTwoButtonPage : public TOptionPage {
public:
  explicit TTwoButtonPage(QWidget* parent) : TOptionPage(parent, "fraTwo", QImage()) {
    first = NewDialogButton(this, "first", 0, {0, 0, 80, 20});
    first->SetCaption("Ordner");
    second = NewDialogButton(this, "second", 0, {0, 30, 80, 20});
    second->SetCaption("Daten");
  }
  std::vector<QWidget*> KeyButtons() const override { return {first, second}; }
  TSpeedButton97* first;
  TSpeedButton97* second;
};

using OptionPageFrameTest = OptionPageTest;

// The dialog's own letters stay its own; the ground follows the page's size and the skin.
TEST_F(OptionPageFrameTest, AvoidsTheDialogsLettersAndSkinsItsGround) {
  QWidget host;
  TTwoButtonPage page(&host);
  page.resize(300, 200);
  page.LanguageApplied("OD");
  for (TSpeedButton97* button : {page.first, page.second}) {
    const std::string caption = button->Caption();
    ASSERT_NE(caption.find('&'), std::string::npos) << caption;
    // Upper-cased, because the accelerator may be a small letter inside the word.
    const char key = static_cast<char>(std::toupper(caption[caption.find('&') + 1]));
    EXPECT_NE(key, 'O') << caption;
    EXPECT_NE(key, 'D') << caption;
  }
  page.ApplySkin();
  // A hidden widget gets its resize event when shown, and that event sizes the gradient.
  host.show();
  EXPECT_EQ(page.Gradient1->size(), QSize(300, 200));
  EXPECT_EQ(page.Gradient1->ColorBegin(), skin_.ColGradientLight);
}

}  // namespace
}  // namespace qv
