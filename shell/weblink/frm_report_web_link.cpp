/*
 * Builds the report dialog in code, runs it modally and queues the confirmed report in the user
 * settings. ReportWebLink creates the dialog and calls Execute, which shows the title, waits for
 * the result and appends the enciphered text of WebLinkReportText to the report address. Nothing
 * is sent or saved here. The OK button's enabled state, kept by UpdateOK, is the one rule that
 * both the mouse and the Enter key follow.
 */
#include "shell/weblink/frm_report_web_link.h"

#include <QLabel>
#include <QLineEdit>

#include "foundation/codecs/pc1.h"
#include "foundation/gui/translate_components.h"
#include "foundation/listings/kanum_text.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/settings/user.h"
#include "platform/core/text.h"
#include "platform/gui/font.h"
#include "platform/gui/virtual_key.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextCaption = 114280000;
constexpr std::int32_t TextExplanation = 114280010;
constexpr std::int32_t TextNote = 114280020;
constexpr std::int32_t TextAddress = 114010520;
constexpr std::int32_t TextOK = 114010500;
constexpr std::int32_t TextCancel = 114010501;
constexpr const char* ReportKey = "tzAW";
constexpr int WorkWidth = 420;
constexpr int WorkHeight = 196;

// The parent owns the label and deletes it. Tag is the number of the label's text; labCast gets 0
// because Execute fills it with the broadcast's title.
QLabel* NewLabel(QWidget* Parent, const char* Name, std::int32_t Tag, QRect Geometry) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setProperty(TagProperty, Tag);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(Geometry);
  return label;
}

}  // namespace

std::string WebLinkReportText(const TTVDat& Dat, const std::string& Address) {
  // The server reads the report in the stored code page.
  const std::string report = "UID=" + KanumText(Dat.Kanum) + ";name=" + Dat.Title + ";url=" + Address;
  // The conversion comes before the enciphering, since the cipher works on bytes: a sharp s goes
  // in as the single byte DF, not as two UTF-8 bytes.
  return PC1EncryptString(Utf8ToWin1252(report), TCodePageBytes::FromBytes(ReportKey));
}

TfrmReportWebLink::TfrmReportWebLink(TUser& Settings, std::string LinkReportAddress)
    : settings_(Settings), linkReportAddress_(std::move(LinkReportAddress)) {
  setObjectName("frmReportWebLink");
  SetTag(TextCaption);
  pnlWork = new QWidget(this);
  pnlWork->setObjectName("pnlWork");
  // FormCreate takes the window's work size from this panel, so it must be sized before that call.
  pnlWork->resize(WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  Gradient1->SetHorizontal(false);
  LabExpl = NewLabel(pnlWork, "LabExpl", TextExplanation, {12, 10, WorkWidth - 24, 44});
  labCast = NewLabel(pnlWork, "labCast", 0, {12, 58, WorkWidth - 24, 18});
  labCast->setFont(ToQFont(TFont{.Height = -13, .Style = fsBold}));
  laburl = NewLabel(pnlWork, "laburl", TextAddress, {12, 84, WorkWidth - 24, 16});
  ediURL = new QLineEdit(pnlWork);
  ediURL->setObjectName("ediURL");
  ediURL->setGeometry(12, 102, WorkWidth - 24, 22);
  Label1 = NewLabel(pnlWork, "Label1", TextNote, {12, 130, WorkWidth - 24, 30});
  // The buttons span 200 to 300 and 308 to 408 of the 420 pixels, which leaves 8 between them and
  // 12 at the right, the same margin as the fields have.
  btnOK = NewDialogButton(pnlWork, "btnOK", TextOK, {WorkWidth - 220, WorkHeight - 33, 100, 23});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", TextCancel, {WorkWidth - 112, WorkHeight - 33, 100, 23});
  connect(ediURL, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // Must stay last: it reads the panel's size, sets the state of btnOK and skins the buttons and
  // the gradient, so all of them have to exist.
  FormCreate();
}

void TfrmReportWebLink::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("Help_ReportLink.htm");
  SetWorkSize(pnlWork->width(), pnlWork->height());
  UpdateOK();
  ApplySkin();
}

void TfrmReportWebLink::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  labCap->setText(QString::fromStdString(Caption()));
  labCap->adjustSize();
  // Without a skin the buttons and the gradient keep the look they have.
  if (const TSkinNew* skin = WindowServices().Skin) {
    skin->SkinButton(btnOK, "btnDefaultStandard");
    skin->SkinButton(btnCancel, "btnDefaultStandard");
    skin->SkinGradient(Gradient1);
  }
}

void TfrmReportWebLink::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  // Starts empty on each language change, so letters taken by the previous language's captions do
  // not count.
  std::string used;
  SpreadKeys({btnOK, btnCancel}, used);
}

void TfrmReportWebLink::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  // A minimized window has no useful work area, so the panel keeps its last geometry.
  if (WindowState() == TWindowState::wsMinimized) return;
  const TWorkRect& work = WorkRect();
  pnlWork->setGeometry(work.Left, work.Top, work.Width, work.Height);
  Gradient1->setGeometry(0, 0, work.Width, work.Height);
}

void TfrmReportWebLink::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  // The base class sees the key first and may change it, as Key is passed by reference; the test
  // below works on what is left.
  TfrmStandardWin::FormKeyDown(Key, Shift);
  if (Key != VK_RETURN || !btnOK->isEnabled()) return;
  // Zero marks the key as used, so that Enter is not handled a second time.
  Key = 0;
  btnOK->click();
}

// Only emptiness counts; the form of the address is not checked, so a single letter enables OK.
void TfrmReportWebLink::UpdateOK() { btnOK->setEnabled(!ediURL->text().isEmpty()); }

bool TfrmReportWebLink::Execute(const TTVDat& Dat) {
  labCast->setText(QString::fromStdString(Dat.Title));
  // The text is tested again because this result decides what is stored, whatever way the dialog
  // was closed.
  if (ShowModal() != mrOk || ediURL->text().isEmpty()) return false;
  // Appended without looking for an equal entry, so repeated reports stay separate.
  settings_.ReportedWebLinks.push_back(linkReportAddress_ + WebLinkReportText(Dat, ediURL->text().toStdString()));
  return true;
}

bool ReportWebLink(const TTVDat& Dat, TUser& Settings, const std::string& LinkReportAddress) {
  TfrmReportWebLink dialog(Settings, LinkReportAddress);
  return dialog.Execute(Dat);
}

}  // namespace qv
