/*
 * Lists skin files, loads the selected one into a private preview object and decides whether it
 * may be used. LoadSkinList must run first, since it creates preview_; until then boxSkinChange
 * does nothing. Each selection goes through boxSkinChange, which works out an error code, and on
 * to ShowSkinState, which displays either the skin or the refusal. The outcome is left in
 * ChosenSkinFile for the caller.
 */
#include "options/appearance/fra_skin.h"

#include <algorithm>

#include "download/editions/modifier.h"
#include "foundation/files/global_paths.h"
#include "foundation/files/path_utils.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/log.h"
#include "foundation/support/sys_info.h"
#include "options/parts/link_target.h"
#include "options/parts/page_icon.h"
#include "platform/core/diagnostics.h"
#include "platform/gui/bitmap.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// A paint brush over a colour patch.
QImage SkinIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(60, 60, 60), 1));
    Painter.setBrush(QColor(120, 180, 240));
    Painter.drawRect(3, 16, 18, 12);
    Painter.setPen(QPen(QColor(140, 90, 40), 3));
    Painter.drawLine(14, 14, 27, 3);
    Painter.setPen(QPen(QColor(220, 60, 60), 5));
    Painter.drawPoint(12, 16);
  });
}

}  // namespace

TfraSkin::TfraSkin(QWidget* Parent, const TModifier* Edition, const std::string& SkinsAddress)
    : TOptionPage(Parent, "fraSkin", SkinIcon()), edition_(Edition) {
  labSkin = NewDialogLabel(this, "labSkin", 114120300, {20, 10, 420, 20});
  QFont heading = labSkin->font();
  heading.setBold(true);
  labSkin->setFont(heading);
  boxSkin = new TEnhComboBox(this);
  boxSkin->setObjectName("boxSkin");
  boxSkin->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxSkin->setGeometry(20, 36, 300, 22);
  imgSkinPreview = new QLabel(this);
  imgSkinPreview->setObjectName("imgSkinPreview");
  imgSkinPreview->setGeometry(20, 70, 240, 180);
  imgSkinPreview->setAlignment(Qt::AlignCenter);
  labSkinName = NewDialogLabel(this, "labSkinName", 0, {272, 70, 170, 20});
  labSkinAutor = NewDialogLabel(this, "labSkinAutor", 0, {272, 94, 170, 20});
  labError = NewDialogLabel(this, "labError", 0, {20, 256, 420, 40});
  labError->setWordWrap(true);
  labError->setStyleSheet(QStringLiteral("color: #b00000"));
  HyperlinkLabel1 = new THyperlinkLabel(this);
  HyperlinkLabel1->setObjectName("HyperlinkLabel1");
  HyperlinkLabel1->setGeometry(272, 126, 170, 36);
  HyperlinkLabel1->setWordWrap(true);
  HyperlinkLabel1->SetHyperlink(LinkTarget(SkinsAddress));
  HyperlinkLabel1->setVisible(!SkinsAddress.empty());
  btnSwitchColorSet = NewToggleButton(this, "btnSwitchColorSet", 114120320, {20, 304, 420, 22}, 1, true);
  // Reacts to any change of index, whether by the user or by code, which is why LoadSkinList has
  // to silence the box while filling it.
  connect(boxSkin, &QComboBox::currentIndexChanged, this, [this] { boxSkinChange(); });
}

// Defined here because unique_ptr needs the complete TSkinNew to delete it, and the header only
// declares that class.
TfraSkin::~TfraSkin() = default;

void TfraSkin::LoadSkinList(const std::vector<std::string>& SkinFiles, const std::string& Current) {
  preview_ = std::make_unique<TSkinNew>();
  labError->clear();
  // Adding the first item to an empty box makes it current and would emit currentIndexChanged,
  // loading a skin nobody picked. The blocker lasts to the end of the method, and the direct call
  // below does the check once.
  const QSignalBlocker quiet(boxSkin);
  boxSkin->clear();
  for (const std::string& file : SkinFiles) boxSkin->addItem(QString::fromStdString(ExtractFileNameNoExt(file)));
  const auto current = std::ranges::find(SkinFiles, Current);
  // Current is compared as a whole string and has to be spelled as in SkinFiles. If it isn't
  // found, the box has no selection and boxSkinChange ends in a refusal.
  boxSkin->setCurrentIndex(current == SkinFiles.end() ? -1 : static_cast<int>(current - SkinFiles.begin()));
  boxSkinChange();
}

