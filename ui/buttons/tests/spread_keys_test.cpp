/*
 * Checks how the spreading functions put accelerator letters into button captions. The tests build
 * buttons on a window that is not shown, let a function rewrite the captions, then compare them
 * with the string of letters used, whose order shows the order of assignment. The expected texts
 * hold the rules: a letter already marked stays, the button with the fewest candidates chooses
 * next, and candidates are tried by character code.
 */
#include "ui/buttons/spread_keys.h"

#include "ui/buttons/speed_button97.h"
#include "ui/buttons/tests/button_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace qv {
namespace {

class SpreadKeysTest : public GuiTest {
protected:
  QAbstractButton* Button(const char* caption) {
    // The window owns the button, so no test deletes it.
    auto* button = new TSpeedButton97(&window_);
    button->setText(QString::fromUtf8(caption));
    return button;
  }
  static std::string Caption(const QAbstractButton* button) { return button->text().toStdString(); }

  QWidget window_;
};

TEST_F(SpreadKeysTest, FewestCandidatesChooseFirst) {
  QAbstractButton* ok = Button("&OK");
  QAbstractButton* help = Button("Hilfe");
  QAbstractButton* hint = Button("Hinweis");
  std::string used;
  SpreadKeys({hint, help, ok}, used);
  EXPECT_EQ(Caption(ok), "&OK");
  EXPECT_EQ(Caption(help), "&Hilfe");
  // "H" went to "Hilfe" with its five candidates; "e" has the lowest code left in "Hinweis".
  EXPECT_EQ(Caption(hint), "Hinw&eis");
  EXPECT_EQ(used, "OHe");
}

TEST_F(SpreadKeysTest, EdgeCases) {
  struct Case {
    const char* caption;
    const char* expected;
    const char* used;
  };
  const Case cases[] = {
      {"123 ?", "123 ?", ""},         // no letter: unchanged, nothing used
      {"Ende&", "&Ende", "E"},        // a trailing "&" marks nothing
      {"Übernehmen", "Ü&bernehmen", "b"},  // candidates by character code: umlauts come last
  };
  for (const Case& c : cases) {
    QAbstractButton* button = Button(c.caption);
    std::string used;
    SpreadKeys({button}, used);
    EXPECT_EQ(Caption(button), c.expected) << c.caption;
    EXPECT_EQ(used, c.used) << c.caption;
  }
}

TEST_F(SpreadKeysTest, SecondGroupAvoidsTheFirstAndOnlyButtonsTakePart) {
  auto* save = new QPushButton(QStringLiteral("Speichern"), &window_);
  auto* close = new QToolButton(&window_);
  close->setText(QString::fromUtf8("Schließen"));
  auto* label = new QLabel(QStringLiteral("Suchen"), &window_);
  std::string used;
  SpreadKeys2({save}, {close, label}, used);
  EXPECT_EQ(save->text(), "&Speichern");
  // "S" belongs to the first group, and "c" has the lowest code of the rest.
  EXPECT_EQ(close->text().toStdString(), "S&chließen");
  EXPECT_EQ(label->text(), "Suchen");
  EXPECT_EQ(used, "Sc");

  // A letter given to two buttons beforehand stays with both, even when reserved.
  QAbstractButton* a = Button("&Alt");
  QAbstractButton* b = Button("&Anders");
  SpreadKeysEx({a, b}, "a", used);
  EXPECT_EQ(Caption(a), "&Alt");
  EXPECT_EQ(Caption(b), "&Anders");
  // Starts anew with the reserved letters: the "Sc" of the call before is gone.
  EXPECT_EQ(used, "aAA");
}

}  // namespace
}  // namespace qv
