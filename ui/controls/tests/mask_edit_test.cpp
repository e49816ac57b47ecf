/*
 * Tests an edit field whose mask fixes which characters go where. The tests set a mask, fill the
 * field through SetText, SetEditText or simulated key presses, and compare two views of it:
 * EditText with literals and blanks as shown, and Text with open places trimmed and literals kept
 * or dropped as the mask says. The last tests cover ReadMaskEditTime, which corrects a time in the
 * field and returns it, also when called from the field's own OnChange.
 */
#include "ui/controls/mask_edit.h"

#include "platform/gui/gui_test_harness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <cmath>

namespace qv {
namespace {

class MaskEditTest : public ::testing::Test {
protected:
  QApplication& application = TestApplication();

  // Types the characters as key presses at the cursor.
  static void Type(TMaskEdit& edit, const std::string& keys) {
    for (const char c : keys) {
      // The key code is 0 and the character travels as the event's text, which is what a line edit
      // inserts. One char makes one press, so keys should be plain ASCII.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(&edit, &press);
    }
  }
};

TEST_F(MaskEditTest, TheMaskFieldsSetLiteralsBlanksAndSaving) {
  struct Case {
    const char* mask;
    const char* empty;  // the edit text of an empty field
    bool save;
    char blank;
    bool leading;
  };
  // The parts after the semicolons are the saving of literals and the blank; left out, they are 1
  // and '_'. A leading "!" sets LeadingBlanks, ">" takes up no place, and a backslash makes the
  // next character a literal. "/" shows as "." and "_" as a space.
  for (const Case& c : {Case{"!90:00;1;_", "__:__", true, '_', true},
                        Case{"!99:99;1;_", "__:__", true, '_', true},
                        Case{"00000;1; ", "     ", true, ' ', false},
                        Case{"0000;1; ", "    ", true, ' ', false},
                        Case{">LL-00;0;*", "**-**", false, '*', false},
                        Case{"\\A\\900", "A9__", true, '_', false},
                        Case{"00/00/0000;1;_", "__.__.____", true, '_', false},
                        Case{"(000)_000", "(___) ___", true, '_', false}}) {
    TMaskEdit edit;
    edit.SetEditMask(c.mask);
    EXPECT_EQ(edit.EditMask(), c.mask);
    EXPECT_TRUE(edit.IsMasked()) << c.mask;
    EXPECT_EQ(edit.EditText(), c.empty) << c.mask;
    EXPECT_EQ(edit.SaveLiterals(), c.save) << c.mask;
    EXPECT_EQ(edit.MaskBlank(), c.blank) << c.mask;
    EXPECT_EQ(ParseEditMask(c.mask).LeadingBlanks, c.leading) << c.mask;
    // Literals count towards the length: "__:__" allows 5.
    EXPECT_EQ(edit.maxLength(), static_cast<int>(std::string(c.empty).size())) << c.mask;
  }
}

TEST_F(MaskEditTest, TextKeepsOrDropsTheLiteralsAndTrimsTheOpenPlaces) {
  struct Case {
    const char* mask;
    const char* typed;
    const char* editText;
    const char* text;
  };
  // Typing skips literals, so "0930" fills 09:30. With saving off, AB-12 reads as AB12.
  for (const Case& c : {Case{"!90:00;1;_", "0930", "09:30", "09:30"},
                        Case{"!99:99;0;_", "0930", "09:30", "0930"},
                        Case{"00000;1; ", "123", "123  ", "123"},
                        Case{"0000;1; ", "8010", "8010", "8010"},
                        Case{">LL-00;0;*", "ab12", "AB-12", "AB12"},
                        Case{"<ll;1;_", "XY", "xy", "xy"},
                        Case{"00/00/0000;1;_", "24122026", "24.12.2026", "24.12.2026"}}) {
    TMaskEdit edit;
    edit.SetEditMask(c.mask);
    edit.setCursorPosition(0);
    Type(edit, c.typed);
    EXPECT_EQ(edit.EditText(), c.editText) << c.mask;
    EXPECT_EQ(edit.Text(), c.text) << c.mask;
  }
}

TEST_F(MaskEditTest, PlacesRefuseWhatTheirKindDoesNotTake) {
  TMaskEdit edit;
  edit.SetEditMask("00000;1; ");
  edit.setCursorPosition(0);
  // A refused key leaves the cursor where it is, so the digits around "a" and "-" land side by
  // side.
  Type(edit, "1a2-3");
  EXPECT_EQ(edit.Text(), "123");
  TMaskEdit letters;
  letters.SetEditMask("LL;1;_");
  letters.setCursorPosition(0);
  Type(letters, "4Q7r");
  EXPECT_EQ(letters.Text(), "Qr");
}

TEST_F(MaskEditTest, SetTextFitsTheMaskAndAPlainFieldStaysPlain) {
  TMaskEdit edit;
  edit.SetEditMask("!90:00;1;_");
  edit.SetText("20:15");
  EXPECT_EQ(edit.EditText(), "20:15");
  // From 20:15 the new mask takes the four digits, drops the colon and leaves the fifth place
  // blank.
  edit.SetEditMask("00000;1; ");
  EXPECT_EQ(edit.EditText(), "2015 ") << "a new mask keeps what it takes of the text";

  TMaskEdit plain;
  EXPECT_FALSE(plain.IsMasked());
  // Without a mask there are no open places, so trailing spaces are part of the text.
  plain.SetText("frei  ");
  EXPECT_EQ(plain.Text(), "frei  ");
  plain.SetEditMask("");
  EXPECT_FALSE(plain.IsMasked());
}

TEST_F(MaskEditTest, ChangesOfEveryKindReachOnChange) {
  TMaskEdit edit;
  edit.SetEditMask("!99:99;1;_");
  int changes = 0;
  edit.OnChange = [&] { ++changes; };
  edit.SetText("10:00");
  edit.setCursorPosition(0);
  Type(edit, "2");
  // One for SetText as a whole, one for the key; moving the cursor counts for nothing.
  EXPECT_EQ(changes, 2);
}

TEST_F(MaskEditTest, ReadMaskEditTimeRepairsTheFieldInPlace) {
  struct Case {
    const char* shown;
    const char* repaired;
    int hour, minute;
  };
  // Each digit is corrected in its own place: in 29:75 the 9 becomes 3 and the 7 becomes 5. In
  // 7_:3_ the impossible 7 and the blanks become 0.
  for (const Case& c : {Case{"__:__", "00:00", 0, 0}, Case{"29:75", "23:55", 23, 55}, Case{"7_:3_", "00:30", 0, 30},
                        Case{"1_:__", "10:00", 10, 0}, Case{"20:15", "20:15", 20, 15}}) {
    TMaskEdit edit;
    edit.SetEditMask("!99:99;1;_");
    edit.SetEditText(c.shown);
    const TDateTime time = ReadMaskEditTime(edit);
    EXPECT_EQ(edit.EditText(), c.repaired) << c.shown;
    // A TDateTime counts in days, so 1440 turns it into minutes: 20:15 is 1215. Rounding absorbs
    // the error of the fraction.
    EXPECT_EQ(std::lround(time * 1440), c.hour * 60 + c.minute) << c.shown;
  }
}

TEST_F(MaskEditTest, ARepairWhileTypingKeepsTheCursorInPlace) {
  TMaskEdit edit;
  edit.SetEditMask("!99:99;1;_");
  edit.OnChange = [&] { ReadMaskEditTime(edit); };
  edit.setCursorPosition(0);
  // After "1" the handler already turns the field into 10:00. The cursor has to stay behind the 1,
  // so that the 8 replaces the filled-in 0 and gives 18:00.
  Type(edit, "1845");
  EXPECT_EQ(edit.EditText(), "18:45");
}

}  // namespace
}  // namespace qv
