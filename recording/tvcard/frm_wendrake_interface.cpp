#include "recording/tvcard/frm_wendrake_interface.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <filesystem>

#include "platform/core/paths.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/gradient.h"

namespace qv {
namespace {

constexpr int HeadHeight = 80;
// The head band's colours, as 0x00BBGGRR.
constexpr TColor DarkBlue = 0x00602010;
constexpr TColor LightBlue = 0x00D0A060;

QLabel* NewLabel(QWidget* Parent, const char* Name, const char* Text, QRect Geometry) {
  auto* label = new QLabel(QString::fromUtf8(Text), Parent);
  label->setObjectName(Name);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(Geometry);
  return label;
}

QPushButton* NewButton(QWidget* Parent, const char* Name, const char* Text, QRect Geometry) {
  auto* button = new QPushButton(QString::fromUtf8(Text), Parent);
  button->setObjectName(Name);
  button->setGeometry(Geometry);
  return button;
}

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

}  // namespace

TfrmWendrakeInterface::TfrmWendrakeInterface(TRecorderWendrake& Recorder, QWidget* Parent)
    : QWidget(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), recorder_(Recorder) {
  setObjectName("frmWendrakeInterface");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Wendrake Interface");
  setFixedSize(FormWidth, FormHeight);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, FormWidth, HeadHeight);
  Gradient1 = new TGradient(Panel1);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, FormWidth, HeadHeight);
  Gradient1->SetColorBegin(DarkBlue);
  Gradient1->SetColorEnd(LightBlue);
  Image1 = new QLabel(Panel1);
  Image1->setObjectName("Image1");
  Image1->setGeometry(FormWidth - 180, 8, 170, 64);
  Image1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Label1 is the product line's shadow, Label2 the line itself above it.
  Label1 = NewLabel(Panel1, "Label1", "Wendrake VEXA Serie", {14, 10, 330, 28});
  Label2 = NewLabel(Panel1, "Label2", "Wendrake VEXA Serie", {12, 8, 330, 28});
  QFont big = Label2->font();
  big.setPointSize(16);
  big.setBold(true);
  Label1->setFont(big);
  Label2->setFont(big);
  Label1->setStyleSheet("color: #808080;");
  Label2->setStyleSheet("color: #ffffff;");
  Label4 = NewLabel(Panel1, "Label4", "Quorvane Interface", {12, 42, 330, 20});
  Label4->setStyleSheet("color: #ffffff;");

  hhl = new THyperlinkLabel(this);
  hhl->setObjectName("hhl");
  hhl->SetHyperlinkPrefix("http://");
  hhl->setGeometry(20, 92, 300, 20);
  Label3 = NewLabel(this, "Label3", "V.", {20, 116, 500, 18});
  Label5 = NewLabel(this, "Label5", "Pfad:", {20, 136, 500, 18});
  ediPathLabel = NewLabel(this, "ediPathLabel", "Tapewell Datei:", {20, 164, 500, 18});
  ediPath = new QLineEdit(this);
  ediPath->setObjectName("ediPath");
  ediPath->setGeometry(20, 184, 502, 22);
  ediPathLabel->setBuddy(ediPath);
  labError = NewLabel(this, "labError", "Fehler", {20, 212, 502, 54});
  labError->setWordWrap(true);
  labError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labError->setStyleSheet("color: #c00000;");

  Button2 = NewButton(this, "Button2", "&Grundeinstellung wiederherstellen", {20, 280, 220, 28});
  Button1 = NewButton(this, "Button1", "&VEXA Senderzuordnung", {250, 280, 170, 28});
  btnOK = NewButton(this, "btnOK", "&OK", {430, 280, 92, 28});
  btnOK->setDefault(true);

  connect(ediPath, &QLineEdit::textChanged, this, [this] { ediPathChange(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(FormWidth / 2, FormHeight / 2));
}

void TfrmWendrakeInterface::Fill() {
  Label3->setText(Q("Designversion: " + recorder_.Version));
  Label5->setText(Q("Interface Pfad: " + recorder_.InterfaceFolder));
  hhl->SetCaption(recorder_.VendorUrl);
  hhl->SetHyperlink(recorder_.VendorUrl);
  const QPixmap logo(Q(recorder_.InterfaceFolder + "/Logo.png"));
  Image1->setPixmap(logo.isNull() ? QPixmap() : logo.scaled(Image1->size(), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
  ediPath->setText(Q(recorder_.TapewellPath()));
  recorder_.FindTapewell();
  labError->setText(Q(recorder_.ErrorText()));
}

void TfrmWendrakeInterface::ediPathChange() {
  std::error_code error;
  const bool there = std::filesystem::is_regular_file(NativeFileName(ediPath->text().toStdString()), error);
  labError->setText(there ? QString() : QString::fromUtf8("Datei existiert im angegebenen Pfad nicht."));
}

void TfrmWendrakeInterface::Button1Click() {
  if (recorder_.StartChannelSetup() != 0) labError->setText(Q(recorder_.ErrorText()));
}

void TfrmWendrakeInterface::Button2Click() { ediPath->setText(Q(recorder_.DefaultTapewellPath())); }

void TfrmWendrakeInterface::btnOKClick() {
  recorder_.SetTapewellPath(ediPath->text().toStdString());
  recorder_.FindTapewell();
  close();
}

}  // namespace qv
