#pragma once
// One control a page script created, with where it slides to and from; it owns the control
// and frees it with itself.
#include <cstdint>
#include <string>

#include <QPointer>
#include <QWidget>

#include "platform/gui/font.h"

namespace qv {

// The control types a script can declare.
enum class TScriptControlType {
  SkinSpeedButton,  // "tspeedbutton97"
  SpeedButton,      // "tspeedbutton"
  Button,           // "tbutton"
  BackButton,       // "tbtnback"
  ForwardButton,    // "tbtnforw"
  ComboBox,         // "tcombobox"
  Edit,             // "tedit"
  MaskEdit,         // "tmaskedit"
  CheckBox,         // "tcheckbox"
  Shape,            // "tcustomshape"
  Label,            // "tlabel"
  Hyperlink,        // "thyperlink"
  Image,            // "timage"
};

// Directions of FadeIn and FadeOut.
constexpr std::uint8_t fdNone = 0, fdTop = 1, fdLeft = 2, fdRight = 3, fdBottom = 4;
// Kinds.
constexpr std::uint8_t pkOrdinary = 0, pkBack = 1, pkForward = 2;

class TPageObj {
public:
  TPageObj(QWidget* Control, TScriptControlType Type);
  ~TPageObj();
  TPageObj(const TPageObj&) = delete;
  TPageObj& operator=(const TPageObj&) = delete;

  QPointer<QWidget> Control;
  TScriptControlType Type;
  std::uint8_t FadeIn = fdNone;
  std::uint8_t FadeOut = fdNone;
  int X = 0, Y = 0;
  std::string OnClickText;
  std::uint8_t Kind = pkOrdinary;
  bool Shown = true;
  // The control's tag: a language-text number for its caption.
  std::int32_t Tag = 0;
  // The font the script gave the control, in the program's form.
  TFont Font;
  // Labels, hyperlinks and images size themselves to their content until given a size.
  bool AutoSize = true;
  // The masked edit's mask as the script gives it.
  std::string EditMask;
  // The engine's click handler is connected.
  bool ClickBound = false;

  bool IsButton() const;
  bool IsSpeedButton() const;
  bool IsLabel() const;  // plain and hyperlink labels
};

}  // namespace qv
