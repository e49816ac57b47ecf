#pragma once
// Which widgets count as the program's buttons (captions by text number, accelerator letters):
// push buttons, tool buttons and the program's own buttons, i.e. every Qt button that is
// neither a check box nor a radio button.
class QObject;

namespace qv {

bool IsPlainButton(const QObject* object);

}  // namespace qv
