#pragma once
// What the channel-list tests share: channels made from a few fields, pictures of one colour,
// and a box filled with them.
#include "ui/channellist/channel_box.h"

#include "platform/gui/gui_test_harness.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/text_measure.h"
#include "ui/channellist/tests/png_picture.h"

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

namespace qv {

// A PNG picture of one colour.
inline std::unique_ptr<TExtPicture> Picture(int width, int height, TColor color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(ToQColor(color));
  return PngPicture(image);
}

// Channels owned by the fixture; List() refers to them.
class TChannelSet {
public:
  TChannel& Add(std::int32_t id, const std::string& name) {
    auto& channel = *channels_.emplace_back(std::make_unique<TChannel>());
    channel.ID = id;
    channel.NameShort = name;
    channel.NameLong = name + " Fernsehen";
    return channel;
  }
  // In the order added; sorted lists go into id order.
  TIntObjList List(bool sorted) const {
    TIntObjList list;
    list.SetSorted(sorted);
    for (const auto& channel : channels_) list.AddObject(channel->ID, channel.get());
    return list;
  }

private:
  std::vector<std::unique_ptr<TChannel>> channels_;
};

inline std::vector<std::int32_t> RowIds(const TChannelBox& box) {
  std::vector<std::int32_t> ids;
  for (int i = 0; i < box.RowCount(); ++i) ids.push_back(box.Row(i).Channel->ID);
  return ids;
}

class ChannelBoxTest : public ::testing::Test {
protected:
  QApplication& app_ = TestApplication();
  ScopedFixedFontMetrics metrics_;
  TChannelSet set_;
};

}  // namespace qv
