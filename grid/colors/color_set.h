#pragma once
// A colour scheme of the programme grids and its text line: fields "Key=value" each ended by
// ";" ("ID=7; Name=Himmlisch; GroundAll=clWhite; ..."), colours as constant names or "$"
// numbers in the $00BBGGRR form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/graphics/color.h"

namespace qv {

struct TColorSet {
  std::uint8_t ID = 0;
  std::string Name;
  TColor GroundAll = 0;             // the grid outside the cells
  TColor GroundCell = 0x00FFFFFF;   // the cells
  TColor Morn1 = 0x00B4BEBE;        // cells by the day part of their start
  TColor Morn2 = 0x00FFFFFF;
  TColor Day1 = 0x00C8AFAF;
  TColor Day2 = 0x00FFFFFF;
  TColor Eve1 = 0x009696AA;
  TColor Eve2 = 0x00FFFFFF;
  TColor Night1 = 0x00B4B4B4;
  TColor Night2 = 0x00FFFFFF;
  TColor TintGreen = 0x006EA56E;    // running broadcasts
  TColor TintGreen2 = 0;
  TColor TintSigned = 0;            // marked broadcasts
  TColor Txt = 0;
  TColor TxtTime = 0;
  TColor TxtSel = 0;
  TColor FocusCol1 = 0x00660000;    // the keyboard's active cell
  TColor FocusCol2 = 0x00DD9999;
  TColor FocusGrnd = 0x00AA6655;
  TColor FocusText = 0x00FFFFFF;

  friend bool operator==(const TColorSet&, const TColorSet&) = default;
};

// The scheme the program falls back on when no other could be loaded.
inline constexpr char BuiltInColorSetLine[] =
    "ID=7; Name=Himmlisch; GroundAll=clWhite; GroundCell=clWhite; Night1=$00B4B4B4;Night2=clWhite; "
    "Morn1=$00B4BEBE; Morn2=clWhite; Day1=$00C8AFAF; Day2=clWhite; Eve1=$009696AA; Eve2=clWhite;"
    "TintSigned=$008B5F54; TintGreen=$006EA56E; TintGreen2=$0023692E; Txt=clBlack; TxtTime=clBlack; "
    "TxtSel=clBlack;FocusCol1=$0080392B; FocusCol2=clWhite; FocusGrnd=$00CAA297; FocusText=clBlack";

// One field of a line that sets something, its value already converted.
struct TColorSetField {
  enum class TKind { Id, Name, Color } Kind = TKind::Name;
  std::uint8_t Id = 0;
  std::string Name;
  TColor TColorSet::*Color = nullptr;
  TColor Value = 0;
};

// The fields of a line that set something, in their order: every text ended by ";", blanks in
// front removed; a last piece without ";" and fields of unknown keys are left out; values are
// cut to 255 characters. Throws std::invalid_argument for an ID or colour that does not convert.
std::vector<TColorSetField> ParseColorSetFields(std::string_view line);

// Applies one parsed field.
void ApplyColorSetField(TColorSet& set, const TColorSetField& field);

// The set as a line, every field followed by separator; with ";" it parses back into the same set.
std::string ColorSetText(const TColorSet& set, std::string_view separator);

}  // namespace qv
