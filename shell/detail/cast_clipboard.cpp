/*
 * Builds the text field by field and puts it on the clipboard. CastClipboardText takes its formats
 * and labels through Text, so it needs neither a window nor the clipboard; CopyCastToClipboard
 * finds the channel's name and passes WindowText for them. An empty code or description leaves no
 * line.
 */
#include "shell/detail/cast_clipboard.h"

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/channel.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/time/format_date_time.h"
#include "platform/gui/clipboard.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextTimeFormat = 114010010, TextDateFormat = 114010012, TextMinutes = 114010020,
                       TextDuration = 114010030, TextUntil = 114010031;
constexpr char CR = '\r';

}  // namespace

std::string CastClipboardText(const TTVDat& Cast, const std::string& ChannelName,
                              const std::function<std::string(std::int32_t Id)>& Text) {
  // Serves both the start on the first line and the stop on the last.
  const std::string timeFormat = Text(TextTimeFormat);
  std::string result = FormatDateTime("ddd", Cast.Start) + " " +
                       FormatDateTime(Text(TextDateFormat) + "  " + timeFormat, Cast.Start) + "  (" + ChannelName +
                       ")" + CR;
  if (!Cast.SvCode.empty()) result += Cast.SvCode + CR;
  result += Cast.Title + CR + CR;
  for (const std::string* line : {&Cast.ShortDescription, &Cast.LongDescription, &Cast.Actors})
    if (!line->empty()) result += *line + CR;
  // This blank line comes even when all three texts are empty.
  result += CR;
  result += Text(TextDuration) + " ~" + std::to_string(Cast.GetDurationMinutes()) + " " + Text(TextMinutes) + ",  " +
            Text(TextUntil) + " " + FormatDateTime(timeFormat, Cast.Stop);
  return result;
}

void CopyCastToClipboard(const TTVDat* Cast, const TChSetup* Channels) {
  if (!Cast) return;
  const TChannel* channel = Channels ? Channels->FindChannel(Cast->ChannelId, 0) : nullptr;
  // An unknown channel gives an empty name, which shows as () on the first line.
  Clipboard().SetText(CastClipboardText(*Cast, channel ? channel->GetDisplayName() : std::string(), WindowText));
}

}  // namespace qv
