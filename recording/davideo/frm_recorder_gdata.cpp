/*
 * Builds the window's controls once, in the constructor, and copies the recorder's current values
 * into them at each ShowFor. The single instance hangs on a QPointer, which turns null by itself
 * once the window is deleted, whether after closing or by CloseShared. No reference to the
 * recorder is kept, so later changes show only at the next ShowFor. As with all widgets, this has
 * to run on the GUI thread.
 */
#include "recording/davideo/frm_recorder_gdata.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

#include "platform/gui/window_owner.h"
#include "recording/davideo/recorder_gdata.h"
#include "recording/interfacehead/interface_head.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/gradient.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int HeadHeight = 94;
// The captions are looked up while the window is built, so an open window keeps them; only
// TextClientId is looked up again at each filling.
constexpr std::int32_t TextCaption = 114640000, TextProduct = 114640001, TextInterface = 114640002,
                       TextOK = 114640003, TextClientId = 114640004;
// The head band's colours, as 0x00BBGGRR.
constexpr TColor DarkRed = 0x00101880;
// The lowest byte is red, so this is red F0, green B0, blue 60.
constexpr TColor LightOrange = 0x0060B0F0;
constexpr TColor White = 0x00FFFFFF;

QPointer<TfrmRecorderGData>& SharedWindow() {
  static QPointer<TfrmRecorderGData> window;
  return window;
}

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

}  // namespace

TfrmRecorderGData::TfrmRecorderGData() : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmRecorderGData");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Q(WindowText(TextCaption)));
  setFixedSize(FormWidth, FormHeight);

  // The logo's box starts at 509 - 180 = 329 and is 170 wide, which leaves 10 pixels to the right
  // edge; its height of 74 leaves 10 above and below in the band of 94.
  const TInterfaceHead head =
      NewInterfaceHead(this, FormWidth, HeadHeight, DarkRed, LightOrange, {FormWidth - 180, 10, 170, 74});
  Panel1 = head.Panel;
  Gradient1 = head.Gradient;
  Image1 = head.Image;
  Label2 = NewPlainLabel(Panel1, "Label2", {12, 12, 320, 30});
  Label2->setText(Q(WindowText(TextProduct)));
  QFont big = Label2->font();
  big.setPointSize(16);
  big.setBold(true);
  Label2->setFont(big);
  Label2->setStyleSheet("color: #ffffff;");
  Label4 = NewPlainLabel(Panel1, "Label4", {12, 46, 320, 20});
  Label4->setText(Q(WindowText(TextInterface)));
  Label4->setStyleSheet("color: #ffffff;");
  hhl = new THyperlinkLabel(Panel1);
  hhl->setObjectName("hhl");
  hhl->SetHyperlinkPrefix("http://");
  hhl->setGeometry(12, 68, 320, 20);
  // Light on the dark end of the band.
  hhl->SetHyperlinkColor(White);
  hhl->SetHyperlinkClickedColor(White);

  labInt = NewPlainLabel(this, "labInt", {20, 104, 470, 18});
  labProd = NewPlainLabel(this, "labProd", {20, 126, 470, 18});
  labID = NewPlainLabel(this, "labID", {20, 148, 470, 18});
  Button1 = new QPushButton(Q(WindowText(TextOK)), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(FormWidth - 112, FormHeight - 40, 92, 28);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QWidget::close);

  // Without any screen primaryScreen is null and the window keeps its default place. Half the size
  // is taken in whole pixels, 254 and 110.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(FormWidth / 2, FormHeight / 2));
}

TfrmRecorderGData* TfrmRecorderGData::ShowFor(const TRecorderGData& Recorder) {
  if (!SharedWindow()) SharedWindow() = new TfrmRecorderGData;
  TfrmRecorderGData* window = SharedWindow();
  window->Fill(Recorder);
  ShowWithoutWaiting(*window);
  return window;
}

TfrmRecorderGData* TfrmRecorderGData::Shared() { return SharedWindow(); }

// This delete takes effect at once, unlike the deferred one after close, and does nothing when the
// pointer is null.
void TfrmRecorderGData::CloseShared() { delete SharedWindow().data(); }

void TfrmRecorderGData::Fill(const TRecorderGData& Recorder) {
  hhl->SetCaption(Recorder.VendorUrl);
  hhl->SetHyperlink(Recorder.VendorUrl);
  ShowInterfaceLogo(Image1, Recorder.InterfaceFolder);
  labInt->setText(Q(Recorder.Name));
  labProd->setText(Q(Recorder.ServerInfo()));
  labID->setText(Q(WindowText(TextClientId) + std::to_string(Recorder.ClientId()) + "  (" + Recorder.VersionText() +
                   ")"));
}

// A plain QWidget does not close on Escape as a QDialog does, so the key is handled here.
void TfrmRecorderGData::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(Event);
}

}  // namespace qv
