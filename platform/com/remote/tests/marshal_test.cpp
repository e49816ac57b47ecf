/*
 * Checks the block format that carries call values between processes, without any bus or second
 * process. Values are put into a TMarshalWriter, its block is handed to a TMarshalReader, and they
 * are taken out in the same order. Errors are not returned by the single steps but gather in
 * Status(), which the tests read at the end.
 */
#include "platform/com/remote/marshal.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(MarshalTest, ValuesComeBackInOrder) {
  TMarshalWriter out;
  TBStr text("Grüße");
  const char chars[18] = "20091218 201500";
  TVariant bytes = TVariant::Array(SafeArrayCreateVector(VT_UI1, -2, 3), VT_UI1);
  static_cast<std::uint8_t*>(bytes.parray->pvData)[2] = 0xAB;
  PutAll(out, std::int32_t{-5}, std::uint32_t{4000000000u}, 2.5, text.Get(), BSTR{nullptr},
         chars, bytes, TVariant());
  ASSERT_EQ(out.Status(), S_OK);

  TMarshalReader in(out.Block());
  std::int32_t i = 0;
  std::uint32_t u = 0;
  double d = 0;
  // The targets hold other values beforehand, so the checks show that taking a value replaces
  // them, with null and VT_EMPTY too.
  BSTR t = SysAllocStringUtf8("replaced");
  BSTR null = SysAllocStringUtf8("also replaced");
  char c[18] = {};
  TVariant b;
  TVariant empty(7);
  TakeAll(in, i, u, d, t, null, c, b, empty);
  ASSERT_EQ(in.Status(), S_OK);
  EXPECT_EQ(i, -5);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(BstrToUtf8(t), "Grüße");
  EXPECT_EQ(null, nullptr);
  EXPECT_STREQ(c, "20091218 201500");
  ASSERT_EQ(b.vt, VT_ARRAY | VT_UI1);
  EXPECT_EQ(b.parray->rgsabound[0].lLbound, -2);
  EXPECT_EQ(static_cast<std::uint8_t*>(b.parray->pvData)[2], 0xAB);
  EXPECT_EQ(empty.vt, VT_EMPTY);
  SysFreeString(t);
}

TEST(MarshalTest, OnlyEmptyAndByteArrayVariantsCanBeSent) {
  TMarshalWriter out;
  Put(out, TVariant(3));
  EXPECT_EQ(out.Status(), DISP_E_BADVARTYPE);
  TMarshalWriter array;
  // An array alone is not enough: its elements must be bytes.
  Put(array, TVariant::Array(SafeArrayCreateVector(VT_I4, 0, 1), VT_I4));
  EXPECT_EQ(array.Status(), DISP_E_BADVARTYPE);
}

// A block cut short, with bytes left over or with a length beyond its end fails without
// reading past it, and the target keeps its value.
TEST(MarshalTest, DamagedBlocksFail) {
  TMarshalWriter out;
  Put(out, std::uint32_t{0x7FFFFFFF});  // a text length far beyond the block
  Put(out, std::int32_t{1});
  const std::string hugeText = out.Block();
  TMarshalWriter variant;
  // Imitates the head of an array VARIANT: its type in the low half and the element type in the
  // high half, 0x00112011 here. The lower bound and the element count follow.
  Put(variant, static_cast<std::uint32_t>((VT_ARRAY | VT_UI1) | (VT_UI1 << 16)));
  Put(variant, std::int32_t{0});
  Put(variant, std::uint32_t{1000});  // more elements than bytes
  const std::string hugeArray = variant.Block();
  {
    TMarshalReader in(hugeText);
    BSTR text = nullptr;
    Take(in, text);
    EXPECT_EQ(in.Status(), RPC_E_INVALID_DATA);
    EXPECT_EQ(text, nullptr);
  }
  {
    TMarshalReader in(hugeArray);
    TVariant value(4);
    Take(in, value);
    EXPECT_EQ(in.Status(), RPC_E_INVALID_DATA);
    EXPECT_EQ(value.vt, VT_I4);
  }
  // An int32 needs four bytes: two are too few, and five leave one over.
  for (const std::string& block : {std::string("\x01\x02", 2), std::string(5, '\0')}) {
    TMarshalReader in(block);
    std::int32_t value = 9;
    Take(in, value);
    EXPECT_EQ(in.Status(), RPC_E_INVALID_DATA) << block.size();
  }
}

}  // namespace
}  // namespace qv
