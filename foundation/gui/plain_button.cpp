/*
 * Decides by Qt type casts alone, so a null object fails the first one and is no button.
 */
#include "foundation/gui/plain_button.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

namespace qv {

bool IsPlainButton(const QObject* object) {
  return qobject_cast<const QAbstractButton*>(object) && !qobject_cast<const QCheckBox*>(object) &&
         !qobject_cast<const QRadioButton*>(object);
}

}  // namespace qv
