/*
 * Builds the export dialog in code, then skins, translates and runs it before an export. Execute
 * chains its conditions, so absent settings or a cancelled dialog end it before the word processor
 * is started. Confirm copies the TUser options into the buttons, shows the dialog modally and
 * copies them back after OK; the exports then read TUser, not the buttons. The constructor has to
 * create the widgets before it calls FormCreate, because skinning and translation work on them.
 */
#include "options/export/frm_word_export.h"

#include "foundation/settings/user.h"
#include "options/parts/label_look.h"
#include "platform/gui/control_mouse.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

#include <QStyle>

namespace qv {

TfrmWordExport::TfrmWordExport(TWordExportServices Services, QWidget* Parent)
    : TfrmStandardWin(Parent), services_(std::move(Services)) {
  setObjectName("frmWordExport");
  SetTag(114350000);
  pnlWork = NewWorkPanel(this, WorkWidth, WorkHeight);
  Gradient1 = new TGradient(pnlWork);
  Gradient1->setObjectName("Gradient1");
  // The three gradients tile the panel without overlap: header from 0 to 55, a line of 2 from 55
  // to 57, and the body for the remaining 343 of 400.
  Gradient1->setGeometry(0, 57, WorkWidth, WorkHeight - 57);
  Gradient3 = new TGradient(pnlWork);
  Gradient3->setObjectName("Gradient3");
  Gradient3->setGeometry(0, 0, WorkWidth, 55);
  Gradient3->SetHorizontal(true);
  Gradient2 = new TGradient(pnlWork);
  Gradient2->setObjectName("Gradient2");
  Gradient2->setGeometry(0, 55, WorkWidth, 2);
  Gradient2->SetHorizontal(true);
  Image1 = NewDialogLabel(pnlWork, "Image1", 0, {14, 10, 16, 16});
  Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
  labbtitel = NewDialogLabel(pnlWork, "labbtitel", 114350010, {40, 6, WorkWidth - 50, 22});
  SetLabelFont(labbtitel, TFont{.Name = "Verdana", .Height = -16, .Style = fsBold, .Color = clWhite});
  labtit2 = NewDialogLabel(pnlWork, "labtit2", 114350011, {40, 30, WorkWidth - 50, 18});
  SetLabelFont(labtit2, TFont{.Color = clWhite});
  // Groups 1 to 5 hold one button each, which can be released again by a second click. The two
  // sort buttons below share group 6, so pressing one releases the other.
  btnEndtime = NewToggleButton(pnlWork, "btnEndtime", 114350020, {20, 70, 300, 24}, 1, true);
  btnPos = NewToggleButton(pnlWork, "btnPos", 114350030, {20, 96, 300, 24}, 2, true);
  btnShort = NewToggleButton(pnlWork, "btnShort", 114350040, {20, 122, 300, 24}, 3, true);
  btnExpSV = NewToggleButton(pnlWork, "btnExpSV", 114350045, {20, 148, 300, 24}, 4, true);
  btnColored = NewToggleButton(pnlWork, "btnColored", 114350050, {20, 174, 300, 24}, 5, true);
  labSort = NewDialogLabel(pnlWork, "labSort", 114350060, {20, 208, WorkWidth - 40, 18});
  SetLabelFont(labSort, TFont{.Style = fsBold, .Color = clNavy});
  btnTimeSort = NewToggleButton(pnlWork, "btnTimeSort", 114350070, {20, 228, 300, 24}, 6, false);
  btnChannelSort = NewToggleButton(pnlWork, "btnChannelSort", 114350080, {20, 254, 300, 24}, 6, false);
  boxAgain = new QCheckBox(pnlWork);
  boxAgain->setObjectName("boxAgain");
  boxAgain->setGeometry(22, 292, 16, 16);
  labAgain = NewDialogLabel(pnlWork, "labAgain", 114350090, {42, 291, WorkWidth - 62, 18});
  labOp = NewDialogLabel(pnlWork, "labOp", 114350100, {20, 316, WorkWidth - 40, 40});
  labOp->setWordWrap(true);
  btnOK = NewDialogButton(pnlWork, "btnOK", 114010500, {WorkWidth - 220, WorkHeight - 34, 100, 25});
  btnCancel = NewDialogButton(pnlWork, "btnCancel", 114010501, {WorkWidth - 110, WorkHeight - 34, 100, 25});

  connect(btnOK, &QAbstractButton::clicked, this, [this] { ModalResult = mrOk; });
  connect(btnCancel, &QAbstractButton::clicked, this, [this] { ModalResult = mrCancel; });
  // The caption is a label apart from the check box, so a left click on it has to be passed on by
  // hand.
  TControlMouse::Of(labAgain).OnMouseUp = [this](QWidget*, TMouseButton button, int, int) {
    if (button == TMouseButton::mbLeft) boxAgain->toggle();
  };
  // Called inside the constructor, this runs the FormCreate of this class; an override in a
  // derived class would not be reached.
  FormCreate();
}

TfrmWordExport::~TfrmWordExport() = default;

void TfrmWordExport::FormCreate() {
  TfrmStandardWin::FormCreate();
  SetHelpTopic("");
  SetWorkSize(WorkWidth, WorkHeight);
  ApplySkin();
  ApplyLanguage();
}

void TfrmWordExport::ApplySkin() {
  TfrmStandardWin::ApplySkin();
  SkinWorkPanel(pnlWork, {btnOK, btnCancel});
  SkinCheckButtons({btnEndtime, btnPos, btnShort, btnColored, btnTimeSort, btnExpSV, btnChannelSort});
  // Without a skin the gradients keep the colours they have.
  if (const TSkinNew* skin = WindowServices().Skin) {
    skin->SkinGradients2(Gradient1, Gradient3);
    Gradient2->SetColorBegin(skin->ColGradientDesign1);
    Gradient2->SetColorEnd(skin->ColGradientDesign2);
  }
}

void TfrmWordExport::LayoutWindow() {
  TfrmStandardWin::LayoutWindow();
  PlaceWorkPanel(*this, pnlWork);
}

void TfrmWordExport::ApplyLanguage() {
  TfrmStandardWin::ApplyLanguage();
  TranslateDialog(*this, 114350000);
  std::string used;
  // Follows the translation, so that keys and fitting are worked out for the captions of the
  // current language. The string starts empty on each call, so keys from an earlier language do
  // not count as taken.
  SpreadKeys({btnOK, btnCancel, btnEndtime, btnPos, btnShort, btnColored, btnTimeSort, btnChannelSort, btnExpSV}, used);
  FitCheckButtons({btnEndtime, btnPos, btnShort, btnExpSV, btnColored, btnTimeSort, btnChannelSort});
}

void TfrmWordExport::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) {
  TfrmStandardWin::FormKeyDown(Key, Shift);
  ClickForKey(Key, btnOK, btnCancel);
}

