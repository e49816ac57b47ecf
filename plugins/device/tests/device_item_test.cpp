// The device record and the program's record: the position rule and the fixed text fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "plugins/device/device_item.h"

namespace qv::test {
namespace {

// The upper edge is tried from both sides: 4294967295 is the largest value of 32 unsigned bits,
// and 4294967296 is one too many. Zero counts as whole; refusing it as a channel is left to Plan.
TEST(DeviceItemTest, OnlyWholeUnsigned32BitPositionsPass) {
  const struct {
    double position;
    bool passes;
  } cases[] = {{0, true},          {1, true},        {4294967295.0, true}, {4294967296.0, false},
               {-3, false},        {2.5, false},     {-0.5, false},        {std::nan(""), false},
               {std::numeric_limits<double>::infinity(), false}};
  for (const auto& c : cases) EXPECT_EQ(IsWholePosition(c.position), c.passes) << c.position;
}

TEST(DeviceItemTest, TextsAreCutToTheirFieldAndAlwaysEnd) {
  // Longer than the device's title field, so 255 characters and the closing zero byte are
  // expected.
  const std::string longTitle(300, 'T');
  DllSIFI item{};
  item.Title = const_cast<char*>(longTitle.c_str());
  item.ChannelPos = 7;
  // Seventeen characters and the zero byte.
  std::memcpy(item.UTCTimeStart, "20300305 19151500", 18);
  // A time text without its zero byte still ends inside the device's field.
  std::memset(item.UTCTimeEnd, '9', sizeof item.UTCTimeEnd);
  item.QualityLevel1 = 2;
  item.Duration = 90;
  // Set although the first conversion passes false, to show that the id is then left out; the
  // later call with true brings it across.
  item.ExtRecID3 = const_cast<char*>("kept");

  const DeviceItem device = ToDeviceItem(item, false);
  EXPECT_EQ(std::string(device.title), std::string(255, 'T'));
  EXPECT_EQ(std::string(device.utcStart), "20300305 19151500");
  EXPECT_EQ(std::string(device.utcEnd), std::string(17, '9'));
  EXPECT_EQ(device.recordId[0], 0);
  EXPECT_EQ(device.channelPosition, 7);
  EXPECT_EQ(device.qualityLevel, 2);
  EXPECT_EQ(device.duration, 90);
  EXPECT_EQ(std::string(ToDeviceItem(item, true).recordId), "kept");

  // Null texts must be taken as empty and not read.
  item.Title = nullptr;
  item.ExtRecID3 = nullptr;
  EXPECT_EQ(ToDeviceItem(item, true).title[0], 0);
}

TEST(DeviceItemTest, AFilledRecordPointsAtItsBuffersAndClearsWhatTheDeviceDoesNotKnow) {
  DeviceItem device{};
  std::memset(device.title, 'A', sizeof device.title);  // no zero byte from the device
  std::strcpy(device.recordId, "MIRVO-9");
  std::strcpy(device.utcStart, "20300305 19151500");
  device.channelPosition = 12;
  device.duration = 45;
  device.qualityLevel = 1;
  // The fields the device does not know start with values of their own, so the zeros and nulls
  // found later must come from the fill.
  DllSIFI item{};
  item.ChID = 5;
  item.Kanum = 6;
  item.OrigTitle = item.ShortDesc = item.LongDesc = item.SV = item.Text1 = item.ChannelPos2 =
      const_cast<char*>("x");
  item.Reserved1 = 3;
  // Left without a starting value, so the closing zero byte has to be written by the fill too.
  char title[DeviceTitleSize];
  char id[DeviceRecordIdSize];
  FillFromDeviceItem(item, device, title, id);
  // These two compare addresses: the record must point at the caller's buffers, not at the device
  // record, which may be gone sooner.
  EXPECT_EQ(item.Title, title);
  EXPECT_EQ(item.ExtRecID3, id);
  EXPECT_EQ(std::string(title), std::string(255, 'A'));
  EXPECT_EQ(std::string(id), "MIRVO-9");
  EXPECT_EQ(std::string(item.UTCTimeStart), "20300305 19151500");
  EXPECT_EQ(item.ChannelPos, 12);
  EXPECT_EQ(item.Duration, 45);
  EXPECT_EQ(item.QualityLevel1, 1);
  EXPECT_EQ(item.ChID, 0);
  EXPECT_EQ(item.Kanum, 0);
  EXPECT_EQ(item.Reserved1, 0);
  for (const char* cleared : {item.OrigTitle, item.ShortDesc, item.LongDesc, item.SV, item.Text1, item.ChannelPos2})
    EXPECT_EQ(cleared, nullptr);
}

}  // namespace
}  // namespace qv::test
