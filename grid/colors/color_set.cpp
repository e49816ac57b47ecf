/*
 * Converts a colour set to and from its one-line text. Reading takes two steps:
 * ParseColorSetFields turns the whole line into converted fields, and ApplyColorSetField later
 * writes one such field into a set, so a line that throws halfway has not touched a set. Reading
 * and writing share the ColorKeys table, which ties each colour key to its TColorSet member.
 */
#include "grid/colors/color_set.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "foundation/base/str_to_int.h"

namespace qv {

namespace {

// The key carries its "=", which keeps a prefix match exact: "TxtTime=$0" does not start with
// "Txt=", nor "TintGreen2=" with "TintGreen=".
struct TColorKey {
  std::string_view key;
  TColor TColorSet::*field;
};

// In the order of the written line.
constexpr std::array<TColorKey, 20> ColorKeys{{
    {"GroundAll=", &TColorSet::GroundAll},   {"GroundCell=", &TColorSet::GroundCell},
    {"Night1=", &TColorSet::Night1},         {"Night2=", &TColorSet::Night2},
    {"Morn1=", &TColorSet::Morn1},           {"Morn2=", &TColorSet::Morn2},
    {"Day1=", &TColorSet::Day1},             {"Day2=", &TColorSet::Day2},
    {"Eve1=", &TColorSet::Eve1},             {"Eve2=", &TColorSet::Eve2},
    {"TintSigned=", &TColorSet::TintSigned}, {"TintGreen=", &TColorSet::TintGreen},
    {"TintGreen2=", &TColorSet::TintGreen2}, {"Txt=", &TColorSet::Txt},
    {"TxtTime=", &TColorSet::TxtTime},       {"TxtSel=", &TColorSet::TxtSel},
    {"FocusCol1=", &TColorSet::FocusCol1},   {"FocusCol2=", &TColorSet::FocusCol2},
    {"FocusGrnd=", &TColorSet::FocusGrnd},   {"FocusText=", &TColorSet::FocusText},
}};

constexpr std::size_t MaxValueLength = 255;

// The field must start with key, as the callers have checked; substr throws for a field shorter
// than the key.
std::string_view ValueAfter(std::string_view field, std::string_view key) {
  return field.substr(key.size()).substr(0, MaxValueLength);
}

}  // namespace

std::vector<TColorSetField> ParseColorSetFields(std::string_view line) {
  std::vector<TColorSetField> fields;
  for (std::size_t end = line.find(';'); end != std::string_view::npos; end = line.find(';')) {
    std::string_view text = line.substr(0, end);
    // The piece is taken off before it is examined, so the continue for an unknown key still moves
    // on to the next one.
    line.remove_prefix(end + 1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);

    TColorSetField field;
    if (text.starts_with("ID=")) {
      field.Kind = TColorSetField::TKind::Id;
      field.Id = static_cast<std::uint8_t>(StrToInt(ValueAfter(text, "ID=")));
    } else if (text.starts_with("Name=")) {
      field.Kind = TColorSetField::TKind::Name;
      field.Name = std::string(ValueAfter(text, "Name="));
    } else {
      const auto key = std::find_if(ColorKeys.begin(), ColorKeys.end(),
                                    [&](const TColorKey& k) { return text.starts_with(k.key); });
      if (key == ColorKeys.end()) continue;
      field.Kind = TColorSetField::TKind::Color;
      field.Color = key->field;
      field.Value = StringToColor(ValueAfter(text, key->key));
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

void ApplyColorSetField(TColorSet& set, const TColorSetField& field) {
  switch (field.Kind) {
    case TColorSetField::TKind::Id: set.ID = field.Id; break;
    case TColorSetField::TKind::Name: set.Name = field.Name; break;
    case TColorSetField::TKind::Color: set.*field.Color = field.Value; break;
  }
}

std::string ColorSetText(const TColorSet& set, std::string_view separator) {
  std::string text = "ID=" + std::to_string(set.ID);
  text += separator;
  text += "Name=" + set.Name;
  text += separator;
  // The table's order is the order of the written line.
  for (const TColorKey& key : ColorKeys) {
    text += key.key;
    text += ColorToString(set.*key.field);
    text += separator;
  }
  return text;
}

}  // namespace qv
