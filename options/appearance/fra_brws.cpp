/*
 * Builds the page of toggle buttons for the programme grid and carries their state to and from the
 * user's settings. The constructor creates the buttons, LoadSettings presses or releases them, and
 * StoreSettings reads them back, so between those two calls the buttons themselves hold the
 * choices. The skin and language hooks and KeyButtons work on the same eight buttons, and a new
 * button has to join each of those lists.
 */
#include "options/appearance/fra_brws.h"

#include "download/editions/modifier.h"
#include "foundation/settings/user.h"
#include "options/parts/page_icon.h"
#include "ui/buttons/speed_button97.h"
#include "ui/window/dialog_parts.h"

namespace qv {
namespace {

// A small programme grid.
QImage GridIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(50, 70, 110), 1));
    const QColor cells[] = {QColor(250, 220, 120), QColor(170, 200, 240), QColor(200, 230, 180)};
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 3; ++column) {
        // The colour index moves on by one per row and column, so equal colours run diagonally:
        // row 1, column 2 gives 3 % 3 = 0, the colour of the first cell.
        Painter.setBrush(cells[(row + column) % 3]);
        Painter.drawRect(2 + column * 9, 3 + row * 7, 9, 7);
      }
  });
}

}  // namespace

TfraBrws::TfraBrws(QWidget* Parent) : TOptionPage(Parent, "fraBrws", GridIcon()) {
  labBrws = NewDialogLabel(this, "labBrws", 114120400, {20, 10, 420, 20});
  btnDetailClick = NewToggleButton(this, "btnDetailClick", 114120401, {20, 36, 420, 22}, 1, true);
  btnShowWBrakedTitels = NewToggleButton(this, "btnShowWBrakedTitels", 114120402, {20, 60, 420, 22}, 2, true);
  btnKeyboardNav = NewToggleButton(this, "btnKeyboardNav", 114120403, {20, 84, 420, 22}, 3, true);
  btnPictures = NewToggleButton(this, "btnPictures", 114120404, {20, 108, 420, 22}, 4, true);
  btnUseSoftScroll = NewToggleButton(this, "btnUseSoftScroll", 114120405, {20, 132, 420, 22}, 5, true);
  labCastOrder = NewDialogLabel(this, "labCastOrder", 114120410, {20, 170, 420, 20});
  // The two order buttons share number 6 and pass false, so pressing one releases the other. The
  // remaining buttons have a number to themselves and toggle independently.
  btnBwsSynchron = NewToggleButton(this, "btnBwsSynchron", 114120411, {20, 194, 420, 22}, 6, false);
  btnBwsOptimized = NewToggleButton(this, "btnBwsOptimized", 114120412, {20, 218, 420, 22}, 6, false);
  labHelps = NewDialogLabel(this, "labHelps", 114120420, {20, 256, 420, 20});
  btnBwsShowUT = NewToggleButton(this, "btnBwsShowUT", 114120421, {20, 280, 420, 22}, 7, true);
  for (QLabel* label : {labBrws, labCastOrder, labHelps}) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
}

void TfraBrws::LoadSettings(const TUser& Settings, const TModifier* Edition) {
  btnDetailClick->SetDown(Settings.DetailOnClick);
  btnShowWBrakedTitels->SetDown(Settings.ShowExtraTitelLine);
  // One setting feeds both order buttons with opposite values, so one of them is down whichever
  // way OrderSynchron stands.
  btnBwsOptimized->SetDown(!Settings.OrderSynchron);
  btnBwsSynchron->SetDown(Settings.OrderSynchron);
  btnBwsShowUT->SetDown(Settings.ShowSubtitleSymbol);
  btnKeyboardNav->SetDown(Settings.KeyboardNavigation);
  btnPictures->SetDown(Settings.ShowPictures);
  btnUseSoftScroll->SetDown(Settings.SoftMotion);
  // This has to follow the stored value set above, because it overrides it. The hidden button
  // stays down, so StoreSettings then writes KeyboardNavigation as true even if it was loaded as
  // false.
  if (Edition && Edition->ForceKeyboardNavigation) {
    btnKeyboardNav->SetDown(true);
    btnKeyboardNav->hide();
  }
}

void TfraBrws::StoreSettings(TUser& Settings) const {
  Settings.DetailOnClick = btnDetailClick->Down();
  Settings.ShowExtraTitelLine = btnShowWBrakedTitels->Down();
  // btnBwsSynchron alone decides the order; btnBwsOptimized is its opposite and needs no reading.
  Settings.OrderSynchron = btnBwsSynchron->Down();
  Settings.ShowSubtitleSymbol = btnBwsShowUT->Down();
  Settings.KeyboardNavigation = btnKeyboardNav->Down();
  Settings.ShowPictures = btnPictures->Down();
  Settings.SoftMotion = btnUseSoftScroll->Down();
}

void TfraBrws::ApplySkin() {
  TOptionPage::ApplySkin();
  SkinCheckButtons({btnDetailClick, btnShowWBrakedTitels, btnKeyboardNav, btnPictures, btnUseSoftScroll, btnBwsSynchron,
                    btnBwsOptimized, btnBwsShowUT});
}

std::vector<QWidget*> TfraBrws::KeyButtons() const {
  return {btnDetailClick, btnShowWBrakedTitels, btnKeyboardNav, btnPictures,
          btnUseSoftScroll, btnBwsSynchron, btnBwsOptimized, btnBwsShowUT};
}

void TfraBrws::LanguageApplied(const std::string& Reserved) {
  TOptionPage::LanguageApplied(Reserved);
  FitCheckButtons({btnDetailClick, btnShowWBrakedTitels, btnKeyboardNav, btnPictures, btnUseSoftScroll, btnBwsSynchron,
                   btnBwsOptimized, btnBwsShowUT});
}

}  // namespace qv
