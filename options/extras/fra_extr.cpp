/*
 * Builds a page of three toggle buttons and a choice box and carries their states between the user
 * settings, the registry and the screen. LoadSettings lets the edition decide what is offered and
 * then fills the controls. StoreSettings writes the choices kept in a TUser, while the
 * start-window toggle goes to the registry by StoreHideStartWindow, a separate call. Between
 * loading and storing the controls themselves hold the state.
 */
#include "options/extras/fra_extr.h"

#include <algorithm>

#include <QPainter>

#include "download/editions/modifier.h"
#include "foundation/files/global_paths.h"
#include "foundation/settings/user.h"
#include "options/parts/page_icon.h"
#include "platform/core/registry_values.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/window/dialog_parts.h"

namespace qv {
namespace {

constexpr int StandbyEntries = 3;

// A toolbox.
QImage ExtrasIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(90, 40, 20), 1.5));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRoundedRect(QRectF(11, 5, 10, 7), 2, 2);
    Painter.setBrush(QColor(210, 70, 40));
    Painter.drawRect(QRectF(3, 10, 26, 17));
    Painter.drawLine(3, 17, 29, 17);
  });
}

}  // namespace

TfraExtr::TfraExtr(QWidget* Parent, const QIcon& TrayPicture) : TOptionPage(Parent, "fraExtr", ExtrasIcon()) {
  labMoreOp = NewDialogLabel(this, "labMoreOp", 114121120, {20, 10, 421, 20});
  btnShowClock = NewToggleButton(this, "btnShowClock", 114121130, {20, 36, 421, 22}, 1, true);
  btnNeverShowStart = NewToggleButton(this, "btnNeverShowStart", 114121131, {20, 62, 421, 22}, 2, true);
  btnShowWordExport = NewToggleButton(this, "btnShowWordExport", 114121132, {20, 88, 421, 22}, 3, true);
  labAutoS = NewDialogLabel(this, "labAutoS", 114121100, {20, 130, 421, 20});
  labAutoSExpl = NewDialogLabel(this, "labAutoSExpl", 114121101, {20, 154, 421, 48});
  labAutoSExpl->setWordWrap(true);
  boxGotoStandby = new TEnhComboBox(this);
  boxGotoStandby->setObjectName("boxGotoStandby");
  boxGotoStandby->setProperty("tag", 114121110);
  boxGotoStandby->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  boxGotoStandby->setGeometry(20, 208, 390, 22);
  ImageIcon = NewDialogLabel(this, "ImageIcon", 0, {420, 211, 16, 16});
  ImageIcon->setPixmap(TrayPicture.pixmap(16, 16));
  for (QLabel* heading : {labMoreOp, labAutoS}) {
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
  }
}

void TfraExtr::LoadSettings(const TUser& Settings, const TModifier* Edition) {
  // Without an edition the option counts as offered; the same holds for the other two switches
  // below.
  const bool clock = !Edition || Edition->ClockOption != 0;
  const bool wordExport = !Edition || Edition->WordExportOption != 0;
  btnShowClock->setVisible(clock);
  // An option that is not offered is put up as well as hidden, so a later StoreSettings writes
  // false for it even when the setting was true.
  btnShowClock->SetDown(Settings.ShowClock && clock);
  btnShowWordExport->setVisible(wordExport);
  btnShowWordExport->SetDown(Settings.ShowWordExport && wordExport);
  boxGotoStandby->setEnabled(!Edition || Edition->StandbyOption != 0);
  // The box may hold fewer entries than StandbyEntries. With none, lastEntry is -1 and the index
  // is left alone, since std::clamp needs an upper bound not below 0. With three, a stored 7
  // selects index 2.
  const int lastEntry = std::min(StandbyEntries, boxGotoStandby->count()) - 1;
  if (lastEntry >= 0) boxGotoStandby->setCurrentIndex(std::clamp<int>(Settings.StandbyMode, 0, lastEntry));
  btnNeverShowStart->SetDown(ReadRegistryBool(HKEY_CURRENT_USER, GlobalRegistryKey, HideStartWindowValue));
}

void TfraExtr::StoreSettings(TUser& Settings) const {
  Settings.ShowClock = btnShowClock->Down();
  Settings.ShowWordExport = btnShowWordExport->Down();
  // A box without a choice reports -1, which would become 255 in the unsigned byte, so it is
  // stored as 0.
  Settings.StandbyMode = static_cast<std::uint8_t>(std::max(boxGotoStandby->currentIndex(), 0));
}

void TfraExtr::StoreHideStartWindow() const {
  WriteRegistryBool(HKEY_CURRENT_USER, GlobalRegistryKey, HideStartWindowValue, btnNeverShowStart->Down());
}

void TfraExtr::ApplySkin() {
  TOptionPage::ApplySkin();
  SkinCheckButtons({btnShowClock, btnNeverShowStart, btnShowWordExport});
}

std::vector<QWidget*> TfraExtr::KeyButtons() const { return {btnShowClock, btnNeverShowStart, btnShowWordExport}; }

void TfraExtr::LanguageApplied(const std::string& Reserved) {
  TOptionPage::LanguageApplied(Reserved);
  FitCheckButtons({btnShowClock, btnNeverShowStart, btnShowWordExport});
}

}  // namespace qv
