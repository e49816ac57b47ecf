#pragma once
// What every skinned window uses of the program's services, in one place: the start sequence
// fills it once the services exist (and empties what it frees); tests fill only what they need.
// A service left empty is skipped: no skin, no translation, no speech hooks. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace qv {

class TLanguage;
class TSkinNew;

// The edition's switches the windows follow.
struct TWindowFeatures {
  bool Help = true;
  bool Maximize = true;
  bool Minimize = true;
  bool KeepWindowPos = true;
};

struct TWindowServices {
  TSkinNew* Skin = nullptr;          // GlobalSkin
  TLanguage* Language = nullptr;     // GlobalLanguage
  TWindowFeatures Features;          // from the edition object
  std::string HelpFile;              // the application's help file
  // The speech service hooks a window's buttons (TSpeech.HookButtons).
  std::function<void(QWidget& window)> HookButtons;
  // The main window: on several monitors in mode 0, restored windows join its monitor.
  QWidget* MainWindow = nullptr;
  // The maximise and positioning rule on several monitors (0..3), from the user settings.
  std::uint8_t MultiMonitorMode = 0;
  // From the user settings: stored positions are taken as stored, even off every screen.
  bool AllowWindowsOffScreen = false;
};

TWindowServices& WindowServices();

// The loaded language's text of the number; empty while no language is loaded.
std::string WindowText(std::int32_t Id);

}  // namespace qv
