/*
 * Checks how system colours resolve to real ones and how colours are written as text and read
 * back, by name where there is one and otherwise as eight hex digits.
 */
#include "foundation/graphics/color.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

TEST(Color, SystemColorsResolveThroughTheTable) {
  // The top byte marks a system colour and the low byte is its index, here 15. A top byte of 0x80
  // is accepted below as well, and an index without an entry, such as 200, gives black.
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0xFF00000Fu));
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xC8D0D4);
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clBtnShadow), clGray);
  EXPECT_EQ(ColorToRGB(SystemColor(200)), 0);
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x8000000Fu)), ColorToRGB(clBtnFace));
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
}

TEST(Color, ColorTextRoundTrips) {
  struct Case {
    TColor color;
    const char* text;
  };
  // Index 25 has no name, so it is written as a number: 0x19 is 25.
  for (const Case& c : {Case{clBtnFace, "clBtnFace"}, Case{clWhite, "clWhite"}, Case{clNone, "clNone"},
                        Case{clSilver, "clSilver"}, Case{0x00B4B4B4, "$00B4B4B4"},
                        Case{0x0080392B, "$0080392B"}, Case{SystemColor(25), "$FF000019"}}) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
  }
}

TEST(Color, StringToColorReadsNamesAndNumbers) {
  EXPECT_EQ(StringToColor("CLBTNFACE"), clBtnFace);
  EXPECT_EQ(StringToColor("12632256"), clSilver);
  EXPECT_EQ(StringToColor(" $FF"), clRed);
  EXPECT_EQ(StringToColor("0x00FF00"), clLime);
  // The same 32 bits as $FF00000F, read as a signed number.
  EXPECT_EQ(StringToColor("-16777201"), clBtnFace);
  EXPECT_EQ(StringToColor("$FFFFFFFF"), -1);
  // The two long numbers do not fit: one needs 33 bits, the other exceeds the signed decimal
  // range. A leading space is accepted before a number but not before a name.
  for (const char* bad : {"", "clNoSuchColor", "$", "12a", "$1FFFFFFFF", "2147483648", " clWhite"}) {
    EXPECT_THROW(StringToColor(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace qv
