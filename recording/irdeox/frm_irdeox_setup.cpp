/*
 * Builds the setup window once and refills it for each recorder it is shown for. ShowFor creates
 * the window when there is none, Fill copies the recorder's data into the labels and remembers the
 * recorder, and closeEvent reports back to it. The recorder is held by a plain pointer, so it has
 * to outlive the window or call CloseShared first.
 */
#include "recording/irdeox/frm_irdeox_setup.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "platform/gui/window_owner.h"
#include "recording/interfacehead/interface_head.h"
#include "recording/irdeox/recorder_irdeox.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/gradient.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int HeadHeight = 94;
constexpr std::int32_t TextCaption = 114710010, TextNotFound = 114710011, TextInterface = 114640002,
                       TextVersion = 114364207, TextFolder = 114364208;
// The head band's colours, as 0x00BBGGRR.
constexpr TColor DarkBlue = 0x00602010;
// Blue F0, green B0, red 60: the red byte is the lowest.
constexpr TColor LightBlue = 0x00F0B060;

// The QPointer turns null by itself when the window is deleted, also after a close by the user, so
// the next ShowFor makes a new one.
QPointer<TfrmIRdeoVCRsetup>& SharedWindow() {
  static QPointer<TfrmIRdeoVCRsetup> window;
  return window;
}

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

}  // namespace

TfrmIRdeoVCRsetup::TfrmIRdeoVCRsetup() : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmIRdeoVCRsetup");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Q(WindowText(TextCaption)));
  setFixedSize(FormWidth, FormHeight);

  const TInterfaceHead head =
      NewInterfaceHead(this, FormWidth, HeadHeight, DarkBlue, LightBlue, {FormWidth - 180, 10, 170, 74});
  Panel1 = head.Panel;
  Gradient1 = head.Gradient;
  Image1 = head.Image;
  Label2 = NewPlainLabel(Panel1, "Label2", {12, 14, 320, 30});
  QFont rounded(QStringLiteral("Arial Rounded MT Bold"));
  rounded.setPixelSize(19);
  Label2->setFont(rounded);
  Label2->setStyleSheet("color: #ffffff;");
  Label4 = NewPlainLabel(Panel1, "Label4", {12, 50, 320, 20});
  Label4->setText(Q(WindowText(TextInterface)));
  Label4->setStyleSheet("color: #ffffff;");

  hhl = new THyperlinkLabel(this);
  hhl->setObjectName("hhl");
  hhl->SetHyperlinkPrefix("http://");
  hhl->setGeometry(20, 106, 457, 20);
  Label3 = NewPlainLabel(this, "Label3", {20, 132, 457, 18});
  Label5 = NewPlainLabel(this, "Label5", {20, 156, 457, 36});
  Label5->setWordWrap(true);
  labError = NewPlainLabel(this, "labError", {20, 200, 457, 40});
  labError->setWordWrap(true);
  labError->setStyleSheet("color: #ff0000;");
  labError->setText(Q(WindowText(TextNotFound)));

  // Without a screen the window stays where the system puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(FormWidth / 2, FormHeight / 2));
}

TfrmIRdeoVCRsetup* TfrmIRdeoVCRsetup::ShowFor(TRecorderIRdeoVCR& Recorder) {
  if (!SharedWindow()) SharedWindow() = new TfrmIRdeoVCRsetup;
  TfrmIRdeoVCRsetup* window = SharedWindow();
  window->Fill(Recorder);
  ShowWithoutWaiting(*window);
  return window;
}

TfrmIRdeoVCRsetup* TfrmIRdeoVCRsetup::Shared() { return SharedWindow(); }

void TfrmIRdeoVCRsetup::CloseShared() {
  if (TfrmIRdeoVCRsetup* window = SharedWindow()) {
    // Forgotten before the delete, so nothing on the way down can call the recorder.
    window->recorder_ = nullptr;
    delete window;
  }
}

void TfrmIRdeoVCRsetup::Fill(TRecorderIRdeoVCR& Recorder) {
  // Replaces the recorder of an earlier call; closing then reports to the latest one only.
  recorder_ = &Recorder;
  hhl->SetCaption(Recorder.VendorUrl);
  hhl->SetHyperlink(Recorder.VendorUrl);
  Label2->setText(Q(Recorder.Name + " (" + Recorder.FolderName + ")"));
  ShowInterfaceLogo(Image1, Recorder.InterfaceFolder);
  Label3->setText(Q(WindowText(TextVersion) + Recorder.Version));
  Label5->setText(Q(WindowText(TextFolder) + Recorder.InterfaceFolder));
  // Set on each fill, because the shared window may have shown the error for an earlier state.
  labError->setVisible(!Recorder.ClientFound);
}

void TfrmIRdeoVCRsetup::closeEvent(QCloseEvent* Event) {
  if (TRecorderIRdeoVCR* recorder = recorder_) {
    // Cleared before the calls, so a second close event does not report again. The search comes
    // first because the request builds on its result.
    recorder_ = nullptr;
    recorder->FindClientWindow();
    recorder->RequestApplyItems();
  }
  QWidget::closeEvent(Event);
}

}  // namespace qv