bool TfrmWordExport::Confirm() {
  TUser& settings = *services_.Settings;
  // With the dialog switched off, the options stored earlier apply unchanged.
  if (!settings.ShowWordExport) return true;
  btnEndtime->SetDown(settings.WordExportOption1);
  btnPos->SetDown(settings.WordExportOption2);
  btnShort->SetDown(settings.WordExportOption3);
  btnColored->SetDown(settings.WordExportOption4);
  btnExpSV->SetDown(settings.WordExportOption6);
  btnTimeSort->SetDown(settings.WordExportOption5);
  // Option 5 alone holds the sort order, so this button is set to the opposite of the other.
  btnChannelSort->SetDown(!btnTimeSort->Down());
  // Comes out checked, since an unset option has already returned above; clearing the box is what
  // switches the dialog off for later exports.
  boxAgain->setChecked(settings.ShowWordExport);
  // Leaving here keeps the settings as they were, whatever was clicked in the dialog.
  if (ShowModal() != mrOk) return false;
  settings.WordExportOption1 = btnEndtime->Down();
  settings.WordExportOption2 = btnPos->Down();
  settings.WordExportOption3 = btnShort->Down();
  settings.WordExportOption4 = btnColored->Down();
  settings.WordExportOption5 = btnTimeSort->Down();
  settings.WordExportOption6 = btnExpSV->Down();
  settings.ShowWordExport = boxAgain->isChecked();
  return true;
}

bool TfrmWordExport::Execute(TVD& Source) { return services_.Settings && Confirm() && ExportListing(Source); }

bool TfrmWordExport::Execute(TTVDat& Source) { return services_.Settings && Confirm() && ExportBroadcast(Source); }

}  // namespace qv
