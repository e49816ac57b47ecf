#include "platform/gui/menu_caption.h"

namespace qv {

QString MenuCaption(const std::string& Text) {
  QString caption = QString::fromStdString(Text);
  if (caption.size() > MenuCaptionLimit) {
    qsizetype keep = MenuCaptionLimit - 3;
    // A character outside the basic plane is kept whole or not at all.
    if (caption.at(keep).isLowSurrogate()) --keep;
    caption = caption.left(keep) + QStringLiteral("...");
  }
  return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace qv
