/*
 * Puts one channel's running broadcast into a borderless window whose outline is the union of its
 * text bands. ShowChannel sets timer, fonts and a placeholder, lays out the bands and then asks
 * for the day's data. The end of a data update leads to DataChanged, which copies the running
 * record, fills the texts and lays out again. LayoutBands sizes the window first, then places it,
 * then shapes it. With a cache given, data_ is registered there and has to be unregistered before
 * it is freed.
 */
#include "options/overlay/frm_overlay_info.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QMouseEvent>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/time/format_date_time.h"
#include "foundation/time/time_zone.h"
#include "options/parts/label_look.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/gui/screens.h"
#include "platform/gui/window_shape.h"
#include "ui/skin/gradient.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextWaiting = 114121340, TextNoChannel = 114121350;
// Each band is this much wider and higher than its text.
constexpr int BandExtraWidth = 18, BandExtraHeight = 4, TextInset = 2, BottomMargin = 10;
constexpr int CornerTitle = 10, CornerTime = 8, CornerShort = 6;

TGradient* NewBand(QWidget* Parent, const char* Name, TColor Begin, TColor End, bool Radial) {
  auto* band = new TGradient(Parent);
  band->setObjectName(Name);
  band->SetHorizontal(false);
  band->SetRadial(Radial);
  band->SetColorBegin(Begin);
  band->SetColorEnd(End);
  return band;
}

QLabel* NewBandText(QWidget* Parent, const char* Name) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setAttribute(Qt::WA_TranslucentBackground);
  // Titles and texts come from the programme data: never read as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

void SetPoints(QLabel* Label, int Points, TFontStyles Style) {
  TFont font{.Name = "Arial", .Style = Style, .Color = clWhite};
  font.SetSize(Points);
  SetLabelFont(Label, font);
}

// The band's text at its size, the band around it; an empty text gives a band of no height
// when Collapse.
void FitBand(TGradient* Band, QLabel* Text, int Top, bool Collapse) {
  // The label is sized first because the band is measured from it: a text of 100 by 20 gives a
  // band of 118 by 24, with the text 9 in and 2 down.
  Text->adjustSize();
  const bool empty = Collapse && Text->text().isEmpty();
  Band->setGeometry(0, Top, Text->width() + BandExtraWidth, empty ? 0 : Text->height() + BandExtraHeight);
  Band->setVisible(!empty);
  Text->move(BandExtraWidth / 2, Top + TextInset);
  Text->setVisible(!empty);
}

// Characters, not bytes: the texts are UTF-8.
std::string ShortTextOf(const std::string& Text) {
  // Sixty characters stay whole; 61 become the first 60 and three dots.
  if (Utf8Length(Text) <= TfrmOverlayInfo::ShortTextLength) return Text;
  return Utf8Left(Text, TfrmOverlayInfo::ShortTextLength) + "...";
}

}  // namespace

TRect OverlayScreen() {
  // Without a primary monitor the first one serves, and without monitors an empty rectangle.
  const std::vector<TMonitor> monitors = Screens().Monitors();
  for (const TMonitor& monitor : monitors)
    if (monitor.Primary) return monitor.Bounds;
  return monitors.empty() ? TRect{} : monitors.front().Bounds;
}

TfrmOverlayInfo::TfrmOverlayInfo(TOverlayInfoServices Services)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      services_(std::move(Services)),
      data_(std::make_unique<TVD>()) {
  setObjectName("frmOverlayInfo");
  setWindowTitle(QStringLiteral("Quorvane Info"));
  // Qt deletes the window after its close, so it has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  Gradient1 = NewBand(this, "Gradient1", 0x7A3A10, 0x2A0E02, false);
  labTitel = NewBandText(this, "labTitel");
  Gradient2 = NewBand(this, "Gradient2", 0x9C5A28, 0x3A1A06, true);
  labTime = NewBandText(this, "labTime");
  Gradient3 = NewBand(this, "Gradient3", 0x8C5020, 0x3A1A06, true);
  labShort = NewBandText(this, "labShort");
  CloseTimer = new QTimer(this);
  CloseTimer->setObjectName("CloseTimer");
  // A starting value only: ShowChannel sets the interval before it starts the timer.
  CloseTimer->setInterval(5000);
  connect(CloseTimer, &QTimer::timeout, this, [this] { CloseTimerTimer(); });

  // Set before the registration, so that an update arriving with it already finds its handler.
  data_->OnEndUpdate = [this](TVD*) { DataChanged(); };
  if (services_.Cache) services_.Cache->RegisterClient(data_.get());
}

TfrmOverlayInfo::~TfrmOverlayInfo() {
  if (OverlayInfoWindow == this) OverlayInfoWindow = nullptr;
  // A plain delete sends no close event, so the client is unregistered here; after closeEvent
  // Cache is null and this is skipped.
  if (services_.Cache) services_.Cache->UnregisterClient(data_.get());
  data_->OnEndUpdate = nullptr;
}

