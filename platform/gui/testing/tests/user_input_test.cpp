/*
 * Tests the input helpers against real Qt widgets: popup menus on a scroll area, menu entries,
 * typing, modal dialogs, blocked clicks and refused closes. Each test calls TestApplication before
 * it makes a widget and shows its window with ShowActive before sending input, since keys go to
 * whatever holds the focus. The menu tests share TMenuWindow, which counts requests and opens its
 * menu at the requested point.
 */
#include "platform/gui/testing/user_input.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QAbstractScrollArea>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/gui/gui_test_harness.h"

namespace qv {
namespace {

// A window with a scroll area whose menu is asked for on the widget given (the scroll area or
// its viewport), as a window of the program asks for its popup menu.
struct TMenuWindow {
  // Comes before area, whose initializer takes it as parent; area is therefore deleted with the
  // window.
  QWidget window;
  QAbstractScrollArea* area = new QAbstractScrollArea(&window);
  QMenu menu;
  int requests = 0;

  explicit TMenuWindow(bool onViewport) {
    window.resize(300, 200);
    area->setGeometry(10, 10, 200, 150);
    area->setFocusPolicy(Qt::StrongFocus);
    menu.addAction("&Öffnen\tCtrl+O");
    menu.addSeparator();
    menu.addAction("Schlie&ßen")->setEnabled(false);
    QWidget* owner = onViewport ? area->viewport() : static_cast<QWidget*>(area);
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    // pos is in viewport coordinates whichever widget is the owner, as the area receives its
    // viewport's context-menu events.
    QObject::connect(owner, &QWidget::customContextMenuRequested, owner, [this](QPoint pos) {
      ++requests;
      menu.popup(area->viewport()->mapToGlobal(pos));
    });
    EXPECT_TRUE(ShowActive(window));
    area->setFocus();
  }
  // A popup left open would take the keys of the next window, because the helpers prefer it to the
  // focused widget.
  ~TMenuWindow() { menu.close(); }
};

// The fault the helpers must show as the screen does: a scroll area takes its viewport's
// context-menu events, so a menu asked for on the viewport never opens, one on the area does.
TEST(UserInputTest, RightClickAndMenuKeyReachAScrollAreaAsOnScreen) {
  TestApplication();
  for (const bool onViewport : {true, false}) {
    SCOPED_TRACE(onViewport ? "viewport" : "scroll area");
    TMenuWindow window(onViewport);
    // (50, 50) lies inside the area, which spans 10 to 210 across and 10 to 160 down.
    UserRightClick(window.window, QPoint(50, 50));
    EXPECT_EQ(window.requests, onViewport ? 0 : 1);
    EXPECT_EQ(OpenPopupMenu(), onViewport ? nullptr : &window.menu);
    // Closed so that the menu key goes to the area again and not to the popup.
    window.menu.close();
    ASSERT_TRUE(UserMenuKey());
    // The count runs on from the right-click: 1 + 1.
    EXPECT_EQ(window.requests, onViewport ? 0 : 2);
    EXPECT_EQ(OpenPopupMenu(), onViewport ? nullptr : &window.menu);
  }
}

TEST(UserInputTest, MenuEntriesReadAsShownAndChooseClicksOne) {
  TestApplication();
  TMenuWindow window(false);
  UserRightClick(window.window, QPoint(50, 50));
  QMenu* menu = OpenPopupMenu();
  ASSERT_EQ(menu, &window.menu);
  // "&Öffnen\tCtrl+O" loses its mnemonic mark and everything from the tab on; the separator gives
  // no entry.
  EXPECT_EQ(MenuEntries(*menu), (std::vector<QString>{"Öffnen", "Schließen"}));
  EXPECT_FALSE(ChooseMenuEntry(*menu, "Schließen"));  // disabled
  bool chosen = false;
  QObject::connect(menu->actions().front(), &QAction::triggered, [&chosen] { chosen = true; });
  EXPECT_TRUE(ChooseMenuEntry(*menu, "Öffnen"));
  EXPECT_TRUE(chosen);
  EXPECT_EQ(OpenPopupMenu(), nullptr);

  // Choosing the entry closed the menu, so this key goes back to the focused area, while the
  // Escape below goes to the popup.
  ASSERT_TRUE(UserMenuKey());
  EXPECT_EQ(OpenPopupMenu(), &window.menu);
  ASSERT_TRUE(UserKey(Qt::Key_Escape));
  EXPECT_EQ(OpenPopupMenu(), nullptr);
}

TEST(UserInputTest, TypingAndModalCount) {
  TestApplication();
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* button = new QPushButton("Frage", &window);
  new QVBoxLayout(&window);
  window.layout()->addWidget(edit);
  window.layout()->addWidget(button);
  // exec keeps the click from returning until the dialog is closed, so the answer passed to
  // CountModalWindows has to reject it from within that nested loop.
  QObject::connect(button, &QPushButton::clicked, [&window] {
    QDialog question(&window);
    question.exec();
  });
  ASSERT_TRUE(ShowActive(window));
  edit->setFocus();
  ASSERT_TRUE(UserTypes("Kanal5"));
  EXPECT_EQ(edit->text(), "Kanal5");

  const int shown = CountModalWindows([&] { UserClick(window, button->geometry().center()); },
                                      [](QWidget& modal) { static_cast<QDialog&>(modal).reject(); });
  EXPECT_EQ(shown, 1);
}

// Each key goes where the focus is when it comes, umlauts included.
TEST(UserInputTest, TypingFollowsTheFocusAndTakesUmlauts) {
  TestApplication();
  QWidget window;
  auto* first = new QLineEdit(&window);
  auto* second = new QLineEdit(&window);
  second->move(0, 40);
  // The fourth letter moves the focus during typing, so "Köln" stays here and the fifth letter
  // already belongs to second.
  QObject::connect(first, &QLineEdit::textEdited, [second](const QString& text) {
    if (text.size() == 4) second->setFocus();
  });
  ASSERT_TRUE(ShowActive(window));
  first->setFocus();
  ASSERT_TRUE(UserTypes(QString::fromUtf8("KölnÜber")));
  EXPECT_EQ(first->text(), QString::fromUtf8("Köln"));
  EXPECT_EQ(second->text(), QString::fromUtf8("Über"));
}

// A window that a modal window blocks gets no click from the window system.
TEST(UserInputTest, ASystemClickDoesNotReachAWindowThatAModalWindowBlocks) {
  TestApplication();
  QWidget window;
  auto* button = new QPushButton("Los", &window);
  button->setGeometry(10, 10, 80, 25);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
  ASSERT_TRUE(ShowActive(window));
  {
    // The end of this scope destroys the modal window and lifts the block, so the second click
    // gets through.
    QWidget modal(nullptr, Qt::Dialog);
    modal.setWindowModality(Qt::ApplicationModal);
    ASSERT_TRUE(ShowActive(modal));
    SystemClick(window, button->geometry().center());
    EXPECT_EQ(clicks, 0);
  }
  SystemClick(window, button->geometry().center());
  EXPECT_EQ(clicks, 1);
}

TEST(UserInputTest, TheTitleBarsCloseButtonAsksTheWindowFirst) {
  TestApplication();
  struct TKeptWindow : QWidget {
    bool keep = true;
    int asked = 0;
    void closeEvent(QCloseEvent* event) override {
      ++asked;
      event->setAccepted(!keep);
    }
  } window;
  ASSERT_TRUE(ShowActive(window));
  UserCloseWindow(window);
  EXPECT_EQ(window.asked, 1);
  EXPECT_TRUE(window.isVisible()) << "a refused close keeps it";
  window.keep = false;
  UserCloseWindow(window);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qv
