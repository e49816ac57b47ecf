/*
 * Lays out the setup window in code and links its controls to the recorder. The constructor only
 * builds and connects; Fill then brings in the recorder's version, folder, path and error, and can
 * be called again on an open window. Typing in the path field only checks whether that file
 * exists. The recorder takes the typed path when OK is pressed, so closing the window in another
 * way drops the edit.
 */
#include "recording/tvcard/frm_wendrake_interface.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <filesystem>

#include "platform/core/paths.h"
#include "recording/tvcard/recorder_wendrake.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/gradient.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int HeadHeight = 80;
constexpr std::int32_t TextCaption = 114364200, TextProductLine = 114364201, TextInterface = 114364202,
                       TextTapewellFile = 114364203, TextDefaultPath = 114364204, TextChannelSetup = 114364205,
                       TextOK = 114364206, TextVersion = 114364207, TextFolder = 114364208,
                       TextFileMissing = 114364209;
// The head band's colours, as 0x00BBGGRR.
constexpr TColor DarkBlue = 0x00602010;
// Read from the left after the zero byte: blue D0, green A0, red 60, thus 208, 160 and 96.
constexpr TColor LightBlue = 0x00D0A060;

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// Text 0: none, a caption filled later.
QLabel* NewLabel(QWidget* Parent, const char* Name, std::int32_t Text, QRect Geometry) {
  auto* label = new QLabel(Text ? Q(WindowText(Text)) : QString(), Parent);
  label->setObjectName(Name);
  // Paths and error texts go into these labels, so characters that look like markup must be shown
  // as they are.
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(Geometry);
  return label;
}

