// The channel list's mouse, keys and inline editor.
#include "ui/channellist/channel_box.h"

#include "platform/gui/guarded_application.h"
#include "platform/gui/virtual_key.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

namespace qv {
namespace {

constexpr int CheckBoxRoom = 46;

bool IsNavigationKey(int vk) { return vk >= VK_PRIOR && vk <= VK_DOWN; }

// The editor's keys that the box takes: with Ctrl, Tab, Enter and the page and arrow keys; a
// plain Enter.
bool ForTheBox(const QKeyEvent& event) {
  const int vk = VirtualKeyOf(event);
  if (event.modifiers() & Qt::ControlModifier) return vk == VK_TAB || vk == VK_RETURN || IsNavigationKey(vk);
  return vk == VK_RETURN;
}

}  // namespace

void TChannelBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
  PlaceEditor();
}

void TChannelBox::scrollContentsBy(int, int) {
  viewport()->update();
  PlaceEditor();
}

void TChannelBox::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPoint at = event->position().toPoint();
  const int index = RowAt(at.y());
  // A right-click makes its row the current one, so the menu that follows is for the row under
  // the mouse; on a row of the selection it keeps the selection.
  if (event->button() == Qt::RightButton && index >= 0 && !Row(index).Selected) ClickRow(index);
  if (event->button() != Qt::LeftButton) return;
  if (index >= 0 && checkBoxes_ && at.x() < CheckBoxRoom) {
    ToggleCheck(index);
    return;
  }
  if (index >= 0) ClickRow(index, event->modifiers());
  StartDrag(at, event->modifiers());
}

void TChannelBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (OnMouseMove) OnMouseMove(at);
  if (event->buttons() & Qt::LeftButton) DragTo(at);
  const int index = RowAt(at.y());
  if (index < 0) return;
  TChannel* channel = Row(index).Channel;
  if (channel != hotChannel_) {
    previousHotChannel_ = hotChannel_;
    hotChannel_ = channel;
  }
}

void TChannelBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDblClick) OnDblClick();
  if (event->button() != Qt::LeftButton || RowAt(event->position().toPoint().y()) < 0) return;
  // A partner that refuses the channels says why; the box goes on.
  if (partner_) RunGuarded([this] { TransferSelected(); });
  if (partnerOf_) DeleteSelected();
}

void TChannelBox::keyPressEvent(QKeyEvent* event) {
  const int vk = VirtualKeyOf(*event);
  if (checkBoxes_ && event->key() == Qt::Key_Space && focusedRow_ >= 0) ToggleCheck(focusedRow_);
  HandleKey(vk);
  if (!IsNavigationKey(vk) && vk != VK_RETURN) QAbstractScrollArea::keyPressEvent(event);
}

void TChannelBox::HandleKey(int vk) {
  // The list's own moves first.
  if (IsNavigationKey(vk) && vk != VK_LEFT && vk != VK_RIGHT && !rows_.empty()) {
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight_));
    int target = focusedRow_;
    if (vk == VK_UP) target = focusedRow_ - 1;
    if (vk == VK_DOWN) target = focusedRow_ + 1;
    if (vk == VK_PRIOR) target = focusedRow_ - page;
    if (vk == VK_NEXT) target = focusedRow_ + page;
    if (vk == VK_HOME) target = 0;
    if (vk == VK_END) target = RowCount() - 1;
    target = std::clamp(target, 0, RowCount() - 1);
    ClickRow(target);
    ScrollRowIntoView(target);
  }
  if (!editor_ || vk == VK_BACK || vk == VK_TAB || IsNavigationKey(vk)) return;
  if (vk == VK_RETURN) {
    if (hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
    else setFocus(Qt::OtherFocusReason);
  } else if ((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90) || (vk >= 97 && vk <= 122)) {
    editor_->setFocus(Qt::OtherFocusReason);
  }
}

void TChannelBox::SetEditor(QWidget* Value) {
  if (Value == editor_) return;
  if (editor_) editor_->removeEventFilter(this);
  editor_ = Value;
  multiSelect_ = false;
  if (qobject_cast<QComboBox*>(editor_)) editor_->installEventFilter(this);
  // Its row height follows the editor, so it is applied again even when it was 800 before.
  styleType_ = 0;
  SetStyleType(800);
}

bool TChannelBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && event->type() == QEvent::KeyPress) return HandleEditorKey(static_cast<QKeyEvent*>(event));
  if (watched == editor_ && event->type() == QEvent::KeyRelease) return HandleEditorKeyUp(static_cast<QKeyEvent*>(event));
  return QAbstractScrollArea::eventFilter(watched, event);
}

bool TChannelBox::HandleEditorKey(QKeyEvent* event) {
  const bool forwarded = ForTheBox(*event);
  if (forwarded) HandleKey(VirtualKeyOf(*event));
  return forwarded;
}

bool TChannelBox::HandleEditorKeyUp(QKeyEvent* event) {
  // Any other key may have changed the text, Backspace, Space, umlauts and punctuation too:
  // each one stores it, so the channel keeps the text as it stands.
  if (!ForTheBox(*event)) StoreEditorContents(currentChannel_);
  return false;
}

void TChannelBox::PlaceEditor() {
  if (!editor_) return;
  if (focusedRow_ < 0) {
    editor_->hide();
    return;
  }
  const int top = RowTop(focusedRow_) + 2;
  const int width = viewport()->width();
  editor_->move(EditorLeft - 1, top + y());
  editor_->resize(std::max(0, width - EditorLeft), editor_->height());
  editor_->setVisible(top >= 0 && top + editor_->height() <= height());
}

void TChannelBox::StoreEditorContents(TChannel* channel) {
  auto* combo = qobject_cast<QComboBox*>(editor_);
  if (!combo || !channel) return;
  const QString text = combo->currentText();
  channel->EditText = text.toStdString();
  // The item the text names, none for a text of its own; choosing none empties Qt's field,
  // so the typed text and its cursor are put back.
  if (const int named = combo->findText(text); named != combo->currentIndex()) {
    QLineEdit* field = combo->lineEdit();
    const int cursor = field ? field->cursorPosition() : 0;
    combo->setCurrentIndex(named);
    if (field && field->text() != text) {
      field->setText(text);
      field->setCursorPosition(cursor);
    }
  }
  const int index = combo->currentIndex();
  const std::int32_t item = index < 0 ? 0 : combo->itemData(index).toInt();
  channel->EditTag = index < 0 ? 0 : (OnEditorAssignTagObj ? OnEditorAssignTagObj(index, item) : item);
}

void TChannelBox::LoadEditorContents(TChannel* channel) {
  auto* combo = qobject_cast<QComboBox*>(editor_);
  if (!combo || !channel) return;
  combo->setCurrentIndex(channel->EditTag == 0 ? -1 : combo->findData(channel->EditTag));
  if (combo->isEditable()) combo->setEditText(QString::fromStdString(channel->EditText));
}

}  // namespace qv
