/*
 * Translates the program's edit masks into Qt input masks and reads the field's value back through
 * the same parsed mask. ParseEditMask records for each shown position whether it is a literal, and
 * Text uses that record to drop literals and turn open places into blanks. SetEditMask must
 * therefore replace the parsed mask and Qt's mask together.
 */
#include "ui/controls/mask_edit.h"

#include <string_view>

namespace qv {
namespace {

constexpr char TimeSeparator = ':';
// A "/" in a mask shows as this character, so "00/00" appears as "__.__" while empty.
constexpr char DateSeparator = '.';

// The mask's fields, split at the ";" that no "\" escapes.
std::vector<std::string> MaskFields(const std::string& Mask) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < Mask.size(); ++i) {
    if (Mask[i] == '\\' && i + 1 < Mask.size()) {
      // The backslash stays with its character, since ParseEditMask still has to see the escape.
      fields.back() += Mask.substr(i, 2);
      // From the third field on, a ";" is ordinary text.
      ++i;
    } else if (Mask[i] == ';' && fields.size() < 3) {
      fields.emplace_back();
    } else {
      fields.back() += Mask[i];
    }
  }
  return fields;
}

// The Qt input-mask character of a mask character that stands for an input place; 0 for none.
char QtPlaceOf(char c) {
  // The two digit codes change places: Qt requires a digit for 9 and leaves it optional for 0.
  switch (c) {
    case '0': return '9';
    case '9': return '0';
    case '#': return '#';
    case 'L': return 'A';
    case 'l': return 'a';
    case 'A': return 'N';
    case 'a': return 'n';
    case 'C': return 'X';
    case 'c': return 'x';
    default: return 0;
  }
}

// A literal for Qt's input mask, escaped where Qt would read it as a place or a switch.
void AppendQtLiteral(std::string& qt, char c) {
  constexpr std::string_view meta = "AaNnXx90DdHhBb#><!\\[]{}";
  if (meta.find(c) != std::string_view::npos) qt += '\\';
  qt += c;
}

}  // namespace

// For "!90:00;1;_" the pattern is "!90:00", the Qt mask becomes "09:99;_", and Literals is true
// only for the third position.
TEditMask ParseEditMask(const std::string& Mask) {
  TEditMask result;
  const std::vector<std::string> fields = MaskFields(Mask);
  result.Pattern = fields[0];
  if (fields.size() > 1) result.SaveLiterals = fields[1] != "0";
  if (fields.size() > 2 && !fields[2].empty()) result.Blank = fields[2][0];
  std::string_view pattern = result.Pattern;
  if (pattern.empty()) return result;
  if (pattern.front() == '!') {
    result.LeadingBlanks = true;
    pattern.remove_prefix(1);
  }
  std::string& qt = result.QtMask;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Tested before the single "<", which would otherwise take the first half of the pair. Case
    // switches occupy no position, so they add nothing to Literals.
    if (c == '<' && i + 1 < pattern.size() && pattern[i + 1] == '>') {
      qt += '!';
      ++i;
    } else if (c == '>' || c == '<') {
      qt += c;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      AppendQtLiteral(qt, pattern[++i]);
      result.Literals.push_back(true);
    } else if (const char place = QtPlaceOf(c)) {
      qt += place;
      result.Literals.push_back(false);
    } else {
      AppendQtLiteral(qt, c == ':' ? TimeSeparator : c == '/' ? DateSeparator : c == '_' ? ' ' : c);
      result.Literals.push_back(true);
    }
  }
  // A pattern of switches alone has no places, and the cleared Qt mask makes IsMasked false.
  if (result.Literals.empty()) {
    qt.clear();
    return result;
  }
  qt += ';';
  qt += result.Blank;
  return result;
}

TMaskEdit::TMaskEdit(QWidget* Parent) : QLineEdit(Parent) {
  connect(this, &QLineEdit::textChanged, this, [this] {
    // OnChange is looked up at each change, so it may be assigned later or left empty.
    if (OnChange) OnChange();
  });
}

void TMaskEdit::SetEditMask(const std::string& Mask) {
  rawMask_ = Mask;
  mask_ = ParseEditMask(Mask);
  // Read before the mask changes and set again afterwards, so Qt fits the old text to the new
  // places.
  const QString kept = text();
  setInputMask(QString::fromStdString(mask_.QtMask));
  if (IsMasked()) setMaxLength(static_cast<int>(mask_.Literals.size()));
  setText(kept);
}

std::string TMaskEdit::EditText() const { return displayText().toStdString(); }

void TMaskEdit::SetEditText(const std::string& Text) {
  const QString value = QString::fromStdString(Text);
  // Stopping on equal text also lets an OnChange handler write back a repaired text without
  // setting off further changes.
  if (value == displayText()) return;
  // A repair while the user types keeps the place being typed in.
  const int cursor = cursorPosition();
  setText(value);
  setCursorPosition(cursor);
}

// With "!90:00;1;_" a field showing "_9:30" first gives " 9:30" and then "9:30"; with "0" as the
// second field it gives "930". Without a mask the text is returned untrimmed.
std::string TMaskEdit::Text() const {
  if (!IsMasked()) return text().toStdString();
  const QString shown = displayText();
  std::string value;
  for (int i = 0; i < shown.size(); ++i) {
    const bool literal = i < static_cast<int>(mask_.Literals.size()) && mask_.Literals[static_cast<std::size_t>(i)];
    if (literal && !mask_.SaveLiterals) continue;
    const QString c = shown.mid(i, 1);
    value += !literal && c == QChar(mask_.Blank) ? std::string(" ") : c.toStdString();
  }
  if (mask_.LeadingBlanks) {
    value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
  } else {
    // If there are only blanks, npos + 1 wraps to 0 and the whole value is erased.
    value.erase(value.find_last_not_of(' ') + 1);
  }
  return value;
}

void TMaskEdit::SetText(const std::string& Text) { setText(QString::fromStdString(Text)); }

TDateTime ReadMaskEditTime(TMaskEdit& Edit) {
  std::string text = Edit.EditText();
  const TDateTime time = ReadMaskEditTime(text);
  // Called even when nothing was repaired; SetEditText ignores an equal text, so the cursor stays
  // put.
  Edit.SetEditText(text);
  return time;
}

}  // namespace qv
