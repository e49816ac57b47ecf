/*
 * Checks how a TFont's size and face turn into a Qt font, and how colours convert between text,
 * TColor and QRgb. The tests work on values and paint nothing. Those that ask Qt about real fonts
 * call TestApplication first and depend on the expected faces being installed.
 */
#include "platform/gui/font.h"

#include "platform/gui/gui_test_harness.h"
#include "platform/gui/qt_color.h"

#include <gtest/gtest.h>

#include <QFontInfo>

namespace qv {
namespace {

TEST(Font, PointSizesGiveThePixelHeightsOf96Dpi) {
  TFont font;
  EXPECT_EQ(font.Height, -11);
  EXPECT_EQ(font.Size(), 8);
  // The height is points * 96 / 72, rounded and negated: 8 points give 10.67, so -11, and 10 give
  // 13.33, so -13. Size() rounds on the way back too: 11 * 72 / 96 = 8.25 gives 8.
  for (const auto& [points, height] : {std::pair{8, -11}, {9, -12}, {10, -13}, {12, -16}, {13, -17}, {20, -27}}) {
    font.SetSize(points);
    EXPECT_EQ(font.Height, height);
    EXPECT_EQ(font.Size(), points);
  }
}

TEST(Font, FaceNamesMapOntoInstalledFaces) {
  TestApplication();
  // The lower-case "arial narrow" shows that case does not matter, and the last entry shows the
  // fallback for an unknown name.
  const std::pair<const char*, const char*> cases[] = {
      {"MS Sans Serif", "Liberation Sans"},        {"Arial", "Liberation Sans"},
      {"arial narrow", "Liberation Sans Narrow"},  {"Verdana", "DejaVu Sans"},
      {"Trebuchet MS", "Liberation Sans"},         {"Tahoma", "DejaVu Sans Condensed"},
      {"No Such Face", "Liberation Sans"},
  };
  for (const auto& [face, expected] : cases) {
    EXPECT_EQ(SubstituteFontFace(face), expected);
    TFont font;
    font.Name = face;
    font.Style = fsBold;
    const QFont qfont = ToQFont(font);
    // QFontInfo tells the family Qt really uses, not the one asked for.
    EXPECT_EQ(QFontInfo(qfont).family().toStdString(), expected) << face;
    EXPECT_EQ(qfont.pixelSize(), 11);
    EXPECT_TRUE(qfont.bold());
  }
}

TEST(Font, PositiveHeightIsTheCellHeight) {
  TestApplication();
  TFont font;
  font.Name = "Arial";
  font.Height = 16;
  EXPECT_NEAR(QFontMetrics(ToQFont(font)).height(), 16, 1);
}

TEST(QtColor, ColourTextRoundTripsThroughQtColours) {
  struct Case {
    const char* text;
    QRgb rgb;
    const char* written;
  };
  // The digits after $00 are blue, green and red, so $00204080 has red 0x80. A value with a name
  // is written by that name, as $00C0C0C0 becomes clSilver.
  const Case cases[] = {
      {"clBtnFace", qRgb(212, 208, 200), "clBtnFace"}, {"$00C0C0C0", qRgb(192, 192, 192), "clSilver"},
      {"$00204080", qRgb(0x80, 0x40, 0x20), "$00204080"}, {"clRed", qRgb(255, 0, 0), "clRed"},
      {"clNone", qRgb(255, 255, 255), "clNone"},
  };
  for (const Case& c : cases) {
    const TColor color = StringToColor(c.text);
    EXPECT_EQ(ToQRgb(color), c.rgb) << c.text;
    EXPECT_EQ(ColorToString(color), c.written);
    // An QRgb cannot carry a named colour such as clBtnFace back, so the comparison is with its
    // plain RGB value, without the top byte.
    EXPECT_EQ(FromQRgb(c.rgb), ColorToRGB(color) & 0xFFFFFF) << c.text;
  }
}

}  // namespace
}  // namespace qv
