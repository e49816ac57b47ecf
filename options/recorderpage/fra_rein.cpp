/*
 * Shows whether the active recorders are ready and opens the dialogs and the web page that go with
 * them. The state line is worked out by ShowRecorderState, which reads the recorders under their
 * lock and takes its colour from the current skin; ApplySkin therefore calls it too. The recorder
 * list dialog works with a copy of the services the page was given, completed with the channel
 * list at the moment of the click. The margins are plain members handed to their own dialog.
 */
#include "options/recorderpage/fra_rein.h"

#include <QPainter>

#include "download/editions/modifier.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/base/format_numbers.h"
#include "options/parts/page_icon.h"
#include "options/recorderpage/frm_recorder_std_options.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/shell_open.h"
#include "recording/manager/recorders.h"
#include "recording/onlinerec/recorder_save_tv.h"
#include "recording/recorderdialogs/frm_recorder_config.h"
#include "ui/buttons/speed_button97.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int SignUpBottomGap = 10;

// A video recorder with its red recording light.
QImage RecorderIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(40, 40, 60), 1.5));
    Painter.setBrush(QColor(120, 130, 150));
    Painter.drawRoundedRect(QRectF(2, 10, 28, 13), 2, 2);
    Painter.setBrush(QColor(30, 30, 40));
    Painter.drawRect(QRectF(6, 14, 12, 4));
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(220, 30, 30));
    Painter.drawEllipse(QPointF(24, 16.5), 2.5, 2.5);
  });
}

// The online service's sign-up link: a screen with a cloud above it.
QPixmap SignUpPicture() {
  QPixmap picture(64, 40);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(30, 60, 120), 1.5));
  painter.setBrush(QColor(90, 150, 220));
  painter.drawRoundedRect(QRectF(14, 16, 36, 20), 3, 3);
  painter.setBrush(Qt::white);
  // The three puffs all end at y 16, the upper edge of the screen, so the cloud seems to rest on
  // it.
  for (const QRectF& puff : {QRectF(18, 4, 14, 12), QRectF(27, 1, 16, 15), QRectF(37, 5, 12, 11)}) painter.drawEllipse(puff);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 30, 30));
  painter.drawEllipse(QPointF(32, 26), 4, 4);
  return picture;
}

}  // namespace

TfraReIn::TfraReIn(QWidget* Parent, TRecorderDialogServices Recorders, TChSetup* ChannelSetup, const TModifier* Edition)
    : TOptionPage(Parent, "fraReIn", RecorderIcon()), recorders_(Recorders), channelSetup_(ChannelSetup) {
  labRecorder = NewDialogLabel(this, "labRecorder", 114120700, {20, 10, 421, 54});
  labRecorder->setWordWrap(true);
  // Made without a text of its own: ShowRecorderState fills it in, along with its colour.
  labError = NewDialogLabel(this, "labError", 0, {20, 72, 421, 36});
  labError->setWordWrap(true);
  btnSetupRecorder = NewDialogButton(this, "btnSetupRecorder", 114120710, {20, 120, 240, 25});
  btnStdOpt = NewDialogButton(this, "btnStdOpt", 114120720, {20, 154, 240, 25});
  imgSaveTV = new TClickImage(this);
  imgSaveTV->setObjectName("imgSaveTV");
  imgSaveTV->setPixmap(SignUpPicture());
  // The label has to be as large as its picture, because resizeEvent places it by its height.
  imgSaveTV->resize(imgSaveTV->pixmap().size());
  imgSaveTV->setCursor(Qt::PointingHandCursor);
  // A missing edition is treated like edition number 0: the picture is shown.
  imgSaveTV->setVisible(!Edition || Edition->EditionNumber == 0);

  connect(btnSetupRecorder, &QAbstractButton::clicked, this, [this] { btnSetupRecorderClick(); });
  connect(btnStdOpt, &QAbstractButton::clicked, this, [this] { btnStdOptClick(); });
  imgSaveTV->OnClick = [this] { imgSaveTVClick(); };
}

void TfraReIn::ShowRecorderState() {
  TRecorders* recorders = recorders_.Recorders;
  // Stays 0 without a recorder list. As 0 takes the first branch below, AllRecordersInitialized is
  // not reached through a null pointer.
  std::size_t active = 0;
  if (recorders) {
    // Held just while the active recorders are counted; the number is kept, not the list, and the
    // label is changed after the lock is released.
    TCriticalSectionGuard guard(recorders->TaskLock());
    active = recorders->ActiveRecorders().size();
  }
  const TSkinNew* skin = WindowServices().Skin;
  // Black stands in for a missing skin, except that recorders which are not ready then show in
  // red.
  TColor colour = clBlack;
  if (active == 0) {
    labError->setText(QString::fromStdString(WindowText(TextNoRecorder)));
    if (skin) colour = skin->ColTextSmall;
  } else if (recorders->AllRecordersInitialized()) {
    labError->setText(
        QString::fromStdString(FormatNumbers(WindowText(TextAllReady), {static_cast<std::int64_t>(active)})));
    if (skin) colour = skin->ColTextStd;
  } else {
    labError->setText(QString::fromStdString(WindowText(TextNotReady)));
    colour = skin ? skin->ColTextWarning : clRed;
  }
  // Changes one role in a copy of the label's palette, so its other colours stay as they were.
  QPalette palette = labError->palette();
  palette.setColor(QPalette::WindowText, ToQColor(colour));
  labError->setPalette(palette);
}

void TfraReIn::btnSetupRecorderClick() {
  // The grouped list is rebuilt whenever the groups change, so it is taken now.
  TRecorderDialogServices services = recorders_;
  // Goes into the local copy, so recorders_ does not keep a pointer that a later rebuild could
  // make stale. Without a channel setup the copy keeps the channels given to the constructor.
  if (channelSetup_) services.Channels = &channelSetup_->GetGroupedChannels();
  TfrmRecorderConfig dialog(services, this);
  dialog.Execute();
}

void TfraReIn::btnStdOptClick() {
  TfrmRecorderStdOptions dialog(this);
  dialog.Execute(StartMargin, EndMargin);
}

// The online recorder's setting names the sign-up page with the maker's partner number; before
// the recorder is installed its default does.
void TfraReIn::imgSaveTVClick() {
  // The default address is used in three cases: no recorder list, no online recorder in it, or one
  // with an empty VendorUrl.
  const TRecorder* online = recorders_.Recorders ? recorders_.Recorders->FindRecorder(SaveTVRecorderId) : nullptr;
  OpenWebAddress(online && !online->VendorUrl.empty() ? online->VendorUrl : std::string(SaveTVDefaultSignUpUrl));
}

void TfraReIn::ApplySkin() {
  TOptionPage::ApplySkin();
  if (const TSkinNew* skin = WindowServices().Skin)
    for (TSpeedButton97* button : {btnSetupRecorder, btnStdOpt}) skin->SkinButton(button, "btnSimpleOnWin");
  // Called with or without a skin, and again at each skin change, since the state line's colour is
  // not updated by itself.
  ShowRecorderState();
}

std::vector<QWidget*> TfraReIn::KeyButtons() const { return {btnSetupRecorder, btnStdOpt}; }

// The sign-up picture keeps to the bottom edge.
void TfraReIn::resizeEvent(QResizeEvent* Event) {
  TOptionPage::resizeEvent(Event);
  // On a page 400 pixels high the 40 pixel picture gets y 350, which leaves the gap of 10 below
  // it.
  imgSaveTV->move(20, height() - imgSaveTV->height() - SignUpBottomGap);
}

}  // namespace qv
