#pragma once
// The platform's message box: a text, a caption and the MB_* flags that choose buttons and
// icon; the answer is the pressed button's ID*. Tests install the fake, which answers at once.
#include "platform/gui/service_slot.h"

#include <string>
#include <vector>

namespace qv {

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
// Boxes with one Abort or one Cancel button, which the platform's MB_* button sets lack; the
// program's own dialogs offer them.
constexpr unsigned MBX_ABORTONLY = 0x10000000;
constexpr unsigned MBX_CANCELONLY = 0x20000000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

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
