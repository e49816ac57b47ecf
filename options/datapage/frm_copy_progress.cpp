/*
 * Runs CopyIntoFolder on a worker thread while a modal window shows how far it is. The worker
 * touches no widget: it leaves its progress in a structure behind a mutex, and a timer on the
 * window's thread carries it into the label and the bar. The other way goes one atomic flag, set
 * by the button or by closing the window and read by the worker after each file. Execute returns
 * only after the worker has been joined.
 */
#include "options/datapage/frm_copy_progress.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <QTimer>

#include "foundation/support/log.h"
#include "options/datapage/folder_copy.h"
#include "platform/core/diagnostics.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/dialog_parts.h"

namespace qv {
namespace {

constexpr std::int32_t TextCopying = 114630003;
constexpr std::int32_t TextCopyingInto = 114630005;

}  // namespace

TfrmCopyProgress::TfrmCopyProgress(QWidget* Parent) : TfrmStandardWin(Parent) {
  setObjectName("frmCopyProgress");
  SetTag(TextCopying);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  labCopy = NewDialogLabel(pnlWork, "labCopy", TextCopyingInto, {16, 12, WorkWidth - 32, 18});
  labFile = NewDialogLabel(pnlWork, "labFile", 0, {16, 34, WorkWidth - 32, 18});
  // A file name that looks like markup is shown as it is.
  labFile->setTextFormat(Qt::PlainText);
  barProgress = new QProgressBar(pnlWork);
  barProgress->setObjectName("barProgress");
  // The bar counts in thousandths, since byte counts can exceed the int it takes.
  barProgress->setRange(0, 1000);
  barProgress->setTextVisible(false);
  barProgress->setGeometry(16, 60, WorkWidth - 32, 18);
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {WorkWidth - 104, WorkHeight - 36, 88, 25});
  connect(btnCancel, &QAbstractButton::clicked, this, [this] {
    // Just a request: the worker sees it after the file it is on, and the window stays open until
    // then.
    cancelled_ = true;
    btnCancel->setEnabled(false);
  });
  // Comes last, because the skin and layout steps it leads to use the panel and the button made
  // above.
  FormCreate();
}

void TfrmCopyProgress::FormCreate() {
  TfrmStandardWin::FormCreate();
  AllowMaximize = false;
  AllowMinimize = false;
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
  CenterOnWorkArea();
}

void TfrmCopyProgress::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnCancel});
}

void TfrmCopyProgress::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmCopyProgress::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, TextCopying);
}

bool TfrmCopyProgress::Execute(const std::vector<std::string>& Sources, const std::string& Target) {
  // The worker and the timer hold these locals by reference, which works because Execute joins the
  // worker before they go away.
  std::atomic<bool> done = false;
  bool copied = false;
  // Guards shown alone. copied and error are written by the worker and read after the join, so
  // they need no lock.
  std::mutex lock;
  TCopyProgress shown;
  std::string error;
  std::thread worker;
  cancelled_ = false;
  // The copy starts once the window is up, so that a click that comes first is not lost.
  QTimer::singleShot(0, this, [&] {
    worker = std::thread([&] {
      copied = CopyIntoFolder(
          Sources, Target,
          [&](const TCopyProgress& progress) {
            const std::lock_guard guard(lock);
            shown = progress;
            return !cancelled_.load();
          },
          error);
      // Has to be the worker's last step, since it lets the window close and the result be read.
      done = true;
    });
  });
  QTimer poll;
  poll.setInterval(40);
  connect(&poll, &QTimer::timeout, this, [&] {
    {
      const std::lock_guard guard(lock);
      labFile->setText(QString::fromStdString(shown.CurrentFile));
      // 3 MB of 12 MB give 250. Multiplying first matters, as 3 / 12 in whole numbers is 0. The
      // test also covers the time before the first report, when the total is still 0.
      if (shown.BytesTotal > 0) barProgress->setValue(static_cast<int>(shown.BytesDone * 1000 / shown.BytesTotal));
    }
    if (done) ModalResult = mrOk;
  });
  poll.start();
  // Closing the window cancels the copy as its button does; the window stays until the copy stops.
  while (!done) {
    ShowModal();
    if (!done) {
      cancelled_ = true;
      // Clears the result of the close, so that the window can be shown again while the worker
      // finishes its file.
      ModalResult = mrNone;
    }
  }
  // Only the worker sets done, so it has certainly been started here and can be joined.
  worker.join();
  // A cancel leaves the error empty and is not logged.
  if (!error.empty()) WriteLog(LogError, "copy failed: " + error);
  return copied;
}

bool CopyWithProgress(const std::vector<std::string>& Sources, const std::string& Target, QWidget* Owner) {
  TfrmCopyProgress window(Owner);
  return window.Execute(Sources, Target);
}

}  // namespace qv
