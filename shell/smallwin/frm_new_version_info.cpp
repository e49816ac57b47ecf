/*
 * Slides a small frameless notice into view, holds it, slides it out again and then tells the
 * start window that it is finished. ShowNewVersion fills in the texts, places the window and
 * starts timer1_; from there Timer1Timer drives the stages, which are kept in phase_, stayCount_
 * and done_. Mouse movement comes in through eventFilter and PointerMoved, which restart the wait
 * and raise the opacity that ApproachTargetAlpha works towards.
 */
#include "shell/smallwin/frm_new_version_info.h"

#include "download/editions/modifier.h"
#include "download/inventory/brandpack.h"
#include "foundation/support/language.h"
#include "platform/core/program_messages.h"
#include "platform/gui/font.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/screens.h"
#include "shell/smallwin/rounded_region.h"
#include "ui/controls/custom_shape.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/gradient.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>

namespace qv {
namespace {

constexpr int NoticeWidth = 267;
constexpr int NoticeHeight = 86;
constexpr TColor NoticeColor = 15066597;
constexpr TColor MediumGrey = 0x808080;
constexpr int CornerRadius = 14;
constexpr int TextLeft = 10;
constexpr int MinimumAlpha = 5;
constexpr std::int32_t TextNewVersion = 114390000;
constexpr std::int32_t TextDownload = 114390001;

// Falls back to the first monitor when none is marked primary, and to a fixed 1024 by 768 area
// when there is no monitor at all.
TRect PrimaryWorkArea() {
  for (const TMonitor& monitor : Screens().Monitors())
    if (monitor.Primary) return monitor.WorkArea;
  const std::vector<TMonitor> monitors = Screens().Monitors();
  return monitors.empty() ? TRect{0, 0, 1024, 768} : monitors.front().WorkArea;
}

}  // namespace

// The brandpack, edition and language may each be null; ShowNewVersion then skips the texts or
// link they would supply.
TfrmNewVersionInfo::TfrmNewVersionInfo(QWidget* owner, HWND startWindow, const TBrandpack* brandpack,
                                       const TModifier* edition, const TLanguage* language)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      startWindow_(startWindow),
      brandpack_(brandpack),
      edition_(edition),
      language_(language) {
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToQColor(NoticeColor));
  setPalette(colours);
  resize(NoticeWidth, NoticeHeight);

  Gradient1 = new TGradient(this);
  Gradient1->SetHorizontal(false);
  Gradient1->SetColorBegin(NoticeColor);
  Gradient1->SetColorEnd(MediumGrey);
  Gradient1->setGeometry(0, 0, NoticeWidth, NoticeHeight);

  CustomShape1 = new TCustomShape(this);
  CustomShape1->SetShape(TShapeType::stRoundRect);
  CustomShape1->SetRoundSize(CornerRadius);
  CustomShape1->SetPen({MediumGrey, 2, TPenStyle::psSolid});
  // The clear brush lets the gradient show through. The shape is created after the gradient and so
  // lies above it.
  CustomShape1->SetBrush({clWhite, TBrushStyle::bsClear});
  CustomShape1->setGeometry(0, 0, NoticeWidth, NoticeHeight);

  TFont bold;
  bold.Name = "Tahoma";
  bold.Style = fsBold;
  Label2 = new QLabel(this);
  Label2->setFont(ToQFont(bold));
  Label2->setGeometry(TextLeft, 8, NoticeWidth - 2 * TextLeft, 16);

  TFont plain;
  plain.Name = "Tahoma";
  Label1 = new QLabel(this);
  Label1->setFont(ToQFont(plain));
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1->setGeometry(TextLeft, 28, NoticeWidth - 2 * TextLeft, 32);

  hll = new THyperlinkLabel(this);
  hll->SetFont(plain);
  hll->SetCaption("Download");
  hll->SetMouseOverChange(TMouseOverChange::moColorStyle);
  hll->SetHyperlinkMouseOverColor(clBlue);
  hll->SetHyperlinkMouseOverFStyles(fsBold | fsUnderline);
  hll->setGeometry(TextLeft, 62, 120, 16);