void TfraSkin::boxSkinChange() {
  if (!preview_) return;
  labError->clear();
  // The file name is rebuilt from the visible entry, so "standard" becomes "standard.qvrskin". It
  // is then looked for in SkinFolder, whatever folder the path in the list had.
  ChosenSkinFile = boxSkin->currentText().toStdString() + ".qvrskin";
  std::string folder = GlobalPaths.SkinFolder;
  // Adds a separator only where one is missing: "/skins" becomes "/skins/". An empty folder stays
  // empty, which leaves a relative name instead of one at the root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  preview_->SelectSkinFile(folder + ChosenSkinFile);
  std::int32_t code = 0;
  // The tests run from readable to version to edition, and the first failure gives the code. A
  // load that reports success but leaves FileName at another path also counts as unreadable.
  if (!preview_->LoadSkin(true) || preview_->FileName != folder + ChosenSkinFile) {
    code = ErrSkinHeader;
  } else if (!preview_->SupportsProgramVersion(GlobalVersionInfo.Text)) {
    code = ErrSkinVersion;
  } else if (edition_) {
    // For edition 2, a skin with EditionId 2 passes, one with 3 is refused, and one with 0 passes
    // only if AcceptNeutralSkins is set.
    const bool sameEdition = preview_->EditionId == edition_->EditionNumber;
    const bool neutral = preview_->EditionId == 0 && edition_->AcceptNeutralSkins;
    if (!sameEdition && !neutral) code = ErrSkinEdition;
  }
  ShowSkinState(code);
}

void TfraSkin::ShowSkinState(std::int32_t Code) {
  if (Code == 0 && preview_) {
    labError->hide();
    labSkinName->setText(QString::fromStdString(preview_->SkinName));
    labSkinAutor->setText(QString::fromStdString(preview_->SkinAuthor));
    QPixmap picture;
    if (preview_->Preview) {
      TBitmap bitmap;
      bitmap.Assign(preview_->Preview->Pixels());
      // Scaled to fit inside the label with its proportions kept: in the 240 x 180 label a picture
      // of 400 x 200 becomes 240 x 120.
      picture = QPixmap::fromImage(bitmap.Image()).scaled(imgSkinPreview->size(), Qt::KeepAspectRatio);
    }
    // Set even when the skin has no preview, because the empty pixmap then removes the picture of
    // the skin chosen before.
    imgSkinPreview->setPixmap(picture);
    return;
  }
  imgSkinPreview->clear();
  const std::string text = GetErrorCodeText(Code);
  labError->setText(QString::fromStdString(text));
  labError->show();
  labSkinName->clear();
  labSkinAutor->clear();
  WriteLog(LogError, std::to_string(Code) + " = " + text);
  // boxSkinChange has already filled in the name, so it must be cleared here for a refused skin
  // not to be taken as the choice.
  ChosenSkinFile.clear();
}

void TfraSkin::ApplySkin() {
  TOptionPage::ApplySkin();
  SkinCheckButtons({btnSwitchColorSet});
  if (const TSkinNew* skin = WindowServices().Skin) HyperlinkLabel1->SetHyperlinkColor(skin->ColURLStd);
}

std::vector<QWidget*> TfraSkin::KeyButtons() const { return {btnSwitchColorSet}; }

void TfraSkin::LanguageApplied(const std::string& Reserved) {
  TOptionPage::LanguageApplied(Reserved);
  // The link gets its caption here and not in the constructor, so it follows each change of
  // language.
  HyperlinkLabel1->SetCaption(WindowText(TextMoreSkins));
  FitCheckButtons({btnSwitchColorSet});
}

}  // namespace qv
