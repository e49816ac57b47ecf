/*
 * Drives the recorder dialog through its own controls and checks what reaches the recorder, the
 * manager's task queue and the list of selectable recorders. Each test starts one or two
 * recorders, opens a view with a scripted answer in place of the question box, changes fields or
 * clicks buttons, and then looks at the outcome. Events are processed before a closed view or
 * queued work is checked. Questions asked on the way are collected, so a test can also prove that
 * none came up.
 */
#include "recording/recorderdialogs/frm_recorder_view.h"

#include <filesystem>

#include <QImage>

#include "platform/gui/virtual_key.h"
#include "recording/recorderdialogs/tests/recorder_dialog_fixture.h"
#include "ui/buttons/speed_button97.h"

namespace qv::test {
namespace {

class RecorderViewTest : public RecorderDialogTest {
protected:
  // The view of the recorder, its question answered with Answer (and counted).
  TfrmRecorderView& Open(TRecorder& Recorder, int Answer = TfrmRecorderView::DecisionDiscard) {
    TfrmRecorderView& view = ShowRecorderView(recorders, Recorder, nullptr);
    // The answer stands in for a modal box, which would block the test. Title and text are joined
    // by "|" so that one comparison covers both.
    view.Ask = [this, Answer](QWidget*, const std::string& Title, const std::string& Text) {
      questions.push_back(Title + "|" + Text);
      return Answer;
    };
    return view;
  }
  // Calls the key handler directly, so the test does not depend on keyboard focus. Events posted
  // by the handler are delivered before this returns.
  static void PressEscape(TfrmRecorderView& View) {
    int key = VK_ESCAPE;
    View.FormKeyDown(key, Qt::NoModifier);
    QCoreApplication::processEvents();
  }
  // A view left open still holds the Ask function, which points into this fixture. It is deleted
  // here while the questions member still exists.
  ~RecorderViewTest() override {
    if (TfrmRecorderView* view = OpenRecorderView()) delete view;
  }
  std::vector<std::string> questions;
};

// An answer of DecisionAsk leaves the view open: the edit of 7 stays in the field while the
// recorder keeps 5.
TEST_F(RecorderViewTest, EscapeAfterAChangeAsksAndCancelKeepsTheEdits) {
  TSetupRecorder& recorder = Running(100, "Festplatte");
  TfrmRecorderView& view = Open(recorder, TfrmRecorderView::DecisionAsk);
  view.spnRetries->setValue(7);
  PressEscape(view);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], language_.GetText(114220000) + "|" + language_.GetText(114010550));
  ASSERT_EQ(OpenRecorderView(), &view);
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(view.spnRetries->value(), 7);
  EXPECT_EQ(recorder.MaxRetriesOnError, 5);
}

TEST_F(RecorderViewTest, EscapeWithoutChangesDiscardsSilently) {
  TSetupRecorder& recorder = Running(100, "Festplatte");
  TfrmRecorderView& view = Open(recorder);
  PressEscape(view);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(OpenRecorderView(), nullptr);
  EXPECT_TRUE(QueuedKinds().empty());
}

// Each field has its own limits: a retry time of 2 is raised to 5 and 20000 retries are cut to
// 9999, but 20000 passes for the time after boot. The restart must be queued as switch off, then
// switch on.
TEST_F(RecorderViewTest, ApplyClampsTheValuesAndRestartsTheRecorder) {
  TSetupRecorder& recorder = Running(100, "Festplatte");
  Running(101, "Videorekorder");
  TfrmRecorderView& view = Open(recorder);
  view.spnTimeRetry->setValue(2);
  view.spnTimeRetrySys->setValue(20000);
  view.spnRetries->setValue(20000);
  view.btnSelectable->click();
  view.btnOK->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(recorder.TimeRetryOnError, 5);
  EXPECT_EQ(recorder.TimeRetryAfterBoot, 20000);
  EXPECT_EQ(recorder.MaxRetriesOnError, 9999);
  EXPECT_EQ(QueuedKinds(), (std::vector<std::int32_t>{tkSwitchOff, tkSwitchOn}));
  EXPECT_EQ(OpenRecorderView(), nullptr);
  EXPECT_FALSE(recorder.Selectable);
  // Counts entries by the recorder's address while holding the task lock, so a recorder entered
  // twice would give 2 and not pass for 1.
  const auto listed = [&] {
    TCriticalSectionGuard guard(recorders.TaskLock());
    const auto& selectable = recorders.SelectableRecorders();
    return std::count_if(selectable.begin(), selectable.end(), [&](const auto& each) { return each.second == &recorder; });
  };
  EXPECT_EQ(listed(), 0);
  // Made selectable again, it is listed once.
  Open(recorder).btnSelectable->click();
  OpenRecorderView()->btnOK->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(listed(), 1);
}

TEST_F(RecorderViewTest, ThePrimaryRecorderCannotSyncTheOthers) {
  TSetupRecorder& primary = Running(100, "Festplatte");
  TSetupRecorder& second = Running(101, "Videorekorder");
  EXPECT_FALSE(Open(primary).btnSyncOthers->isEnabled());
  EXPECT_TRUE(Open(second).btnSyncOthers->isEnabled());
}

// The unsaved value 9 is there on purpose: the view must go with its recorder even when it holds
// edits.
TEST_F(RecorderViewTest, ARemovedRecorderClosesItsView) {
  TSetupRecorder& recorder = Running(100, "Festplatte");
  Open(recorder).spnRetries->setValue(9);
  recorders.SwitchOffRecorder(100);
  QCoreApplication::processEvents();
  EXPECT_EQ(OpenRecorderView(), nullptr);
}

TEST_F(RecorderViewTest, AFolderWithOnlyAJpegLogoShowsIt) {
  TSetupRecorder& recorder = Running(100, "Festplatte");
  recorder.InterfaceFolder = folder.Path() + "/Interfaces/Festplatte";
  std::filesystem::create_directories(recorder.InterfaceFolder);
  // A new QImage has undefined pixels, hence the fill. The expected rectangle has the picture's
  // own 48 by 30 size, so the logo is shown unscaled.
  QImage logo(48, 30, QImage::Format_RGB32);
  logo.fill(Qt::darkCyan);
  ASSERT_TRUE(logo.save(QString::fromStdString(recorder.InterfaceFolder + "/Logo.jpeg"), "JPG"));
  TfrmRecorderView& view = Open(recorder);
  ASSERT_FALSE(view.imgLogo->pixmap().isNull());
  EXPECT_EQ(view.imgLogo->pixmap().width(), 48);
  EXPECT_EQ(view.imgLogo->geometry(), QRect(55, 25, 48, 30));
}

// Renders the three pages for viewing and compares nothing. The vendor address and the log line
// are set before opening so that the pages have something to show.
TEST_F(RecorderViewTest, ThePictures) {
  TSetupRecorder& recorder = Running(100, "Festplatte");
  recorder.VendorUrl = "https://www.example.org";
  recorder.AddLine(recorder.ErrorLog, "16.12.2026 10:00 Aufnahme übergeben", 0);
  TfrmRecorderView& view = Open(recorder);
  SaveSnapshot(RenderWidget(view), "recorder_view_settings");
  view.btnProperty->click();
  SaveSnapshot(RenderWidget(view), "recorder_view_properties");
  view.btnStatus->click();
  SaveSnapshot(RenderWidget(view), "recorder_view_status");
}

}  // namespace
}  // namespace qv::test