void TfrmOverlayInfo::ShowChannel(std::int32_t ChannelId, int X, int ShowTime, int FontSize, int Y) {
  ShowTime = std::clamp(ShowTime, ShowTimeMin, ShowTimeMax);
  channelId_ = ChannelId;
  x_ = X;
  y_ = Y;
  CloseTimer->stop();
  CloseTimer->setInterval(ShowTime * 1000);
  CloseTimer->start();

  // From the size asked for, so that a size beyond the range still gives the short text its own
  // largest size.
  const int large = std::clamp(FontSize + FontSize / 6, FontMin, FontMax);
  // A FontSize of 12 gives 12 + 2 = 14 here and 12 - 3 = 9 for the short text; 200 gives 233,
  // limited to 120, and 150, limited to 100.
  SetPoints(labTitel, large, fsBold);
  SetPoints(labTime, large, 0);
  SetPoints(labShort, std::clamp(FontSize - FontSize / 4, FontMin, ShortFontMax), 0);
  // Until new data come, a click must not open the previous channel's broadcast.
  shown_.reset();
  labTitel->setText(QString::fromStdString(WindowText(ChannelId == 0 ? TextNoChannel : TextWaiting)));
  labTime->clear();
  labShort->clear();
  // The placeholder has its place until the data come, which may be never.
  LayoutBands();

  // A TDateTime counts days, so the floor is local midnight: 45000.75 asks for 45000 to 45001. The
  // request comes last, so an answer during the call finds the channel and the placeholder in
  // place.
  const TDateTime today = std::floor(ConvertUtcToLocal(NowUtc()));
  const std::int32_t kanum = services_.Channels ? services_.Channels->GetKanumOf(ChannelId) : 0;
  data_->RequestChannelData(kanum, ChannelId, today, today + 1);
}

void TfrmOverlayInfo::DataChanged() {
  const TTVDat* running = channelId_ != 0 ? data_->FindRunningAt(channelId_, ConvertUtcToLocal(NowUtc())) : nullptr;
  // With nothing running the window keeps what it shows, be it the placeholder or an earlier
  // broadcast.
  if (!running) return;
  shown_ = std::make_unique<TTVDat>();
  shown_->Assign(running);
  labTitel->setText(QString::fromStdString(shown_->Title));
  const std::string channel = services_.Channels ? services_.Channels->GetChannelName(channelId_) : std::string();
  labTime->setText(QString::fromStdString(channel + "  " + FormatDateTime("hh:nn", shown_->Start) + " - " +
                                          FormatDateTime("hh:nn", shown_->GetEndTime())));
  labShort->setText(QString::fromStdString(ShortTextOf(shown_->ShortDescription)));
  LayoutBands();
}

void TfrmOverlayInfo::LayoutBands() {
  // From top to bottom, as each band starts where the one above ends. QRect's bottom() is top +
  // height - 1, hence the + 1: a band 30 high from 0 has its bottom at 29, and the next starts at
  // 30.
  FitBand(Gradient1, labTitel, 0, false);
  FitBand(Gradient2, labTime, Gradient1->geometry().bottom() + 1, false);
  FitBand(Gradient3, labShort, Gradient2->geometry().bottom() + 1, true);
  const int width = std::max({Gradient1->width(), Gradient2->width(), Gradient3->width()});
  resize(width, Gradient3->y() + Gradient3->height() + BottomMargin);
  PlaceOnScreen();
  ApplyRegion();
}

void TfrmOverlayInfo::PlaceOnScreen() {
  const TRect screen = OverlayScreen();
  const int screenWidth = RectWidth(screen), screenHeight = RectHeight(screen);
  // Both values count from the screen's own corner, which is added only in the move. On a screen
  // 1920 wide, a window 300 wide goes to 810 for x_ 0 and to 1620 for x_ 5000.
  int left = x_ >= 1 ? x_ : (screenWidth - width()) / 2;
  int top = y_ >= 1 ? y_ : (screenHeight - height()) / 2;
  left = std::min(left, screenWidth - width());
  top = std::min(top, screenHeight - height());
  move(screen.Left + left, screen.Top + top);
}

void TfrmOverlayInfo::ApplyRegion() {
  const auto bandRegion = [](const TGradient* Band, int Corner) {
    const QRect bounds = Band->geometry();
    // A collapsed band adds nothing to the union.
    if (bounds.height() == 0) return QRegion();
    return RoundRectRegion(bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height(),
                           Corner, Corner);
  };
  // The bottom margin and the space beside a narrower band lie in none of the regions and so
  // outside the shape.
  shape_ = bandRegion(Gradient1, CornerTitle) | bandRegion(Gradient2, CornerTime) | bandRegion(Gradient3, CornerShort);
  SetWindowRegion(*this, shape_, true);
  raise();
}

void TfrmOverlayInfo::CloseTimerTimer() {
  // A QTimer repeats by default; stopped, it cannot fire again while the deletion waits for the
  // event loop.
  CloseTimer->stop();
  close();
}

void TfrmOverlayInfo::labTitelClick() {
  if (shown_ && services_.ShowDetail) services_.ShowDetail(*shown_);
}

// The cache lets its client go at once: the window itself goes only when the event loop next
// turns, which a shutdown may not wait for.
void TfrmOverlayInfo::closeEvent(QCloseEvent* Event) {
  // Cleared before the deletion, so that a ShowCastInfo in between opens a new window and does not
  // reuse the closing one.
  if (OverlayInfoWindow == this) OverlayInfoWindow = nullptr;
  if (services_.Cache) services_.Cache->UnregisterClient(data_.get());
  services_.Cache = nullptr;
  QWidget::closeEvent(Event);
}

void TfrmOverlayInfo::mousePressEvent(QMouseEvent* Event) {
  // QLabel passes on a press it has no use for, so a click on a text arrives here as well.
  if (Event->button() == Qt::LeftButton) labTitelClick();
}

}  // namespace qv
