// Pictures of the channel list in its display variants with the real fonts, for people to
// look at (written when QV_SNAPSHOT_DIR is set).
#include "ui/channellist/tests/channel_test_support.h"

#include "foundation/graphics/color_math.h"

#include <QPainter>

namespace qv {
namespace {

// A logo: a coloured plate with the channel's initials.
std::unique_ptr<TExtPicture> LogoPicture(int width, int height, TColor color, const char* initials) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(ToQColor(color));
  QPainter painter(&image);
  painter.setPen(Qt::white);
  QFont font("Liberation Sans");
  // For the 60 by 40 logo this gives 26 pixels (80 / 3 cut down), for the 32 by 20 one 13.
  font.setPixelSize(height * 2 / 3);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, initials);
  // The painter is ended here because PngPicture reads the image while the painter would still be
  // in scope.
  painter.end();
  return PngPicture(image);
}

class ChannelSnapshotTest : public ::testing::Test {
protected:
  void SetUp() override {
    struct Item {
      std::int32_t id;
      const char* name;
      const char* longName;
      TColor color;
      const char* initials;
      std::int16_t shift;
    };
    // The shifts cover a positive, a zero and a negative value, and the plates range from bright
    // to nearly black under the white initials.
    const Item items[] = {{1001, "Das Erste", "ARD Das Erste", 0x8B3A00, "1", 1},
                          {1002, "ZDF", "Zweites Deutsches Fernsehen", 0x0080F0, "ZDF", 1},
                          {1003, "arte", "arte Deutschland", 0x3030A0, "arte", 0},
                          {1004, "BBC One", "British Broadcasting Corporation", 0x202020, "BBC", -1}};
    for (const Item& item : items) {
      TChannel& channel = set_.Add(item.id, item.name);
      channel.NameLong = item.longName;
      channel.Logo3 = LogoPicture(60, 40, item.color, item.initials);
      channel.Logo2 = LogoPicture(32, 20, item.color, item.initials);
      channel.Provider = "Quorvane Daten";
      channel.WebLink = "http://www.example.org";
      channel.EMail = "zuschauer@example.org";
      channel.Address = "Sendeplatz 1, Mainz";
      // Three times the id, 3003 for 1001, so the two numbers can't be mistaken for each other in
      // a picture.
      channel.Kanum = item.id * 3;
      channel.TimeShift = item.shift;
    }
  }

  // Builds a new box for each picture, so no state carries over from one style to the next; only
  // the channel set is shared.
  QImage Render(std::uint32_t style, bool numbers, int width, bool checks = false) {
    TChannelBox box;
    box.resize(width, 10);
    // Gives the four channels the short numbers 1 to 4, since 1001 % 100 is 1.
    box.OnGetChannelNumber = [](std::int32_t id, std::string& text) { text = std::to_string(id % 100); };
    box.OnGetCountryName = [](std::uint16_t) { return std::string("Deutschland"); };
    box.ColSelection = JoinRGB(60, 110, 200);
    box.SetCheckBoxes(checks);
    box.SetShowPositionMarkers(numbers);
    box.SetStyleType(style);
    box.SetChannelList(set_.List(false), false);
    // The row height is read after the style is set, so that one depending on the style is taken
    // into account. Rows of 20 pixels give 4 * 20 + 8 = 88.
    box.resize(width, box.DefaultNodeHeight() * 4 + 8);
    box.show();
    // Clicking a row and taking the focus come last, so the picture can show a selected row in a
    // focused box.
    box.ClickRow(1);
    box.setFocus();
    return RenderWidget(box);
  }

  // Members are built in this order, so the application exists before SetUp draws the first logo;
  // Qt's fonts and widgets need it.
  QApplication& app_ = TestApplication();
  TChannelSet set_;
};

TEST_F(ChannelSnapshotTest, Variants) {
  const std::uint32_t styles[] = {101, 102, 200, 203, 205, 251, 258, 270, 271, 280, 281, 290, 291,
                                  300, 310, 400, 411, 420, 426, 601, 611, 621, 1000, 2000};
  for (std::uint32_t style : styles) {
    const int width = style >= 600 ? 900 : 300;
    const QImage plain = Render(style, false, width);
    SaveSnapshot(plain, "channel_box_" + std::to_string(style));
    const QImage numbered = Render(style, true, width);
    SaveSnapshot(numbered, "channel_box_" + std::to_string(style) + "_numbers");
    // Four rows plus 8 pixels divide by 4 whatever the row height, so this fails only if the
    // picture doesn't have the height Render gave the box.
    EXPECT_EQ(plain.height() % 4, 0) << style;
  }
  SaveSnapshot(Render(1000, false, 600, true), "channel_box_1000_checks");
  // These three styles are not in the list above, so their files don't overwrite any from the
  // loop; the suffix does the same for the picture with check boxes.
  for (std::uint32_t style : {600u, 610u, 620u}) SaveSnapshot(Render(style, false, 1000), "channel_box_" + std::to_string(style));
}

}  // namespace
}  // namespace qv
