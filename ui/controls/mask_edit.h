#pragma once
// TMaskEdit: a text field that only takes what its edit mask allows, on a Qt line edit. The mask
// is the program's own language, "mask;save-literals;blank" (for example "!90:00;1;_" for a
// clock time or "00000;1; " for a postal code):
//   0 digit, 9 optional digit, # optional digit or sign, L letter, l optional letter, A letter
//   or digit, a optional one, C any character, c optional one; > upper case and < lower case
//   for what follows, <> neither; \ takes the next character as it stands; : and / are the time
//   and date separators; _ stands for a blank; ! at the start puts the blanks of Text in front
//   instead of behind; every other character is a literal shown in the field.
// The second field "0" keeps the literals out of Text (any other value, or none, keeps them);
// the third is the character shown in the places still open ("_" when missing).
#include <functional>
#include <string>
#include <vector>

#include <QLineEdit>

#include "foundation/time/date_time_utils.h"

namespace qv {

// The parts of an edit mask and its form for Qt's input mask.
struct TEditMask {
  std::string Pattern;        // the mask field as given
  bool SaveLiterals = true;
  char Blank = '_';
  bool LeadingBlanks = false; // the mask starts with "!"
  // Per position of the edit text: true where the mask shows a literal.
  std::vector<bool> Literals;
  std::string QtMask;         // for QLineEdit::setInputMask; empty for an empty mask
};

// Splits an edit mask at its unescaped ";" into its fields and translates it.
TEditMask ParseEditMask(const std::string& Mask);

class TMaskEdit : public QLineEdit {
public:
  explicit TMaskEdit(QWidget* Parent = nullptr);

  // Every change of the text, typed or set.
  std::function<void()> OnChange;

  const std::string& EditMask() const { return rawMask_; }
  // Keeps as much of the present text as the new mask takes.
  void SetEditMask(const std::string& Mask);
  bool IsMasked() const { return !mask_.QtMask.empty(); }
  bool SaveLiterals() const { return mask_.SaveLiterals; }
  char MaskBlank() const { return mask_.Blank; }

  // The text as shown, the open places holding the blank character.
  std::string EditText() const;
  void SetEditText(const std::string& Text);
  // The value: open places as blanks, cut from the end (from the front with "!"), literals
  // left out unless the mask saves them.
  std::string Text() const;
  void SetText(const std::string& Text);

private:
  std::string rawMask_;  // as set, with its fields
  TEditMask mask_;
};

// Repairs an "hh:mm" field (ReadMaskEditTime of foundation/time), writes the repaired text back
// when it changed and returns the time of day it shows.
TDateTime ReadMaskEditTime(TMaskEdit& Edit);

}  // namespace qv
