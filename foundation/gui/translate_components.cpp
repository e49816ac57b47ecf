/*
 * Walks the object tree from a root and gives each component the text whose number it carries.
 * TranslateTree visits the objects and TranslateOne chooses by type how a text is set. What must
 * last between passes is kept in properties of the objects themselves, so a pass can be repeated
 * after a language change.
 */
#include "foundation/gui/translate_components.h"

#include "foundation/gui/plain_button.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace qv {
namespace {

// A missing property or one that is no integer fails the conversion and gives 0, which the callers
// take as no number.
int Tag(const QObject* object, const char* property = TagProperty) {
  bool ok = false;
  const int tag = object->property(property).toInt(&ok);
  return ok ? tag : 0;
}

// The text of the number, or the number itself when the language has none; line breaks as Qt
// shows them.
QString Text(const TLanguage& language, int number) {
  const std::string text = language.GetText(number);
  if (text.empty()) return QString::number(number);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void TranslateHint(const TLanguage& language, QWidget* button) {
  bool isNumber = false;
  const int number = button->toolTip().toInt(&isNumber);
  // After the first pass the tip is normally text, so the stored number stays. A missing text
  // leaves its own number as the tip, and storing that again changes nothing.
  if (isNumber && number != 0) button->setProperty(HintTagProperty, number);
  const int hint = Tag(button, HintTagProperty);
  button->setToolTip(hint != 0 ? Text(language, hint) : QString());
}

void TranslateOne(const TLanguage& language, QObject* object) {
  const int tag = Tag(object);
  if (auto* action = qobject_cast<QAction*>(object)) {
    if (tag != 0) action->setText(Text(language, tag));
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    // Goes through the menu's action list because an action may be owned by another object and so
    // not be among the children.
    for (QAction* item : menu->actions()) TranslateOne(language, item);
  } else if (auto* checkBox = qobject_cast<QCheckBox*>(object)) {
    if (tag != 0) checkBox->setText(Text(language, tag));
  } else if (IsPlainButton(object)) {
    // The cast needs no check, as IsPlainButton accepts only objects that are a QAbstractButton.
    auto* button = static_cast<QAbstractButton*>(object);
    if (tag != 0) button->setText(Text(language, tag));
    TranslateHint(language, button);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    if (tag != 0) label->setText(Text(language, tag));
  } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
    if (tag != 0) {
      // addItems appends, so the entries of the previous language must go first.
      combo->clear();
      combo->addItems(Text(language, tag).split(QChar('\n')));
    }
  } else if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow()) {
    if (tag != 0) widget->setWindowTitle(Text(language, tag));
  }
}

void TranslateTree(const TLanguage& language, QObject* object) {
  TranslateOne(language, object);
  for (QObject* child : object->children()) TranslateTree(language, child);
}

}  // namespace

void TranslateComponents(const TLanguage& language, QObject* root) {
  if (root && language.Current()) TranslateTree(language, root);
}

}  // namespace qv
