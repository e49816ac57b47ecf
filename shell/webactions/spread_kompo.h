#pragma once
// The data module (GlobalSpreadKompo) with what many windows share: the broadcast popup menus'
// images, the genre tree's state images and the dial-up connection manager.
#include "download/dialup/conn_manager.h"
#include "shell/webactions/image_list.h"

namespace qv {

class TSpreadKompo {
public:
  TSpreadKompo();

  TImageList PopupImages;
  TConnManager ConnManager;
  TImageList imgSmallLight, imgSmallDark;  // 12 pixels high
  TImageList imgBigLight, imgBigDark;      // 26 x 20
};

}  // namespace qv
