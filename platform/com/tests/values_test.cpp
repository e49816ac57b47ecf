/*
 * Checks the value layer piece by piece: identifiers as text, length-prefixed strings, variants,
 * arrays and date numbers. Each test stands alone; conversions run through tables of rows, while
 * ownership rules are shown on hand-built values. Variants hold strings and arrays, so their
 * copies are checked by pointer as well as by content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/ole_date.h"
#include "platform/com/ole_error.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"

namespace qv {
namespace {

TEST(GuidTest, TextFormRoundTripsAndRefusesMalformedTexts) {
  constexpr GUID clsid = Guid("{9b0cd17c-d78c-4086-99a6-eef195ec8f1c}");
  EXPECT_EQ(clsid.Data1, 0x9B0CD17Cu);
  EXPECT_EQ(clsid.Data2, 0xD78C);
  EXPECT_EQ(clsid.Data4[0], 0x99);
  EXPECT_EQ(clsid.Data4[7], 0x1C);
  EXPECT_EQ(GuidToString(clsid), "{9B0CD17C-D78C-4086-99A6-EEF195EC8F1C}");
  // Room for the 38 visible characters and the terminator. The call returns 39 because it counts
  // the terminator, and a buffer of 38 gets 0 rather than a cut text.
  char16_t wide[39];
  EXPECT_EQ(StringFromGUID2(clsid, wide, 39), 39);
  EXPECT_EQ(Utf16ToUtf8(wide), "{9B0CD17C-D78C-4086-99A6-EEF195EC8F1C}");
  EXPECT_EQ(StringFromGUID2(clsid, wide, 38), 0);

  // In turn: no braces, a last group one digit short, a plus where the first hyphen belongs, and
  // G, which is no hexadecimal digit.
  for (const char* bad : {"9B0CD17C-D78C-4086-99A6-EEF195EC8F1C", "{9B0CD17C-D78C-4086-99A6-EEF195EC8F1}",
                          "{9B0CD17C+D78C-4086-99A6-EEF195EC8F1C}", "{9B0CD17C-D78C-4086-99A6-EEF195EC8F1G}"}) {
    IID iid;
    EXPECT_EQ(IIDFromString(bad, &iid), E_INVALIDARG) << bad;
  }
}

TEST(BstrTest, KeepsThePlatformLayout) {
  // The literal is split before the e because a hexadecimal escape takes in every hex digit that
  // follows it.
  const TBStr text("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
  const BSTR raw = text.Get();
  ASSERT_NE(raw, nullptr);
  // Six characters and a surrogate pair: 8 UTF-16 units, 16 bytes.
  std::uint32_t prefix = 0;
  // A BSTR points at its first character, with the byte length in the four bytes before it. The
  // terminator is not counted, so raw[8] is readable though the length is 8.
  std::memcpy(&prefix, reinterpret_cast<const char*>(raw) - 4, 4);
  EXPECT_EQ(prefix, 16u);
  EXPECT_EQ(SysStringLen(raw), 8u);
  EXPECT_EQ(SysStringByteLen(raw), 16u);
  EXPECT_EQ(raw[8], u'\0');
  EXPECT_EQ(raw[2], u'ü');
  EXPECT_EQ(text.Utf8(), "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");

  // Zero characters inside are kept: the length, not the terminator, ends the text.
  const TBStr inner = TBStr::Attach(SysAllocStringLen(u"a\0b", 3));
  EXPECT_EQ(SysStringLen(inner.Get()), 3u);
  // An odd byte count is legal: the character length is then 3 / 2 = 1, and only the byte length
  // tells of the last byte.
  const TBStr odd = TBStr::Attach(SysAllocStringByteLen("abc", 3));
  EXPECT_EQ(SysStringByteLen(odd.Get()), 3u);
  EXPECT_EQ(SysStringLen(odd.Get()), 1u);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(BstrToUtf8(nullptr), "");
  // Broken UTF-8 and lone surrogates become U+FFFD.
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("a\xC3(")), "a\xEF\xBF\xBD(");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}

TEST(VariantTest, ConversionsBetweenTheTypesTheCallersPass) {
  struct Case {
    TVariant from;
    VARTYPE to;
    HRESULT result;
    std::string text;  // the converted value as text, when it converts
  };
  // 70000 is above 32767 and -1 is below 0, so both overflow instead of wrapping. True is -1 as a
  // number and as text, an empty value counts as 0 or as no text, and 3e6 lies past the last day
  // number, 2958465.
  const Case cases[] = {
      {TVariant(42), VT_I2, S_OK, "42"},
      {TVariant(70000), VT_I2, DISP_E_OVERFLOW, ""},
      {TVariant(-1), VT_UI1, DISP_E_OVERFLOW, ""},
      {TVariant(2.5), VT_I4, S_OK, "2"},  // half to even
      {TVariant(3.5), VT_I4, S_OK, "4"},
      {TVariant("  17 "), VT_I4, S_OK, "17"},
      {TVariant("1.5"), VT_R8, S_OK, "1.5"},
      {TVariant("abc"), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {TVariant(true), VT_I4, S_OK, "-1"},
      {TVariant(true), VT_BSTR, S_OK, "-1"},
      {TVariant("True"), VT_BOOL, S_OK, "-1"},
      {TVariant(0), VT_BOOL, S_OK, "0"},
      {TVariant::Date(45000.5), VT_R8, S_OK, "45000.5"},
      {TVariant(3e6), VT_DATE, DISP_E_OVERFLOW, ""},
      {TVariant(), VT_I4, S_OK, "0"},
      {TVariant(), VT_BSTR, S_OK, ""},
      {TVariant::Error(DISP_E_PARAMNOTFOUND), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {TVariant(5), VT_DISPATCH, DISP_E_TYPEMISMATCH, ""},
  };
  for (const Case& c : cases) {
    TVariant converted;
    EXPECT_EQ(VariantChangeType(&converted, &c.from, 0, c.to), c.result)
        << "from type " << c.from.vt << " to " << c.to;
    if (c.result == S_OK) {
      EXPECT_EQ(converted.vt, c.to);
      // ToString converts once more, to VT_BSTR, so one text column can check each target type; a
      // VT_BOOL true therefore reads -1.
      EXPECT_EQ(converted.ToString(), c.text) << "from type " << c.from.vt << " to " << c.to;
    }
  }
  TVariant alpha;
  const TVariant yes(true);
  ASSERT_EQ(VariantChangeType(&alpha, &yes, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
  EXPECT_EQ(BstrToUtf8(alpha.bstrVal), "True");
  EXPECT_THROW(TVariant("x").ToInt(), EOleSysError);
}

TEST(VariantTest, CopiesAreDeepAndByReferenceValuesAreFollowed) {
  TVariant text("Titel");
  TVariant copy = text;
  ASSERT_EQ(copy.vt, VT_BSTR);
  // Equal pointers would mean two owners of one string and a double free.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(copy.ToString(), "Titel");

  LONG number = 7;
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_I4 | VT_BYREF;
  byRef.plVal = &number;
  TVariant direct;
  ASSERT_EQ(VariantCopyInd(&direct, &byRef), S_OK);
  EXPECT_EQ(direct.vt, VT_I4);
  EXPECT_EQ(direct.lVal, 7);
  EXPECT_EQ(VariantClear(&byRef), S_OK);  // frees nothing it points at
  EXPECT_EQ(number, 7);

  // 0x77 carries neither the array nor the by-reference bit and matches no known type, so clearing
  // must refuse it: nothing tells what there would be to free.
  VARIANT unknownType;
  VariantInit(&unknownType);
  unknownType.vt = 0x77;
  EXPECT_EQ(VariantClear(&unknownType), DISP_E_BADVARTYPE);
}

TEST(SafeArrayTest, BoundsLockCountAndElements) {
  SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 880);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(SafeArrayGetDim(bytes), 1u);
  EXPECT_EQ(SafeArrayGetElemsize(bytes), 1u);
  LONG lower = -1, upper = -1;
  EXPECT_EQ(SafeArrayGetLBound(bytes, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(bytes, 1, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 879);
  // Dimensions are numbered from 1, and a vector has just the one.
  EXPECT_EQ(SafeArrayGetUBound(bytes, 2, &upper), DISP_E_BADINDEX);

  // Each lock is matched by one unlock; a locked array is not destroyed.
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(bytes, &data), S_OK);
  std::memset(data, 0xAB, 880);
  // SafeArrayAccessData has already taken one lock, so this makes two, and the array can't be
  // destroyed until both are given back.
  ASSERT_EQ(SafeArrayLock(bytes), S_OK);
  EXPECT_EQ(bytes->cLocks, 2u);
  EXPECT_EQ(SafeArrayDestroy(bytes), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnlock(bytes), S_OK);
  EXPECT_EQ(SafeArrayUnaccessData(bytes), S_OK);
  EXPECT_EQ(bytes->cLocks, 0u);
  EXPECT_EQ(SafeArrayUnlock(bytes), E_UNEXPECTED);

  // An array in a VARIANT of type exactly VT_ARRAY still knows its elements.
  TVariant held = TVariant::Array(bytes, 0);
  // The variant has taken over the pointer, so bytes is not destroyed by hand from here on. The
  // copy below gets an array of its own with the same element type and contents.
  EXPECT_EQ(held.vt, VT_ARRAY);
  TVariant copied = held;
  VARTYPE type = 0;
  ASSERT_EQ(SafeArrayGetVartype(copied.parray, &type), S_OK);
  EXPECT_EQ(type, VT_UI1);
  const LONG at[] = {879};
  std::uint8_t last = 0;
  ASSERT_EQ(SafeArrayGetElement(copied.parray, at, &last), S_OK);
  EXPECT_EQ(last, 0xAB);
  const LONG beyond[] = {880};
  EXPECT_EQ(SafeArrayGetElement(copied.parray, beyond, &last), DISP_E_BADINDEX);

  SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 1, 2);
  const TBStr name("Erste");
  const LONG first[] = {1};
  const BSTR raw = name.Get();
  // Both directions copy: the array keeps a string apart from name, and the caller must free the
  // one it gets back.
  ASSERT_EQ(SafeArrayPutElement(texts, first, &raw), S_OK);
  BSTR got = nullptr;
  ASSERT_EQ(SafeArrayGetElement(texts, first, &got), S_OK);
  EXPECT_EQ(BstrToUtf8(got), "Erste");
  EXPECT_NE(got, raw);
  SysFreeString(got);
  EXPECT_EQ(SafeArrayDestroy(texts), S_OK);  // frees the copy it holds
  const SAFEARRAYBOUND two[] = {{2, 0}, {2, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_I4, 2, two), nullptr);
}

TEST(OleDateTest, EncodesValidDatesAndRefusesOthers) {
  struct Case {
    WORD year, month, day, hour, minute, second;
    bool valid;
    DATE date;
  };
  // A date counts days from 30 December 1899, with the time as a fraction: 20:15 is 20.25 / 24 =
  // 0.84375. Before day zero the fraction still counts forward from midnight, so 06:00 on the 29th
  // is -1.25, not -0.75. Hour 24 and minute 60 are refused, not carried over.
  const Case cases[] = {
      {1899, 12, 30, 0, 0, 0, true, 0.0},
      {1899, 12, 29, 6, 0, 0, true, -1.25},
      {1900, 1, 1, 12, 0, 0, true, 2.5},
      {2024, 2, 29, 20, 15, 0, true, 45351.84375},
      {100, 1, 1, 0, 0, 0, true, -657434.0},
      {9999, 12, 31, 0, 0, 0, true, 2958465.0},
      {2024, 13, 1, 0, 0, 0, false, 0},
      {2024, 0, 1, 0, 0, 0, false, 0},
      {2024, 2, 30, 0, 0, 0, false, 0},
      {2023, 2, 29, 0, 0, 0, false, 0},
      {1900, 2, 29, 0, 0, 0, false, 0},
      {2024, 4, 31, 0, 0, 0, false, 0},
      {2024, 1, 1, 24, 0, 0, false, 0},
      {2024, 1, 1, 0, 60, 0, false, 0},
      {2024, 1, 1, 0, 0, 60, false, 0},
      {99, 12, 31, 0, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SYSTEMTIME time;
    time.wYear = c.year;
    time.wMonth = c.month;
    time.wDay = c.day;
    time.wHour = c.hour;
    time.wMinute = c.minute;
    time.wSecond = c.second;
    DATE date = 99;
    const bool valid = SystemTimeToVariantTime(&time, &date) != 0;
    EXPECT_EQ(valid, c.valid) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    if (!c.valid) continue;
    EXPECT_DOUBLE_EQ(date, c.date) << c.year << "-" << c.month << "-" << c.day;
    SYSTEMTIME back;
    ASSERT_NE(VariantTimeToSystemTime(date, &back), 0);
    EXPECT_EQ(back.wYear, c.year);
    EXPECT_EQ(back.wMonth, c.month);
    EXPECT_EQ(back.wDay, c.day);
    EXPECT_EQ(back.wHour, c.hour);
    EXPECT_EQ(back.wMinute, c.minute);
  }
  SYSTEMTIME time;
  ASSERT_NE(VariantTimeToSystemTime(45351.84375, &time), 0);
  EXPECT_EQ(time.wDayOfWeek, 4);  // a Thursday
  // Rounded to the second, also across midnight.
  ASSERT_NE(VariantTimeToSystemTime(1.0 - 0.1 / 86400, &time), 0);
  // A tenth of a second before day 1 rounds up to 31 December 1899, 00:00.
  EXPECT_EQ(time.wDay, 31);
  EXPECT_EQ(time.wHour, 0);
  // The first day number after 31 December 9999, then the last one before 1 January 100.
  EXPECT_EQ(VariantTimeToSystemTime(2958466.0, &time), 0);
  EXPECT_EQ(VariantTimeToSystemTime(-657435.0, &time), 0);
}

}  // namespace
}  // namespace qv
