/*
 * Builds the channels page and keeps its count line in step with the channel set-up. The
 * constructor only places the controls; ShowChannelCount fills the count line and decides from the
 * edition which controls are visible, so the page needs that call before it is shown. Both buttons
 * run their selection and then call it again, since either may have changed the groups. Set-up and
 * edition are held as pointers and read afresh at each call.
 */
#include "options/chanpage/fra_chan.h"

#include <set>

#include <QPainter>

#include "download/editions/modifier.h"
#include "foundation/base/format_numbers.h"
#include "foundation/listings/ch_setup.h"
#include "options/parts/page_icon.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// A television with its aerial.
QImage ChannelsIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(40, 40, 60), 1.5));
    Painter.drawLine(11, 3, 16, 9);
    Painter.drawLine(21, 3, 16, 9);
    Painter.setBrush(QColor(60, 60, 80));
    Painter.drawRoundedRect(QRectF(3, 9, 26, 19), 3, 3);
    Painter.setBrush(QColor(90, 170, 230));
    Painter.drawRect(QRectF(6, 12, 20, 13));
  });
}

constexpr int ConfigTop = 56, ConfigTopBelowLabel = 82;

// A channel in several groups counts once.
std::int64_t DistinctChannels(const TIntObjList& Grouped) {
  // The list can hold a channel more than once: the groups 2;4; and 4;5; give the keys 2, 4, 4 and
  // 5, of which the set keeps three.
  std::set<std::int32_t> ids;
  for (int i = 0; i < Grouped.GetCount(); ++i) ids.insert(Grouped.GetKey(i));
  return static_cast<std::int64_t>(ids.size());
}

}  // namespace

TfraChan::TfraChan(QWidget* Parent, TConfigChannelsServices Channels, const TModifier* Edition)
    : TOptionPage(Parent, "fraChan", ChannelsIcon()), channels_(std::move(Channels)), edition_(Edition) {
  // Tag 0 instead of a text number, because ShowChannelCount composes this line from the two
  // counts.
  labS = NewDialogLabel(this, "labS", 0, {20, 10, 421, 38});
  labS->setWordWrap(true);
  labConfigMan = NewDialogLabel(this, "labConfigMan", 114120510, {20, 58, 421, 20});
  btnConfigChn = NewDialogButton(this, "btnConfigChn", 114120500, {20, ConfigTopBelowLabel, 240, 25});
  labConfigHead = NewDialogLabel(this, "labConfigHead", 114120520, {20, 124, 421, 20});
  btnConfigHead = NewDialogButton(this, "btnConfigHead", 114120500, {20, 148, 240, 25});
  connect(btnConfigChn, &QAbstractButton::clicked, this, [this] { btnConfigChnClick(); });
  connect(btnConfigHead, &QAbstractButton::clicked, this, [this] { btnConfigHeadClick(); });
}

void TfraChan::ShowChannelCount() {
  TChSetup* setup = channels_.ChannelSetup;
  // Without a channel set-up both counts are 0, so the line still gets its text.
  const std::int64_t grouped = setup ? DistinctChannels(setup->GetGroupedChannels()) : 0;
  const std::int64_t all = setup ? setup->GetChannelCount() : 0;
  labS->setText(QString::fromStdString(FormatNumbers(WindowText(TextChannelCount), {grouped, all})));
  const bool headEnds = edition_ && edition_->HeadEndSelection != 0;
  for (QWidget* control : std::initializer_list<QWidget*>{labConfigMan, labConfigHead, btnConfigHead})
    control->setVisible(headEnds);
  // Without the explanation above it the button follows the count line.
  btnConfigChn->move(btnConfigChn->x(), headEnds ? ConfigTopBelowLabel : ConfigTop);
}

void TfraChan::btnConfigChnClick() {
  {
    // The inner block destroys the dialog before the channels are counted again.
    TfrmConfigChannels dialog(channels_, this);
    dialog.Execute();
  }
  ShowChannelCount();
}

void TfraChan::btnConfigHeadClick() {
  // An empty std::function throws when called, hence the check; the count is refreshed either way.
  if (SelectHeadEnd) SelectHeadEnd();
  ShowChannelCount();
}

void TfraChan::ApplySkin() {
  TOptionPage::ApplySkin();
  if (const TSkinNew* skin = WindowServices().Skin)
    for (TSpeedButton97* button : {btnConfigChn, btnConfigHead}) skin->SkinButton(button, "btnSimpleOnWin");
}

std::vector<QWidget*> TfraChan::KeyButtons() const { return {btnConfigChn, btnConfigHead}; }

}  // namespace qv
