/*
 * Writes one named setting into TSkinSettings. The multiplier, the one floating point value, is
 * handled first; other keys are searched in a table that pairs each key with a member pointer and
 * the conversion its text needs. The first match ends the search, and a key found nowhere changes
 * nothing.
 */
#include "ui/skinfile/skin_settings.h"

#include <array>
#include <stdexcept>
#include <string>

#include "foundation/base/number_utils.h"
#include "foundation/base/str_to_int.h"
#include "foundation/base/string_utils.h"

namespace qv {
namespace {

enum class TValueKind { Colour, Integer };

// Colours and integers share one member pointer type, so kind is what tells the two text forms
// apart.
struct TSettingKey {
  std::string_view key;
  TValueKind kind;
  std::int32_t TSkinSettings::*field;
};

// The key text is made from the member's own name, so renaming a member of TSkinSettings also
// changes the key that skin texts must use. A new colour or integer is read only once it has a row
// below.
#define QV_COLOUR(name) TSettingKey{#name, TValueKind::Colour, &TSkinSettings::name}
#define QV_INTEGER(name) TSettingKey{#name, TValueKind::Integer, &TSkinSettings::name}
constexpr std::array SettingKeys{
    QV_COLOUR(StdGlyphInactiveCol),     QV_INTEGER(StdGlyphInactiveIntensity), QV_COLOUR(StdGlyphMouseOverTintCol),
    QV_INTEGER(StdGlyphMouseOverIntensity), QV_INTEGER(StdGlyphMouseOverContrast), QV_COLOUR(ShadowsColBright),
    QV_COLOUR(ShadowsColDark),          QV_INTEGER(ShadowsSize),               QV_INTEGER(ShadowsIntensity),
    QV_INTEGER(WindowRoundness),        QV_COLOUR(ColWinCaption),              QV_COLOUR(ColTitels),
    QV_COLOUR(ColTextStd),              QV_COLOUR(ColTextSmall),               QV_COLOUR(ColTextWarning),
    QV_COLOUR(ColMemoGround),           QV_COLOUR(ColMemoText),                QV_COLOUR(ColURLStd),
    QV_COLOUR(ColURLHover),             QV_COLOUR(ColURLPressed),              QV_COLOUR(ColDigitalsBack),
    QV_COLOUR(ColDigitalsText),         QV_COLOUR(ColDigitalsText2),           QV_COLOUR(ColDigitalsText3),
    QV_COLOUR(ColFace),                 QV_COLOUR(ColWindows),                 QV_COLOUR(ColGradientDark),
    QV_COLOUR(ColGradientLight),        QV_COLOUR(ColGradientDesign1),         QV_COLOUR(ColGradientDesign2),
    QV_COLOUR(ColGradientDarkDesign1),  QV_COLOUR(ColGradientDarkDesign2),     QV_COLOUR(ColBtnFrame),
    QV_COLOUR(ColXPButtonsCol1),        QV_COLOUR(ColXPButtonsCol2),           QV_INTEGER(ClockBorderOffsetX),
    QV_INTEGER(ClockBorderOffsetY),     QV_COLOUR(ColBtnFont),                 QV_COLOUR(ColBtnFontPressed),
    QV_COLOUR(ColBtnFontInactive),      QV_INTEGER(ColSetRecommended),
};
#undef QV_COLOUR
#undef QV_INTEGER

}  // namespace

void SetSkinSetting(TSkinSettings& settings, std::string_view key, std::string_view value) {
  if (SameText(key, "ShadowsMultiplier")) {
    if (!TryStrToFloat(value, settings.ShadowsMultiplier))
      throw std::invalid_argument("'" + std::string(value) + "' is not a valid floating point value");
    return;
  }
  for (const TSettingKey& setting : SettingKeys) {
    if (!SameText(key, setting.key)) continue;
    // The text is converted before the field is assigned, so a value that raises leaves the old
    // setting in place.
    settings.*setting.field = setting.kind == TValueKind::Colour ? StringToColor(value) : StrToInt(value);
    return;
  }
}

}  // namespace qv
