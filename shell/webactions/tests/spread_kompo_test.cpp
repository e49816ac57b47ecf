/*
 * Builds the data module and checks its image lists by size, count and pixels, then saves enlarged
 * strips of them as snapshots. Blank tells drawn places from empty ones; Strip lays a whole list
 * on a ground that suits its colours.
 */
#include "shell/webactions/spread_kompo.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "platform/gui/gui_test_harness.h"
#include "shell/webactions/shared_images.h"

namespace qv {
namespace {

// One pixel with any opacity is enough to make an image count as drawn; its colour does not
// matter.
bool Blank(const QImage& Image) {
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (qAlpha(Image.pixel(x, y)) != 0) return false;
  return true;
}

// All images of a list side by side, enlarged, on the given ground.
QImage Strip(const TImageList& List, QColor Ground) {
  constexpr int Zoom = 3;
  // The 28 popup images of 20 x 16 give a strip of 1680 x 48.
  QImage strip(List.Size.width() * List.Count() * Zoom, List.Size.height() * Zoom, QImage::Format_RGB32);
  strip.fill(Ground);
  QPainter painter(&strip);
  for (int i = 0; i < List.Count(); ++i)
    painter.drawImage(QRect(i * List.Size.width() * Zoom, 0, List.Size.width() * Zoom, List.Size.height() * Zoom),
                      List.Images[static_cast<std::size_t>(i)]);
  return strip;
}

TEST(SpreadKompo, HoldsThePopupImagesAndTheGenreStatesInTheirSizes) {
  TestApplication();
  const TSpreadKompo kompo;
  EXPECT_EQ(kompo.PopupImages.Size, QSize(20, 16));
  EXPECT_EQ(kompo.PopupImages.Count(), piChannelWebTv + 1);
  for (int i = 0; i < kompo.PopupImages.Count(); ++i) {
    const QImage& image = kompo.PopupImages.Images[static_cast<std::size_t>(i)];
    EXPECT_EQ(image.size(), kompo.PopupImages.Size);
    // Places 13 to 25 must be blank and all others drawn, so a new popup image in that gap needs
    // this condition changed too.
    EXPECT_EQ(Blank(image), i > piReminderDelete && i < piChannelTv) << i;
  }
  EXPECT_NE(kompo.PopupImages.Images[piChannelTv], kompo.PopupImages.Images[piChannelWebTv]);
  for (const TImageList* list : {&kompo.imgSmallLight, &kompo.imgSmallDark, &kompo.imgBigLight, &kompo.imgBigDark}) {
    ASSERT_EQ(list->Count(), 4);
    EXPECT_TRUE(Blank(list->Images[0])) << "state images count from 1";
    EXPECT_FALSE(Blank(list->Images[2]));
    EXPECT_NE(list->Images[1], list->Images[2]);
    EXPECT_NE(list->Images[2], list->Images[3]);
  }
  EXPECT_EQ(kompo.imgSmallLight.Size.height(), 12);
  EXPECT_EQ(kompo.imgBigDark.Size, QSize(26, 20));
  // Index 99 lies past the last image, 27, and must give a null icon.
  EXPECT_TRUE(kompo.PopupImages.Icon(99).isNull());

  SaveSnapshot(Strip(kompo.PopupImages, Qt::white), "popup_images");
  SaveSnapshot(Strip(kompo.imgBigLight, Qt::white), "genre_states_light");
  SaveSnapshot(Strip(kompo.imgBigDark, QColor(30, 30, 60)), "genre_states_dark");
}

}  // namespace
}  // namespace qv
