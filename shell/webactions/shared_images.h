#pragma once
// The images the broadcast views share, drawn in code.
#include "shell/webactions/image_list.h"

namespace qv {

// The popup menus' images, 20 x 16, by index.
enum TPopupImage {
  piReminder = 0,
  piRecord = 1,
  piRecordDelete = 2,
  piShow = 3,
  piFavorite = 4,
  piMail = 5,
  piWebSearch = 6,
  piPrint = 7,
  piCopy = 8,
  piSpeech = 9,
  piHelp = 10,
  piFavoriteDelete = 11,
  piReminderDelete = 12,
  // The channels' web links: a channel's page and its programme on the web (the link file's
  // icon names "tv" and "zattoo"). The places between stay blank.
  piChannelTv = 26,
  piChannelWebTv = 27,
};
TImageList MakePopupImages();

// The genre tree's state images: index 0 blank, 1 off, 2 on, 3 partly on. Dark ones are drawn
// for a dark tree colour.
TImageList MakeGenreStateImages(QSize Size, bool Dark);

}  // namespace qv
