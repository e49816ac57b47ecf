/*
 * Lays out a page of fixed labels and links in the constructor and fills it later through
 * LoadAbout, which may be given no brand pack or no edition. The logo's place depends on the
 * page's width and on the picture's, so CenterLogo runs after each load and again on each resize.
 * Link colours come from the skin and are set apart from the texts, in ApplySkin.
 */
#include "options/about/fra_abou.h"

#include <algorithm>

#include <QPainter>

#include "download/editions/modifier.h"
#include "download/inventory/brandpack.h"
#include "foundation/support/sys_info.h"
#include "options/parts/link_target.h"
#include "options/parts/page_icon.h"
#include "platform/gui/bitmap.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int LogoTop = 14;
// The labels start at 20 and are LinkLeft - 24 = 126 wide, so they end at 146, four pixels before
// the links.
constexpr int LinkLeft = 150;

// An "i" in a blue disc.
QImage AboutIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(20, 50, 110), 1.5));
    Painter.setBrush(QColor(60, 120, 210));
    Painter.drawEllipse(QRectF(3, 3, 26, 26));
    // Without this the dot and the stem would get the disc's dark outline too.
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Qt::white);
    Painter.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
    Painter.drawRect(QRectF(14, 14, 4, 11));
  });
}

THyperlinkLabel* NewLink(QWidget* Parent, const char* Name, int Top) {
  auto* link = new THyperlinkLabel(Parent);
  link->setObjectName(Name);
  // The width is 441 - 150 = 291, which ends the links at 441, level with the version line (20 +
  // 421).
  link->setGeometry(LinkLeft, Top, 441 - LinkLeft, 18);
  return link;
}

void ShowAddress(THyperlinkLabel* Link, const std::string& Address) {
  Link->SetCaption(Address);
  Link->SetHyperlink(LinkTarget(Address));
}

}  // namespace

TfraAbou::TfraAbou(QWidget* Parent) : TOptionPage(Parent, "fraAbou", AboutIcon()) {
  // Has no size until LoadAbout fits it to the picture.
  imgLogo = NewDialogLabel(this, "imgLogo", 0, {20, LogoTop, 0, 0});
  labVersion = NewDialogLabel(this, "labVersion", 0, {20, 130, 421, 20});
  labInternet = NewDialogLabel(this, "labInternet", 114121600, {20, 166, LinkLeft - 24, 18});
  labFirmURL = NewLink(this, "labFirmURL", 166);
  labmail = NewDialogLabel(this, "labmail", 114121602, {20, 190, LinkLeft - 24, 18});
  labFirmServiceMail = NewLink(this, "labFirmServiceMail", 190);
  // Set once here, so LoadAbout needs to give this link only its caption.
  labFirmServiceMail->SetHyperlinkPrefix("mailto:");
  labForum = NewDialogLabel(this, "labForum", 114121603, {20, 214, LinkLeft - 24, 18});
  hhlForum = NewLink(this, "hhlForum", 214);
  labBy = NewDialogLabel(this, "labBy", 114121604, {20, 238, LinkLeft - 24, 18});
  hllBuy = NewLink(this, "hllBuy", 238);
  // On the line of the link beside it, which draws from its top.
  for (QLabel* label : {labInternet, labmail, labForum, labBy}) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont bold = labVersion->font();
  bold.setBold(true);
  labVersion->setFont(bold);
}

void TfraAbou::LoadAbout(const TBrandpack* Brandpack, TModifier* Edition) {
  labVersion->setText(QString::fromStdString(WindowText(114010521) + " " + GlobalVersionInfo.Text + "    (Build" +
                                             std::to_string(GlobalVersionInfo.Build) + ")"));
  const std::string firm = Brandpack ? Brandpack->FirmUrlText : std::string();
  const std::string mail = Brandpack ? Brandpack->ServiceMailText : std::string();
  const std::string forum = Brandpack ? Brandpack->ForumUrl : std::string();
  const std::string shop = Brandpack ? Brandpack->ShopUrl : std::string();
  ShowAddress(labFirmURL, firm);
  labFirmServiceMail->SetCaption(mail);
  ShowAddress(hhlForum, forum);
  ShowAddress(hllBuy, shop);
  // Set in both directions, so a later load with an address shows the line again. The web and mail
  // lines stay visible even when empty.
  for (auto [label, link, address] : {std::tuple{labForum, hhlForum, &forum}, std::tuple{labBy, hllBuy, &shop}}) {
    label->setVisible(!address->empty());
    link->setVisible(!address->empty());
  }
  TExtPicture logo;
  if (Edition) Edition->LoadImage(&logo, LogoImage);
  // Width 0 means that no picture was loaded; the label then keeps what it had.
  if (logo.Pixels().Width() > 0) {
    TBitmap bitmap;
    bitmap.Assign(logo.Pixels());
    imgLogo->setPixmap(QPixmap::fromImage(bitmap.Image()));
    // CenterLogo calculates with the label's width, so this must come before it.
    imgLogo->resize(bitmap.Width(), bitmap.Height());
  }
  CenterLogo();
}

// A page 625 wide with a logo of 325 puts it at (625 - 325) / 3 = 100. A logo wider than the page
// would give a negative place, hence the 0.
void TfraAbou::CenterLogo() { imgLogo->move(std::max((width() - imgLogo->width()) / 3, 0), LogoTop); }

void TfraAbou::ApplySkin() {
  TOptionPage::ApplySkin();
  if (const TSkinNew* skin = WindowServices().Skin)
    for (THyperlinkLabel* link : {labFirmURL, labFirmServiceMail, hhlForum, hllBuy}) link->SetHyperlinkColor(skin->ColURLStd);
}

void TfraAbou::resizeEvent(QResizeEvent* Event) {
  TOptionPage::resizeEvent(Event);
  CenterLogo();
}

}  // namespace qv