QPushButton* NewButton(QWidget* Parent, const char* Name, std::int32_t Text, QRect Geometry) {
  auto* button = new QPushButton(Q(WindowText(Text)), Parent);
  button->setObjectName(Name);
  button->setGeometry(Geometry);
  // Enter presses the focused button, as Space does.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

TfrmWendrakeInterface::TfrmWendrakeInterface(TRecorderWendrake& Recorder, QWidget* Parent)
    : QWidget(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), recorder_(Recorder) {
  setObjectName("frmWendrakeInterface");
  // close() thereby frees the window and its child controls. Whoever keeps a pointer to it needs
  // one that turns null by itself, as the recorder's QPointer does.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Q(WindowText(TextCaption)));
  setFixedSize(FormWidth, FormHeight);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, FormWidth, HeadHeight);
  // Created before the picture and the labels of the same panel, because later siblings are
  // stacked above earlier ones; made last, it would cover them.
  Gradient1 = new TGradient(Panel1);
  Gradient1->setObjectName("Gradient1");
  Gradient1->setGeometry(0, 0, FormWidth, HeadHeight);
  Gradient1->SetColorBegin(DarkBlue);
  Gradient1->SetColorEnd(LightBlue);
  Image1 = new QLabel(Panel1);
  Image1->setObjectName("Image1");
  // Runs from 362 to 532, which leaves 10 pixels to the right edge and 20 to the labels, which end
  // at 342.
  Image1->setGeometry(FormWidth - 180, 8, 170, 64);
  Image1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Label1 is the product line's shadow, Label2 the line itself above it.
  Label1 = NewLabel(Panel1, "Label1", TextProductLine, {14, 10, 330, 28});
  Label2 = NewLabel(Panel1, "Label2", TextProductLine, {12, 8, 330, 28});
  QFont big = Label2->font();
  big.setPointSize(16);
  big.setBold(true);
  Label1->setFont(big);
  Label2->setFont(big);
  Label1->setStyleSheet("color: #808080;");
  Label2->setStyleSheet("color: #ffffff;");
  Label4 = NewLabel(Panel1, "Label4", TextInterface, {12, 42, 330, 20});
  Label4->setStyleSheet("color: #ffffff;");

  hhl = new THyperlinkLabel(this);
  hhl->setObjectName("hhl");
  // The recorder's VendorUrl carries no scheme, so the label is given one here.
  hhl->SetHyperlinkPrefix("http://");
  hhl->setGeometry(20, 92, 300, 20);
  Label3 = NewLabel(this, "Label3", 0, {20, 116, 500, 18});
  Label5 = NewLabel(this, "Label5", 0, {20, 136, 500, 18});
  ediPathLabel = NewLabel(this, "ediPathLabel", TextTapewellFile, {20, 164, 500, 18});
  ediPath = new QLineEdit(this);
  ediPath->setObjectName("ediPath");
  ediPath->setGeometry(20, 184, 502, 22);
  ediPathLabel->setBuddy(ediPath);
  labError = NewLabel(this, "labError", 0, {20, 212, 502, 54});
  labError->setWordWrap(true);
  labError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labError->setStyleSheet("color: #c00000;");

  Button2 = NewButton(this, "Button2", TextDefaultPath, {20, 280, 220, 28});
  Button1 = NewButton(this, "Button1", TextChannelSetup, {250, 280, 170, 28});
  btnOK = NewButton(this, "btnOK", TextOK, {430, 280, 92, 28});
  // The window is a plain QWidget, which lacks a dialog's handling of Enter, so the default mark
  // alone does not bring Enter from the path field here; the returnPressed connection does.
  btnOK->setDefault(true);

  // textChanged also fires when code changes the text, so the path set by Fill or Button2Click is
  // checked just like a typed one.
  connect(ediPath, &QLineEdit::textChanged, this, [this] { ediPathChange(); });
  // Enter in the path takes it, as the default button does.
  connect(ediPath, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

  // Without a screen the pointer is null and the window keeps its default place.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(FormWidth / 2, FormHeight / 2));
}

void TfrmWendrakeInterface::Fill() {
  Label3->setText(Q(WindowText(TextVersion) + recorder_.Version));
  Label5->setText(Q(WindowText(TextFolder) + recorder_.InterfaceFolder));
  hhl->SetCaption(recorder_.VendorUrl);
  hhl->SetHyperlink(recorder_.VendorUrl);
  const QPixmap logo(Q(recorder_.InterfaceFolder + "/Logo.png"));
  // A missing or unreadable picture leaves the label empty. Otherwise it is fitted into 170 by 64
  // with its proportions kept: 340 by 64 becomes 170 by 32.
  Image1->setPixmap(logo.isNull() ? QPixmap() : logo.scaled(Image1->size(), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
  // Setting the path can run ediPathChange, which writes labError as well. The recorder's own
  // check therefore comes afterwards, and its text is the one that stays.
  ediPath->setText(Q(recorder_.TapewellPath()));
  recorder_.FindTapewell();
  labError->setText(Q(recorder_.ErrorText()));
}

// Looks at the field's text only and leaves the recorder alone. With the error_code overload a
// path that cannot be examined counts as missing instead of throwing.
void TfrmWendrakeInterface::ediPathChange() {
  std::error_code error;
  const bool there = std::filesystem::is_regular_file(NativeFileName(ediPath->text().toStdString()), error);
  labError->setText(there ? QString() : Q(WindowText(TextFileMissing)));
}

// The program is sought beside the path stored in the recorder, not beside the one typed in the
// field, so a new path counts here only after OK.
void TfrmWendrakeInterface::Button1Click() {
  if (recorder_.StartChannelSetup() != 0) labError->setText(Q(recorder_.ErrorText()));
}

void TfrmWendrakeInterface::Button2Click() { ediPath->setText(Q(recorder_.DefaultTapewellPath())); }

// The path is stored first because FindTapewell checks the stored one, and replaces it by the
// default path if it names no file. The window closes whatever the result.
void TfrmWendrakeInterface::btnOKClick() {
  recorder_.SetTapewellPath(ediPath->text().toStdString());
  recorder_.FindTapewell();
  close();
}

}  // namespace qv
