/*
 * Draws a button's caption upright on a widget laid over the button. The button's events come in
 * through eventFilter, and Follow then matches place, visibility and stacking again.
 */
#include "recording/markslist/vertical_caption.h"

#include <QEvent>

#include "platform/gui/canvas.h"

namespace qv {

TVerticalCaption::TVerticalCaption(QWidget* Button) : QWidget(Button->parentWidget()), button_(Button) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  Button->installEventFilter(this);
  Follow();
}

void TVerticalCaption::Follow() {
  setGeometry(button_->geometry());
  // isHidden() is the button's own state; isVisible() would also be false while the parent is not
  // shown yet.
  setVisible(!button_->isHidden());
  raise();
}

void TVerticalCaption::SetText(const std::string& Text) {
  text_ = Text;
  update();
}

bool TVerticalCaption::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  if (Watched == button_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
                             type == QEvent::Hide || type == QEvent::EnabledChange || type == QEvent::ZOrderChange))
    Follow();
  return QWidget::eventFilter(Watched, Event);
}

void TVerticalCaption::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font.Color = button_->isEnabled() ? clBlack : clGray;
  // In tenths of a degree, so 90 degrees.
  canvas.Font.Escapement = 900;
  canvas.TextAlign = TA_CENTER;
  // With a width of 30 and a text height of 14, x becomes 8.
  const int height = canvas.TextHeight("A");
  // Turned counter-clockwise the text's top faces left, so it starts its height left of x.
  canvas.TextOut((width() - height) / 2, this->height() / 2, text_);
}

}  // namespace qv
