/*
 * Builds the page from three mode buttons and one button that opens the genre tree. The mode has
 * no field of its own: it is read back from which button is down, so SetMode and a user's click
 * work on the same state. Both end in AdjButtons, which ties the tree button to the manual mode.
 * The page does not store the mode; whoever owns the page takes it from Mode.
 */
#include "options/profile/fra_profile.h"

#include "options/parts/page_icon.h"
#include "options/profile/frm_def_profile.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// Three ticked lines.
QImage ProfileIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    for (int row = 0; row < 3; ++row) {
      // The boxes start at y 6, 15 and 24; the middle one stays empty.
      const int y = 6 + row * 9;
      Painter.setPen(QPen(QColor(60, 60, 60), 1));
      Painter.setBrush(Qt::white);
      Painter.drawRect(3, y, 7, 7);
      Painter.setPen(QPen(QColor(30, 140, 50), 2));
      if (row != 1) Painter.drawPolyline(QPolygonF({QPointF(4, y + 3), QPointF(6, y + 6), QPointF(10, y)}));
      Painter.setPen(QPen(QColor(70, 110, 170), 2));
      Painter.drawLine(14, y + 4, 29, y + 4);
    }
  });
}

}  // namespace

TfraProfile::TfraProfile(QWidget* Parent, TGenres* Genres, TUser* Settings)
    : TOptionPage(Parent, "fraProfile", ProfileIcon()), genres_(Genres), settings_(Settings) {
  labProf = NewDialogLabel(this, "labProf", 114120900, {20, 10, 420, 20});
  QFont heading = labProf->font();
  heading.setBold(true);
  labProf->setFont(heading);
  labProfExpl = NewDialogLabel(this, "labProfExpl", 114120901, {20, 34, 420, 64});
  labProfExpl->setWordWrap(true);
  labProfExpl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  btnProfOff = NewToggleButton(this, "btnProfOff", 114120910, {20, 106, 420, 22}, 1, false);
  btnProfAuto = NewToggleButton(this, "btnProfAuto", 114120920, {20, 132, 420, 22}, 1, false);
  btnProfManual = NewToggleButton(this, "btnProfManual", 114120930, {20, 158, 420, 22}, 1, false);
  btnSet = NewDialogButton(this, "btnSet", 114120940, {44, 188, 160, 25});
  for (TSpeedButton97* mode : {btnProfOff, btnProfAuto, btnProfManual})
    connect(mode, &QAbstractButton::clicked, this, [this] { AdjButtons(); });
  connect(btnSet, &QAbstractButton::clicked, this, [this] { btnSetClick(); });
}

void TfraProfile::SetMode(std::uint8_t Mode) {
  btnProfOff->SetDown(Mode == 0);
  btnProfAuto->SetDown(Mode == 1);
  btnProfManual->SetDown(Mode == 2);
  AdjButtons();
}

// Off is the fallback: with neither automatic nor manual down the answer is 0.
std::uint8_t TfraProfile::Mode() const { return btnProfManual->Down() ? 2 : btnProfAuto->Down() ? 1 : 0; }

void TfraProfile::ApplySkin() {
  TOptionPage::ApplySkin();
  SkinCheckButtons({btnProfOff, btnProfAuto, btnProfManual});
  if (const TSkinNew* skin = WindowServices().Skin) skin->SkinButton(btnSet, "btnSimpleOnWin");
}

std::vector<QWidget*> TfraProfile::KeyButtons() const { return {btnProfOff, btnProfAuto, btnProfManual}; }

void TfraProfile::LanguageApplied(const std::string& Reserved) {
  TOptionPage::LanguageApplied(Reserved);
  // Fitted after the base class has dealt with the language, so the buttons are sized for the
  // texts that leaves.
  FitCheckButtons({btnProfOff, btnProfAuto, btnProfManual});
}

void TfraProfile::AdjButtons() { btnSet->setEnabled(btnProfManual->Down()); }

void TfraProfile::btnSetClick() {
  // Without a genre table the click does nothing. Without settings the dialog still opens and
  // edits the table, but no selection text is stored.
  if (!genres_) return;
  TfrmDefProfile dialog(*genres_, settings_, this);
  // The result can be dropped, since the dialog itself puts the selection back when it is
  // cancelled.
  dialog.Execute(Icon());
}

}  // namespace qv
