#pragma once
// The caption of a menu entry that comes from data (a channel's name, a link's title): shown as
// it is written, so an "&" in it stays a character instead of marking an accelerator, and cut
// with "..." when it is long, so that the menu stays narrow.
#include <string>

#include <QString>

namespace qv {

// The most characters a caption from data shows, "..." included.
inline constexpr int MenuCaptionLimit = 60;

QString MenuCaption(const std::string& Text);

}  // namespace qv
