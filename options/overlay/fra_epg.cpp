/*
 * Lets the user set the font size and display time of the on-screen info and try them out. The
 * constructor only lays out the controls; LoadSettings and SaveSettings carry the two numbers
 * between the edits and the stored settings. The test button goes around the settings: it hands
 * the edits' current values straight to ShowCastInfo, so they can be seen before they are saved.
 */
#include "options/overlay/fra_epg.h"

#include "foundation/listings/ch_setup.h"
#include "options/overlay/overlay_settings.h"
#include "options/overlay/show_cast_info.h"
#include "options/parts/page_icon.h"
#include "options/parts/spin_edit.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// A television with a caption band across its picture.
QImage OverlayIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(40, 40, 50), 1.5));
    Painter.setBrush(QColor(60, 90, 140));
    Painter.drawRoundedRect(2, 4, 28, 20, 3, 3);
    Painter.drawLine(11, 28, 21, 28);
    // With the pen off, the caption band and its white text line are filled without an outline.
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(20, 60, 130));
    Painter.drawRoundedRect(5, 15, 22, 6, 2, 2);
    Painter.setBrush(Qt::white);
    Painter.drawRect(8, 17, 12, 2);
  });
}

QLabel* NewExplanation(QWidget* Parent, const char* Name, std::int32_t Tag, int Top, int Height) {
  QLabel* label = NewDialogLabel(Parent, Name, Tag, {20, Top, 420, Height});
  // The label's height is fixed, so a long text has to wrap within it and start at the top.
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

TfraEPG::TfraEPG(QWidget* Parent, TOverlayInfoServices Services)
    : TOptionPage(Parent, "fraEPG", OverlayIcon()), services_(std::move(Services)) {
  labEPG = NewDialogLabel(this, "labEPG", 114121300, {20, 10, 420, 20});
  QFont heading = labEPG->font();
  heading.setBold(true);
  labEPG->setFont(heading);
  labEPGExpl1 = NewExplanation(this, "labEPGExpl1", 114121301, 36, 50);
  labEPGExpl2 = NewExplanation(this, "labEPGExpl2", 114121302, 90, 50);
  labEPGExpl3 = NewExplanation(this, "labEPGExpl3", 114121303, 144, 20);
  labEPGSize = NewDialogLabel(this, "labEPGSize", 114121310, {20, 182, 220, 20});
  ediSize = NewSpinEdit(this, "ediSize", 4, 60, OverlayFontSizeDefault, {250, 180, 60, 22});
  labDuration = NewDialogLabel(this, "labDuration", 114121320, {20, 214, 220, 20});
  ediTime = NewSpinEdit(this, "ediTime", 1, 100, 3, {250, 212, 60, 22});
  labSec = NewDialogLabel(this, "labSec", 114121321, {318, 214, 120, 20});
  btnTest = NewDialogButton(this, "btnTest", 114121330, {20, 256, 200, 25});
  connect(btnTest, &QAbstractButton::clicked, this, [this] { btnTestClick(); });
}

void TfraEPG::LoadSettings() {
  // QSpinBox limits what it is given to its own range, so a stored value outside it is shown
  // limited, and the next save writes the limited one.
  ediSize->setValue(ReadOverlaySetting(OverlayFontSizeValue, OverlayFontSizeDefault));
  ediTime->setValue(ReadOverlaySetting(OverlayShowTimeValue, OverlayShowTimeDefault));
}

void TfraEPG::SaveSettings() const {
  WriteOverlaySetting(OverlayFontSizeValue, ediSize->value());
  WriteOverlaySetting(OverlayShowTimeValue, ediTime->value());
}

void TfraEPG::btnTestClick() {
  std::int32_t kanum = TestKanumDefault;
  if (services_.Channels) {
    const TIntObjList& grouped = services_.Channels->GetGroupedChannels();
    // ShowCastInfo takes a KANUM id, so the first group entry's channel id is translated here and
    // translated back there. Without a setup or a grouped channel the default stays.
    if (grouped.GetCount() > 0) kanum = services_.Channels->GetKanumOf(grouped.GetKey(0));
  }
  const TRect screen = OverlayScreen();
  // Packed as ShowCastInfo unpacks it: 1920 by 1080 gives 640 in the high half and 360 in the low
  // one.
  const auto position = static_cast<std::uint32_t>((RectWidth(screen) / 3) << 16 | (RectHeight(screen) / 3 & 0xFFFF));
  ShowCastInfo(services_, kanum, position, ediSize->value(), ediTime->value());
}

void TfraEPG::ApplySkin() {
  TOptionPage::ApplySkin();
  // Without a skin the button keeps its present look.
  if (const TSkinNew* skin = WindowServices().Skin) skin->SkinButton(btnTest, "btnSimpleOnWin");
}

std::vector<QWidget*> TfraEPG::KeyButtons() const { return {btnTest}; }

}  // namespace qv
