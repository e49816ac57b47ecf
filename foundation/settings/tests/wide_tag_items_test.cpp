#include "foundation/settings/wide_tag_items.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

TEST(WideTagItems, APayloadLongerThanItsLengthFieldIsRefusedWithNothingAppended) {
  std::vector<std::uint8_t> content{7};
  const std::uint8_t byte = 0;
  // Only the length is looked at before the refusal, so no such payload needs to exist.
  for (const std::size_t length : {std::size_t{0x80000000}, std::size_t{0xFFFFFFFF} + 6}) {
    EXPECT_THROW(AppendWideTagItem(content, 23, std::span<const std::uint8_t>(&byte, length)), std::length_error);
    EXPECT_EQ(content, std::vector<std::uint8_t>{7});
  }
  AppendWideTagItem(content, 23, std::string_view("ab"));
  EXPECT_EQ(content, (std::vector<std::uint8_t>{7, 23, 0, 2, 0, 0, 0, 'a', 'b'}));
}

}  // namespace
}  // namespace qv
