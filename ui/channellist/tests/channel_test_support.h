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

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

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

// A left-button event, or a move with the buttons held; at in the target's coordinates.
inline void SendMouse(QWidget& target, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      Qt::MouseButtons held = Qt::NoButton) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons = type == QEvent::MouseMove           ? held
                                   : type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                        : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent event(type, QPointF(at), QPointF(target.mapToGlobal(at)), button, buttons, modifiers);
  QCoreApplication::sendEvent(&target, &event);
}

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
