/*
 * Writes a recording item as one line of text and reads such lines back. The parser looks each
 * field up by its key, so a missing field leaves the item's default, while a line without the
 * leading rec_item gives no item at all. The list parser cuts a text into lines and keeps those
 * that parse.
 */
#include "recording/irdeox/irdeox_item_text.h"

#include <charconv>

#include "foundation/time/format_date_time.h"
#include "recording/marks/rec_item_text.h"
#include "recording/recorders/recorder.h"

namespace qv {
namespace {

constexpr char Head[] = "rec_item";
constexpr std::size_t KanumWidth = 7;
constexpr std::size_t TimeWidth = 12;

// Two digits each for day, month, hour and minute and four for the year make the 12 of TimeWidth.
std::string ItemTime(TDateTime Time) { return FormatDateTime("ddmmyyyyhhnn", Time); }

// The `Width` characters behind the first `Key`; nullopt when the key is missing.
std::optional<std::string> Behind(const std::string& Text, const std::string& Key, std::size_t Width) {
  const std::size_t at = Text.find(Key);
  if (at == std::string::npos) return std::nullopt;
  return Text.substr(at + Key.size(), Width);
}

}  // namespace

std::string BuildIRdeoItemText(const TSIFI& Item) {
  return std::string(Head) + "[0];titel=>" + Item.Title + "<;kanum=" + TRecorder::KanumText(Item.Kanum) +
         ";start=" + ItemTime(Item.TimeStart) + ";stop=" + ItemTime(Item.TimeEnd) + ";";
}

std::unique_ptr<TSIFI> ParseIRdeoItemText(const std::string& Text) {
  if (Text.rfind(Head, 0) != 0) return nullptr;
  auto item = std::make_unique<TSIFI>();
  constexpr char TitleKey[] = "titel=>";
  if (const std::size_t at = Text.find(TitleKey); at != std::string::npos) {
    const std::size_t from = at + sizeof(TitleKey) - 1;
    const std::size_t end = Text.find('<');
    item->Title = end == std::string::npos || end < from ? Text.substr(from) : Text.substr(from, end - from);
  }
  if (const auto digits = Behind(Text, "kanum=", KanumWidth)) {
    std::int32_t kanum = 0;
    const auto [rest, error] = std::from_chars(digits->data(), digits->data() + digits->size(), kanum);
    // All seven characters must be digits of the number: 0000012 gives 12, but 12;star stops at
    // the semicolon and Kanum keeps its default.
    if (error == std::errc() && rest == digits->data() + digits->size()) item->Kanum = kanum;
  }
  if (const auto start = Behind(Text, "start=", TimeWidth)) item->TimeStart = ParseItemTime(*start);
  if (const auto stop = Behind(Text, "stop=", TimeWidth)) item->TimeEnd = ParseItemTime(*stop);
  return item;
}

std::vector<std::unique_ptr<TSIFI>> ParseIRdeoItemList(const std::string& Text) {
  std::vector<std::unique_ptr<TSIFI>> items;
  std::size_t from = 0;
  while (from <= Text.size()) {
    // npos is the largest value, so the minimum is whichever line end comes first, or npos when
    // neither is left.
    const std::size_t end = std::min(Text.find('\r', from), Text.find('\n', from));
    const std::string line = Text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (auto item = ParseIRdeoItemText(line)) items.push_back(std::move(item));
    if (end == std::string::npos) break;
    // CR LF counts as one line end, a lone CR or LF as well.
    from = end + (Text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return items;
}

}  // namespace qv
