#include "recording/markslist/vertical_caption.h"

#include <QEvent>

#include "platform/gui/canvas.h"

namespace qv {

TVerticalCaption::TVerticalCaption(QWidget* Button) : QWidget(Button) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_TranslucentBackground);
  resize(Button->size());
  Button->installEventFilter(this);
}

void TVerticalCaption::SetText(const std::string& Text) {
  text_ = Text;
  update();
}

bool TVerticalCaption::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == parent() && Event->type() == QEvent::Resize) resize(parentWidget()->size());
  return QWidget::eventFilter(Watched, Event);
}

void TVerticalCaption::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font.Color = parentWidget()->isEnabled() ? clBlack : clGray;
  canvas.Font.Escapement = 900;
  canvas.TextAlign = TA_CENTER;
  const int height = canvas.TextHeight("A");
  // Turned counter-clockwise the text's top faces left, so it starts its height left of x.
  canvas.TextOut((width() - height) / 2, this->height() / 2, text_);
}

}  // namespace qv
