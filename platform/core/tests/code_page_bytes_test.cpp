/*
 * Checks that UTF-8 text is converted to code-page bytes, that ready-made bytes pass unchanged,
 * and that unfit text throws.
 */
#include "platform/core/code_page_bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(CodePageBytes, TextsBecomeCodePageBytesOrAClearError) {
  EXPECT_EQ(TCodePageBytes::FromText("Schl\xC3\xBCssel \xE2\x82\xAC").Bytes(), "Schl\xFCssel \x80");
  EXPECT_EQ(TCodePageBytes::FromText("").size(), 0u);
  EXPECT_EQ(TCodePageBytes::FromBytes("Schl\xFCssel").Bytes(), "Schl\xFCssel");
  try {
    TCodePageBytes::FromText("\xC5\x82ukasz");
    ADD_FAILURE() << "no error";
  } catch (const ECodePageError& e) {
    // The message quotes just the character that does not fit, not the whole text.
    EXPECT_STREQ(e.what(), "\"\xC5\x82\" is not in the Windows code page");
  }
  // A lone FC byte is not well-formed UTF-8.
  EXPECT_THAT([] { TCodePageBytes::FromText("Schl\xFCssel"); },
              testing::ThrowsMessage<ECodePageError>(testing::HasSubstr("not UTF-8")));
}

}  // namespace
}  // namespace qv
