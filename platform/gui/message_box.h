#pragma once
// The platform's message box: a text, a caption and the MB_* flags that choose buttons and
// icon; the answer is the pressed button's ID*. Tests install the fake, which answers at once.
#include "platform/gui/service_slot.h"

#include <string>
#include <vector>

namespace qv {

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr int IDOK = 1;

class TMessageBox {
public:
  virtual ~TMessageBox() = default;
  virtual int Show(const std::string& text, const std::string& caption, unsigned flags) = 0;
  // A modal Qt message box.
  static TMessageBox& Default();
};

inline int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return ScopedService<TMessageBox>::Current().Show(text, caption, flags);
}

struct TFakeMessageBox : TMessageBox {
  struct TShown {
    std::string text;
    std::string caption;
    unsigned flags = 0;
  };
  int answer = IDOK;
  std::vector<TShown> shown;
  int Show(const std::string& text, const std::string& caption, unsigned flags) override {
    shown.push_back({text, caption, flags});
    return answer;
  }
};

}  // namespace qv
