// The video-recorder program recorder's setup window, as the recorder opens it.
#include "recording/irdeox/frm_irdeox_setup.h"

#include <QImage>
#include <QtTest/QTest>

#include "foundation/support/language.h"
#include "platform/core/program_messages.h"
#include "platform/gui/testing/modal_stand_in.h"
#include "recording/irdeox/recorder_irdeox.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/window/tests/window_test_support.h"

namespace qv {
namespace {

// Gives each test a recorder with its own interface folder and a notify window that keeps the
// recorder events posted to it. No IRdeoX runs beside these tests.
class IRdeoSetupWindow : public WindowTest {
protected:
  IRdeoSetupWindow() {
    EXPECT_TRUE(UseShippedLanguage(language_));
    recorder_ = std::make_unique<TRecorderIRdeoVCR>();
    recorder_->InterfaceFolder = folder_.Path();
    recorder_->NotifyWindow = notify_;
  }
  ~IRdeoSetupWindow() override {
    // The recorder goes first: its destructor closes the setup window, and NotifyWindow must still
    // exist while that happens.
    recorder_.reset();
    DeallocateHWnd(notify_);
  }

  TLanguage language_;
  std::vector<UINT> posted_;
  // Declared after posted_, which the window procedure writes to. Only WM_QV_RECORDEREVENT is
  // kept, by its WParam.
  HWND notify_ = AllocateHWnd([this](UINT Msg, WPARAM WParam, LPARAM) {
    if (Msg == WM_QV_RECORDEREVENT) posted_.push_back(static_cast<UINT>(WParam));
    return LRESULT{0};
  });
  std::unique_ptr<TRecorderIRdeoVCR> recorder_;
};

TEST_F(IRdeoSetupWindow, ShowsTheInterfaceAndLooksForTheProgramWhenClosed) {
  // A Logo.png in the interface folder becomes the picture in Image1. The next test saves none and
  // expects an empty pixmap.
  QImage logo(120, 60, QImage::Format_RGB32);
  logo.fill(Qt::yellow);
  ASSERT_TRUE(logo.save(QString::fromStdString(folder_.Path() + "/Logo.png")));
  EXPECT_EQ(recorder_->ShowSetup(), 0);
  TfrmIRdeoVCRsetup* window = TfrmIRdeoVCRsetup::Shared();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->size(), QSize(TfrmIRdeoVCRsetup::FormWidth, TfrmIRdeoVCRsetup::FormHeight));
  EXPECT_EQ(window->windowTitle().toStdString(), "IRdeoX Setup");
  EXPECT_EQ(window->Label2->text().toStdString(), "IRdeoX (IRdeoX)");
  EXPECT_EQ(window->Label4->text().toStdString(), "Quorvane Interface");
  EXPECT_EQ(window->Label3->text().toStdString(), "Designversion: 4.02");
  EXPECT_EQ(window->Label5->text().toStdString(), "Interface Pfad: " + folder_.Path());
  EXPECT_EQ(window->hhl->Target(), "http://www.irdeox.de");
  EXPECT_FALSE(window->Image1->pixmap().isNull());
  // Initialize was never called, so ClientFound is still false and the error label shows.
  EXPECT_TRUE(window->labError->isVisibleTo(window));
  EXPECT_EQ(window->labError->text().toStdString(),
            "IrdeoX Client nicht gefunden. Starten Sie das IRdeoX Programm neu.");
  SaveSnapshot(RenderWidget(*window), "irdeox_setup");

  // One window at most.
  EXPECT_EQ(recorder_->ShowSetup(), 0);
  // The second ShowSetup must reuse the open window, not replace it.
  EXPECT_EQ(TfrmIRdeoVCRsetup::Shared(), window);

  window->close();
  // The shared window is gone once the pending events have run; ProcessMessages then delivers what
  // closing it posted.
  QApplication::processEvents();
  EXPECT_EQ(TfrmIRdeoVCRsetup::Shared(), nullptr);
  ProcessMessages();
  EXPECT_EQ(posted_, std::vector<UINT>{reInitialisePass});
}

TEST_F(IRdeoSetupWindow, GoesWithItsRecorder) {
  // Set by hand in place of a running program, which hides the error label.
  recorder_->ClientFound = true;
  recorder_->ShowSetup();
  ASSERT_NE(TfrmIRdeoVCRsetup::Shared(), nullptr);
  EXPECT_FALSE(TfrmIRdeoVCRsetup::Shared()->labError->isVisibleTo(TfrmIRdeoVCRsetup::Shared()));
  EXPECT_TRUE(TfrmIRdeoVCRsetup::Shared()->Image1->pixmap().isNull());
  // Unlike a close by the user, the end of the recorder must not ask for a new initialisation, so
  // posted_ stays empty.
  recorder_.reset();
  EXPECT_EQ(TfrmIRdeoVCRsetup::Shared(), nullptr);
  ProcessMessages();
  EXPECT_TRUE(posted_.empty());
}

// Opened from the recorder list, a modal dialog, the window belongs to the list, which waits
// for it; closed, it looks for the program again and leaves the user in the list.
TEST_F(IRdeoSetupWindow, OpenedFromAModalDialogItBelongsToItAndClosesBackIntoIt) {
  int opened = 0;
  // Each click that reaches the list's button counts in opened and opens the setup from inside the
  // modal dialog.
  TModalStandIn list([&] {
    ++opened;
    recorder_->ShowSetup();
  });
  ASSERT_TRUE(list.Show());
  list.ClickOpen();
  TfrmIRdeoVCRsetup* window = TfrmIRdeoVCRsetup::Shared();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), &list);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // The list is blocked while its child is open: this click must not arrive, so opened stays 1.
  list.ClickOpen();
  EXPECT_EQ(opened, 1);

  // The title bar's close box.
  window->close();
  // Closing finishes in the event loop, so the test waits for the window to go and then for the
  // list to become active again.
  EXPECT_TRUE(QTest::qWaitFor([] { return TfrmIRdeoVCRsetup::Shared() == nullptr; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &list; }));
  ProcessMessages();
  EXPECT_EQ(posted_, std::vector<UINT>{reInitialisePass});
}

}  // namespace
}  // namespace qv
