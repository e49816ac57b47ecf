/*
 * Callers reach the clipboard through Clipboard(), which asks ScopedService for the current
 * implementation; Default returns the Qt-backed one, while TFakeClipboard keeps text in memory and
 * counts the writes.
 */
#pragma once
// The clipboard's text.
#include "platform/gui/service_slot.h"

#include <string>

namespace qv {

class TClipboard {
public:
  virtual ~TClipboard() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  static TClipboard& Default();
};

inline TClipboard& Clipboard() { return ScopedService<TClipboard>::Current(); }

struct TFakeClipboard : TClipboard {
  std::string text;
  int sets = 0;
  std::string Text() const override { return text; }
  void SetText(const std::string& value) override {
    text = value;
    ++sets;
  }
};

}  // namespace qv
