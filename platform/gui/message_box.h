#pragma once
// The platform's plain message box with an OK button, for the few messages that are shown
// before or outside the program's own skinned dialogs.
#include "platform/gui/service_slot.h"

#include <string>
#include <vector>

namespace qv {

class TMessageBox {
public:
  virtual ~TMessageBox() = default;
  // Shows text under the application's name and waits for OK.
  virtual void Show(const std::string& text) = 0;
  static TMessageBox& Default();
};

inline void ShowMessageBox(const std::string& text) { ScopedService<TMessageBox>::Current().Show(text); }

struct TFakeMessageBox : TMessageBox {
  std::vector<std::string> shown;
  void Show(const std::string& text) override { shown.push_back(text); }
};

}  // namespace qv
