#pragma once
// What the start sequence asks of the start window: its handle, the start display, the
// heartbeat and the welcome window of a first start.
#include <cstdint>
#include <string>

#include "platform/core/messages.h"

namespace qv {

// The step marks of the start display, made visible as the steps complete.
enum class TStepMark { Skin, Favorites, Channels, Recorders, Book };

struct TWelcomeResult {
  bool Success = false;
  std::uint16_t Country = 0;
  std::int32_t PostalCode = 0;
  // The language chosen on the first page (already active); 0 when none was chosen.
  std::uint16_t Language = 0;
  bool DialUp = false;
  // Marks or settings of an older installation were taken over.
  bool Imported = false;
};

class IStartHost {
public:
  virtual ~IStartHost() = default;
  virtual HWND Handle() const = 0;
  virtual void ShowProgress(int Percent, const std::string& Text) = 0;
  virtual void ShowStartWindow() = 0;
  virtual void HideStartWindow() = 0;
  virtual void ShowStepMark(TStepMark Mark) = 0;
  // The start mode that waits in the tray: StartState 0, the start window and the
  // application's top-level window hidden.
  virtual void WaitInTray() = 0;
  virtual void StartHeartbeat() = 0;
  // Runs the welcome window modally.
  virtual TWelcomeResult RunWelcome(std::int32_t PostalCode) = 0;
};

}  // namespace qv
