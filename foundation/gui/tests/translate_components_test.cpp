/*
 * Writes two small language files into a temporary folder and checks what TranslateComponents
 * makes of a window with many kinds of components. The fixture sets the tags and hints but loads
 * no language, so a test picks one with Activate or goes without. Some components sit inside a
 * group box or a menu, so the pass has to descend to reach them.
 */
#include "foundation/gui/translate_components.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <fstream>

#include "platform/gui/gui_test_harness.h"
#include "platform/core/tests/temp_folder.h"

namespace qv {
namespace {

// A button of the program's own, as the controls derive them.
class TOwnButton : public QAbstractButton {
public:
  using QAbstractButton::QAbstractButton;

protected:
  // Qt leaves paintEvent pure virtual in QAbstractButton, so without a body here no object could
  // be made.
  void paintEvent(QPaintEvent*) override {}
};

// Hands back the same pointer with its type, so a widget is made, tagged and stored in one
// expression.
template <typename Widget>
Widget* Tagged(Widget* widget, int tag) {
  widget->setProperty(TagProperty, tag);
  return widget;
}

class TranslateComponentsTest : public ::testing::Test {
protected:
  TranslateComponentsTest() {
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before the scan below reads it.
    std::ofstream(folder_.Path() + "/deutsch.lng")
        << "[primaryid]=7\n1=Fenster\n2=&OK\n3=Hilfe zu {ProgramTitel}\n4=Name:\n5=Merken\n"
           "6=eins|zwei|drei\n7=Kopieren\n8=Datei\n";
    std::ofstream(folder_.Path() + "/english.lng") << "[primaryid]=9\n2=&OK\n3=Help\n";
    language_.LangFolder = folder_.Path();
    language_.ProductTitle = [] { return std::string("Quorvane"); };
    language_.ScanLanguageFiles();

    Tagged(&window_, 1);
    ok_ = Tagged(new QPushButton(QStringLiteral("ok"), &window_), 2);
    // The tool tip is itself a text number: this button takes its caption from text 2 and its hint
    // from text 3.
    ok_->setToolTip(QStringLiteral("3"));
    own_ = Tagged(new TOwnButton(&window_), 3);
    own_->setToolTip(QStringLiteral("2"));
    // Tagged like the push button, to show that a radio button keeps its caption all the same.
    radio_ = Tagged(new QRadioButton(QStringLiteral("radio"), &window_), 2);
    // With no tag and a hint that is no number, the caption must stay and the hint must be
    // cleared.
    tool_ = new QToolButton(&window_);
    tool_->setText(QStringLiteral("keep"));
    tool_->setToolTip(QStringLiteral("not a number"));
    auto* group = new QGroupBox(&window_);
    label_ = Tagged(new QLabel(group), 4);
    check_ = Tagged(new QCheckBox(group), 5);
    combo_ = Tagged(new QComboBox(group), 6);
    combo_->addItem(QStringLiteral("old"));
    untagged_ = new QLabel(QStringLiteral("untouched"), group);
    // Neither file has a text 99, so the label must show the number.
    missing_ = Tagged(new QLabel(group), 99);
    popup_ = new QMenu(&window_);
    copy_ = Tagged(popup_->addAction(QStringLiteral("copy")), 7);
    // An action owned elsewhere reaches the window only through its menu.
    foreign_ = Tagged(new QAction(QStringLiteral("file"), &owner_), 8);
    popup_->addAction(foreign_);
  }

  // The ids used here, 7 and 9, are the primaryid values of the two files.
  void Activate(std::uint16_t id) {
    language_.SelectedId = id;
    language_.ActivateLanguage();
  }

  QApplication& app_ = TestApplication();
  TempFolder folder_;
  TLanguage language_;
  // Members are destroyed in reverse order, so the window and its menu go before this owner of the
  // foreign action.
  QObject owner_;
  QWidget window_;
  QPushButton* ok_;
  QToolButton* tool_;
  TOwnButton* own_;
  QRadioButton* radio_;
  QLabel* label_;
  QCheckBox* check_;
  QComboBox* combo_;
  QLabel* untagged_;
  QLabel* missing_;
  QMenu* popup_;
  QAction* copy_;
  QAction* foreign_;
};

TEST_F(TranslateComponentsTest, SetsEachKindOfComponentByItsTag) {
  Activate(7);
  TranslateComponents(language_, &window_);
  EXPECT_EQ(window_.windowTitle(), "Fenster");
  EXPECT_EQ(ok_->text(), "&OK");
  // The placeholder in text 3 is filled with what ProductTitle returns.
  EXPECT_EQ(ok_->toolTip(), "Hilfe zu Quorvane");
  EXPECT_EQ(own_->text(), "Hilfe zu Quorvane");
  EXPECT_EQ(own_->toolTip(), "&OK");
  EXPECT_EQ(radio_->text(), "radio");
  EXPECT_EQ(tool_->text(), "keep");
  EXPECT_EQ(tool_->toolTip(), "");
  EXPECT_EQ(label_->text(), "Name:");
  EXPECT_EQ(check_->text(), "Merken");
  // The bars in text 6 separate the entries, and the three of them replace the item "old".
  ASSERT_EQ(combo_->count(), 3);
  EXPECT_EQ(combo_->itemText(2), "drei");
  EXPECT_EQ(untagged_->text(), "untouched");
  EXPECT_EQ(missing_->text(), "99");
  EXPECT_EQ(copy_->text(), "Kopieren");
  EXPECT_EQ(foreign_->text(), "Datei");
}

TEST_F(TranslateComponentsTest, HintsFollowALanguageChange) {
  Activate(7);
  TranslateComponents(language_, &window_);
  Activate(9);
  TranslateComponents(language_, &window_);
  // The first pass overwrote the tool tip "3" with German text, so this works only because the
  // number was kept in a property.
  EXPECT_EQ(ok_->toolTip(), "Help");
  EXPECT_EQ(window_.windowTitle(), "1");  // English has no text 1
}

TEST_F(TranslateComponentsTest, DoesNothingWithoutALanguage) {
  // The files are scanned but no language is active, so captions and numeric hints stay as they
  // were.
  TranslateComponents(language_, &window_);
  EXPECT_EQ(ok_->text(), "ok");
  EXPECT_EQ(ok_->toolTip(), "3");
  TranslateComponents(language_, nullptr);
}

}  // namespace
}  // namespace qv