  // Must run after all the controls exist. Moves over a control go to that control, not to the
  // window, and without tracking they arrive only while a button is held.
  for (QWidget* control : findChildren<QWidget*>()) {
    control->setMouseTracking(true);
    control->installEventFilter(this);
  }
  setMouseTracking(true);
  installEventFilter(this);

  timer1_.setInterval(TimerIntervalMs);
  QObject::connect(&timer1_, &QTimer::timeout, [this] { Timer1Timer(); });

  // FormCreate.
  SetRoundedRegion(*this, CornerRadius);
  workArea_ = PrimaryWorkArea();
}

void TfrmNewVersionInfo::ShowNewVersion(const std::string& versionText) {
  if (brandpack_) hll->SetHyperlink(!brandpack_->ProductUrl.empty() ? brandpack_->ProductUrl : brandpack_->FirmUrlText);
  if (edition_) Label2->setText(QString::fromStdString(edition_->ProductTitle));
  // With no language loaded, the link keeps its built-in "Download" caption.
  if (language_ && language_->LoadedId != 0) {
    Label1->setText(QString::fromStdString(language_->GetText(TextNewVersion) + " (" + versionText + ")"));
    hll->SetCaption(language_->GetText(TextDownload));
  }
  Label1->resize(width() - Label1->x() - 10, Label1->height());
  // Set before show so that the notice does not flash up at full opacity.
  SetAlpha(MinimumAlpha);
  show();
  move(workArea_.Right - width(), workArea_.Bottom - workArea_.Top);
  timer1_.start();
}

void TfrmNewVersionInfo::Timer1Timer() {
  // With a work area from 0 to 1040 and a height of 86, the notice rises from 1040 to 954.
  const int raisedTop = workArea_.Bottom - workArea_.Top - height();
  const int loweredTop = workArea_.Bottom - workArea_.Top;
  if (phase_ == 0) {
    if (y() > raisedTop)
      move(x(), y() - Step);
    else
      phase_ = 1;
    ApproachTargetAlpha();
    update();
  } else if (stayCount_ < StayTicks) {
    // PointerMoved sets the count back to 0, so the notice stays while the pointer keeps moving
    // over it.
    ++stayCount_;
    ApproachTargetAlpha();
  } else if (!done_) {
    // A pointer move during the way down also resets stayCount_; the next tick then waits again at
    // the height reached so far.
    if (y() < loweredTop)
      move(x(), y() + Step);
    else
      done_ = true;
    if (alpha_ > MinimumAlpha) SetAlpha(alpha_ - 5);
    update();
  } else {
    // Stopping the timer keeps later ticks from posting the message again.
    timer1_.stop();
    hide();
    PostMessage(startWindow_, WM_QV_STARTCOMMAND, scNewVersionNotice, 0);
  }
}

void TfrmNewVersionInfo::PointerMoved() {
  stayCount_ = 0;
  targetAlpha_ = 255;
}

bool TfrmNewVersionInfo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) PointerMoved();
  return QWidget::eventFilter(watched, event);
}

void TfrmNewVersionInfo::ApproachTargetAlpha() {
  // Goes a twelfth of the remaining gap, held between 1 and 10. From 5 to 255 the gap of 250 gives
  // 20, cut to 10; a gap of 60 gives 5; a gap under 12 gives 0, raised to 1 so that the target is
  // reached. It never lowers the opacity.
  if (alpha_ < targetAlpha_) SetAlpha(alpha_ + std::clamp((targetAlpha_ - alpha_) / 12, 1, 10));
}

void TfrmNewVersionInfo::SetAlpha(int alpha) {
  alpha_ = alpha;
  setWindowOpacity(alpha / 255.0);
}

}  // namespace qv
