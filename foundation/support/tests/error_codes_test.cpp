/*
 * Checks the texts for error codes: fixed ones, the fallback for unknown codes, and those a
 * replaceable hook supplies. The hook outlives a single test, so the fixture removes it after each
 * one.
 */
#include "foundation/support/error_codes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

class ErrorCodes : public ::testing::Test {
protected:
  // Without this, a hook set in one test would still answer in the next.
  ~ErrorCodes() override { SetErrorTextHook({}); }
};

TEST_F(ErrorCodes, FixedTexts) {
  struct Case {
    std::int32_t code;
    const char* text;
  };
  for (const Case& c : {Case{0, "success"}, Case{5, "Access is denied."}, Case{183, "Cannot create a file when that file already exists."},
                        Case{4007, "unknown Error"}, Case{4006, "unknown Error"}, Case{-1, "unknown Error"},
                        Case{281000000, "The operating system is out of memory or resources."},
                        Case{281003000, "unbekannter Schnittstellenfehler."},
                        Case{281005009, "recorder function not implemented"},
                        Case{281010703, "The request was not created because the number of recording events from "
                                        "this request would exceed the maximum allowed value of 50"},
                        Case{281050001, "Browser colorset definition file not found!"},
                        Case{281010720, "unknown Error"}, Case{283000000, "unknown Error"},
                        Case{281999999, "unknown Error"}}) {
    // The code is added to the message because all cases share this one line.
    EXPECT_EQ(GetErrorCodeText(c.code), c.text) << c.code;
  }
  // Two codes share one text.
  EXPECT_EQ(GetErrorCodeText(281010706), GetErrorCodeText(281010702));
}

TEST_F(ErrorCodes, TranslatedCodesGoThroughTheHook) {
  EXPECT_EQ(GetErrorCodeText(282000123), "unknown error (282000123) while translation failed");
  SetErrorTextHook([](std::int32_t code) { return code == 282000003 ? std::string("Skin nicht geladen") : std::string(); });
  EXPECT_EQ(GetErrorCodeText(282000003), "Skin nicht geladen");
  // An empty answer from the hook is passed on as it is; the "translation failed" text is for a
  // missing or throwing hook.
  EXPECT_EQ(GetErrorCodeText(282000123), "");
  EXPECT_EQ(GetErrorCodeText(282999999), "");
  // 282999999 still reaches the hook, but 283000000 does not, nor does the 281 code below.
  EXPECT_EQ(GetErrorCodeText(283000000), "unknown Error");
  EXPECT_EQ(GetErrorCodeText(281005002), "collision with other record");
  // An exception in the hook must not reach the caller, who gets the same text as without a hook.
  SetErrorTextHook([](std::int32_t) -> std::string { throw std::runtime_error("language table gone"); });
  EXPECT_EQ(GetErrorCodeText(282000001), "unknown error (282000001) while translation failed");
  SetErrorTextHook({});
  EXPECT_EQ(GetErrorCodeText(282000000), "unknown error (282000000) while translation failed");
}

}  // namespace
}  // namespace qv
