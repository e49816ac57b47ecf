#pragma once
// The header strip over the main grid until the grid draws its own: the heads of the columns
// of the current group, as wide as the grid's content, light text on black.
class QImage;

namespace qv {

class TTVBrowser;

QImage DrawTopBmp(TTVBrowser& Grid);

}  // namespace qv
