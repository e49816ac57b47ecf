// The DaViDeo recorder's information window, as the recorder opens it.
#include "recording/davideo/frm_recorder_gdata.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QtTest/QTest>

#include "foundation/support/tests/shipped_language.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/testing/modal_stand_in.h"
#include "platform/gui/testing/user_input.h"
#include "recording/davideo/tests/gdata_world.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/window/window_services.h"

namespace qv::test {
namespace {

// Runs a real recorder against the scripted server of TGDataWorld and reads the window's controls
// directly. The constructor supplies what the window needs before it can open: the application,
// the shipped language for its captions and a server with a known version and information text.
// Initialize is left to each test, so that a test can script a failure first.
class GDataInformationWindow : public ::testing::Test {
protected:
  GDataInformationWindow() {
    TestApplication();
    EXPECT_TRUE(ActivateShippedLanguage(language));
    WindowServices().Language = &language;
    world.Prepare(*recorder);
    world.StartServer();
    TBStr info("DaViDeo TV/Video Server 2.1 Professional");
    // The recorder splits this number into its four bytes, 2, 1, 3 and 5, which the first test
    // expects in labID.
    world.control->SetVersion(0x02010305, info.Get());
  }
  ~GDataInformationWindow() override {
    // The recorder goes first, because its destructor closes the shared window and disconnects
    // while the language and the server are still there. The services are then cleared, as they
    // point at the language member.
    recorder.reset();
    WindowServices() = {};
  }

  // Writes the logo into the world's folder. Only the test that expects a picture calls it, so
  // elsewhere the folder has none from here.
  void SaveLogo() const {
    QImage logo(160, 60, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setBrush(QColor(30, 90, 200));
    painter.drawRect(4, 8, 44, 44);
    painter.setPen(Qt::white);
    painter.drawText(56, 36, "DaViDeo");
    painter.end();
    logo.save(QString::fromStdString(world.folder.Path() + "/Logo.png"));
  }

  TLanguage language;
  TGDataWorld world;
  std::unique_ptr<TRecorderGData> recorder = std::make_unique<TRecorderGData>();
};

TEST_F(GDataInformationWindow, ShowsTheClientAndTheServerOnce) {
  SaveLogo();
  ASSERT_EQ(recorder->Initialize(), 0);
  ASSERT_EQ(recorder->ShowSetup(), 0);
  TfrmRecorderGData* window = TfrmRecorderGData::Shared();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle().toStdString(), "GData Setup");
  EXPECT_EQ(window->size(), QSize(TfrmRecorderGData::FormWidth, TfrmRecorderGData::FormHeight));
  EXPECT_EQ(window->Label2->text().toStdString(), "DaViDeo TV/Video");
  EXPECT_EQ(window->Label4->text().toStdString(), "Quorvane Interface");
  EXPECT_EQ(window->Button1->text().toStdString(), "&OK");
  EXPECT_EQ(window->labInt->text().toStdString(), "DaViDeo TV/Video");
  EXPECT_EQ(window->labProd->text().toStdString(), "DaViDeo TV/Video Server 2.1 Professional");
  // Client number 1 comes from the registration in Initialize, the rest from the version set in
  // the fixture.
  EXPECT_EQ(window->labID->text().toStdString(), "ID: 1  (2.1  3  build 5)");
  EXPECT_EQ(window->hhl->Caption(), recorder->VendorUrl);
  EXPECT_FALSE(window->Image1->pixmap().isNull());
  SaveSnapshot(RenderWidget(*window), "davideo_information");

  ASSERT_EQ(recorder->ShowSetup(), 0);
  // The second ShowSetup refills the open window instead of making another.
  EXPECT_EQ(TfrmRecorderGData::Shared(), window);

  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window, &escape);
  // Closing hides the window at once but defers its deletion, so the pointer can still be asked
  // here.
  EXPECT_FALSE(window->isVisible());
  // Closing frees the window, and the shared reference goes with it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TfrmRecorderGData::Shared(), nullptr);
}

// ShowSetup works after a failed Initialize: the client number and the version keep their initial
// zeros, and the information text is empty.
TEST_F(GDataInformationWindow, WithoutALogoOrServerAndFreedWithTheRecorder) {
  world.control->ScriptFailure(E_FAIL);
  EXPECT_EQ(recorder->Initialize(), 281005036);
  ASSERT_EQ(recorder->ShowSetup(), 0);
  TfrmRecorderGData* window = TfrmRecorderGData::Shared();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Image1->pixmap().isNull());
  EXPECT_EQ(window->labProd->text().toStdString(), "");
  EXPECT_EQ(window->labID->text().toStdString(), "ID: 0  (0.0  0  build 0)");
  SaveSnapshot(RenderWidget(*window), "davideo_information_no_server");
  // No event loop has to run before the check below, because the recorder's destructor deletes the
  // window directly.
  recorder.reset();
  EXPECT_EQ(TfrmRecorderGData::Shared(), nullptr);
}

// Opened from the recorder list, a modal dialog, the window belongs to the list, which waits
// for it; OK and Escape reach it, and each closes it back into the list.
TEST_F(GDataInformationWindow, OpenedFromAModalDialogItTakesInputAndClosesBackIntoIt) {
  ASSERT_EQ(recorder->Initialize(), 0);
  int opened = 0;
  TModalStandIn list([&] {
    ++opened;
    recorder->ShowSetup();
  });
  ASSERT_TRUE(list.Show());
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "OK");
    list.ClickOpen();
    TfrmRecorderGData* window = TfrmRecorderGData::Shared();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // A second click on the list while the window is open must not get through, so the count stays
    // at 1 in the first round and 2 in the second.
    list.ClickOpen();
    EXPECT_EQ(opened, byKey ? 2 : 1);
    if (byKey) {
      ASSERT_TRUE(UserKey(Qt::Key_Escape));
    } else {
      SystemClick(*window, window->Button1->geometry().center());
    }
    // Deletion follows only once events are processed, hence the wait. It asks Shared() because
    // the local pointer dangles as soon as the window is freed.
    EXPECT_TRUE(QTest::qWaitFor([] { return TfrmRecorderGData::Shared() == nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }));
  }
}

}  // namespace
}  // namespace qv::test
