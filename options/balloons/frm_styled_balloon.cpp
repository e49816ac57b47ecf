/*
 * Puts a hint balloon on top of the fading popup base: a gradient, a rounded frame, an icon and
 * one line of text. ShowBalloon fits the width to the text, starts the fade-in and stamps
 * LastActivity. From then on a 100 ms timer compares the stamp with the clock and starts the
 * fade-out after enough quiet time, while mouse moves over the gradient renew the stamp.
 */
#include "options/balloons/frm_styled_balloon.h"

#include <QEvent>
#include <QStyle>

#include "platform/core/clock.h"
#include "platform/gui/control_mouse.h"
#include "platform/gui/qt_color.h"
#include "ui/controls/custom_shape.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr int BalloonWidth = 328, BalloonHeight = 34;
constexpr int TextLeft = 45;

}  // namespace

TfrmStyledBalloon::TfrmStyledBalloon(QWidget* Parent) : TfrmStyler(Parent) {
  setObjectName("frmStyledBalloon");
  resize(BalloonWidth, BalloonHeight);
  Gradient1 = new TGradient(this);
  Gradient1->setObjectName("Gradient1");
  Gradient1->SetRadial(true);
  Gradient1->setMouseTracking(true);
  CustomShape1 = new TCustomShape(this);
  CustomShape1->setObjectName("CustomShape1");
  CustomShape1->SetShape(TShapeType::stRoundRect);
  CustomShape1->SetRoundSize(8);
  CustomShape1->SetBrush(TBrush{.Style = TBrushStyle::bsClear});
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(12, 6, 22, 22);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(22, 22));
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->move(TextLeft, 10);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(9);
  Label1->setFont(font);
  Label1->setAttribute(Qt::WA_TranslucentBackground);
  // The frame and the text let the mouse through to the gradient, which keeps the balloon.
  for (QWidget* over : std::initializer_list<QWidget*>{CustomShape1, Image1, Label1})
    over->setAttribute(Qt::WA_TransparentForMouseEvents);
  TControlMouse::Of(Gradient1).OnMouseMove = [this](QWidget*, int, int) { Gradient1MouseMove(); };
  connect(&autoHideTimer_, &QTimer::timeout, this, [this] { AutoHideTick(); });
  // Has to come last: it calls the virtual InitStyle, which already works on the gradient, the
  // frame and the timer made above.
  FormCreate();
}

void TfrmStyledBalloon::InitStyle() {
  // Replaces the 8 that FormCreate has just set; FormCreate cuts the window region afterwards, so
  // 6 is what counts.
  Roundness = 6;
  DisplaySeconds = 8;
  LastActivity = 0;
  hide();
  autoHideTimer_.stop();
  autoHideTimer_.setInterval(100);
  Gradient1->setGeometry(rect());
  CustomShape1->setGeometry(rect());
  TColor pen = clBlack;
  if (const TSkinNew* skin = WindowServices().Skin) {
    skin->SkinGradient(Gradient1);
    pen = skin->ColTextStd;
  }
  CustomShape1->SetPen(TPen{.Color = pen});
  OwnerControl = nullptr;
}

void TfrmStyledBalloon::ShowBalloon(QWidget* Owner, int Left, int Top, const std::string& Text, const std::string&) {
  OwnerControl = Owner;
  SetFadeInterval(25);
  Label1->setText(QString::fromStdString(Text));
  QPalette palette = Label1->palette();
  palette.setColor(QPalette::WindowText, ToQColor(WindowServices().Skin ? WindowServices().Skin->ColTextStd : clWhite));
  Label1->setPalette(palette);
  Label1->adjustSize();
  // The right margin is one text height: a label 200 wide and 14 high gives 45 + 200 + 14 = 259.
  // adjustSize must have run before. The window region follows later, on the first fade step.
  resize(Label1->x() + Label1->width() + Label1->height(), height());
  Gradient1->setGeometry(rect());
  CustomShape1->setGeometry(rect());
  ShowLeft = Left;
  ShowTop = Top;
  StartShow();
  LastActivity = GetTickCount();
  autoHideTimer_.start();
}

void TfrmStyledBalloon::AutoHideTick() {
  // The comparison is strict: with a stamp of 1000000 and 8 seconds, 1008000 still keeps the
  // balloon and 1008001 hides it.
  if (GetTickCount() > LastActivity + static_cast<std::uint32_t>(DisplaySeconds) * 1000) {
    autoHideTimer_.stop();
    StartHide();
  }
}

void TfrmStyledBalloon::Gradient1MouseMove() { LastActivity = GetTickCount(); }

bool TfrmStyledBalloon::event(QEvent* Event) {
  const bool handled = TfrmStyler::event(Event);
  if (Event->type() == QEvent::WindowActivate && OwnerControl) {
    // The owner's window takes its own focused control back.
    OwnerControl->window()->activateWindow();
    // An owner that is itself a window is left out, since focusing it would take the focus from
    // the control inside it.
    if (!OwnerControl->isWindow()) OwnerControl->setFocus();
  }
  return handled;
}

}  // namespace qv
