/*
 * Turns a TFont into a QFont and converts its height to and from points. ToQFont looks the face up
 * in a fixed table, carries the style flags over and always sets the size in pixels.
 */
#include "platform/gui/font.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace qv {
namespace {

constexpr int DefaultCharHeight = 11;

// Metric-compatible faces where Debian has them (Liberation for Arial), else the face closest
// in width (DejaVu Sans for Verdana, its condensed cut for Tahoma).
constexpr std::pair<std::string_view, std::string_view> FaceMap[] = {
    {"ms sans serif", "Liberation Sans"},      {"arial", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"}, {"verdana", "DejaVu Sans"},
    {"tahoma", "DejaVu Sans Condensed"},       {"trebuchet ms", "Liberation Sans"},
    {"trebuchet", "Liberation Sans"},
};
constexpr std::string_view FallbackFace = "Liberation Sans";

std::string Lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

}  // namespace

int TFont::Size() const {
  // The minus turns a character height into positive points: -11 at 96 dpi is 8.25, rounded to 8.
  // A positive cell height therefore gives a negative size.
  return static_cast<int>(std::lround(-Height * 72.0 / std::max(1, PixelsPerInch)));
}

void TFont::SetSize(int points) {
  // 8 points at 96 dpi are 10.67 pixels, so Height becomes -11, which Size reads back as 8.
  Height = -static_cast<int>(std::lround(points * static_cast<double>(std::max(1, PixelsPerInch)) / 72.0));
}

std::string SubstituteFontFace(std::string_view face) {
  const std::string key = Lower(face);
  // Only the requested name is lowered, so the table's keys must be written in lower case; the
  // whole name has to match.
  for (const auto& [from, to] : FaceMap)
    if (from == key) return std::string(to);
  return std::string(FallbackFace);
}

QFont ToQFont(const TFont& font) {
  QFont result(QString::fromStdString(SubstituteFontFace(font.Name)));
  result.setHintingPreference(QFont::PreferFullHinting);
  result.setBold((font.Style & fsBold) != 0);
  result.setItalic((font.Style & fsItalic) != 0);
  result.setUnderline((font.Style & fsUnderline) != 0);
  result.setStrikeOut((font.Style & fsStrikeOut) != 0);
  if (font.Height > 0) {
    // A cell height: scale the character height by the face's own cell-to-em ratio.
    result.setPixelSize(font.Height);
    // Measured with Height as a trial size. If 20 gives a cell of 23, the size becomes 20 * 20 /
    // 23, rounded to 17, whose cell comes out near 20.
    const int cell = QFontMetrics(result).height();
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Height * double(font.Height) / std::max(1, cell)))));
  } else {
    result.setPixelSize(font.Height < 0 ? -font.Height : DefaultCharHeight);
  }
  return result;
}

}  // namespace qv
