/*
 * Turns a broadcast item into a single text of key/value pairs and back. Writing goes through
 * TPairWriter, which leaves out empty or unset values, so a missing pair means an unset field.
 * Reading cuts out the body between the prefix and the closing bracket, then TPairReader looks up
 * each key separately, so the pairs may come in a different order. Times pass through TimeText one
 * way and ParseItemTime the other, and both sides treat 0 as no time.
 */
#include "recording/marks/rec_item_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "foundation/base/str_to_int.h"
#include "foundation/time/date_time_utils.h"

namespace qv {
namespace {

constexpr std::string_view Prefix = "rec_item[";

// Pads with zeros up to MinDigits, a minimum width that never cuts digits: 42 with 5 gives
// "00042", 123 with 1 stays "123".
std::string Number(long long Value, int MinDigits) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", MinDigits, Value);
  return text;
}

// The whole part of Value x 100, held inside the range of the number written.
long long HundredthsOf(double Value) { return static_cast<long long>(std::trunc(std::min(Value * 100, 1e18))); }

// 24 March 2025, 20:00 becomes "240320252000"; seconds are dropped.
std::string TimeText(TDateTime Value) {
  const TDateParts date = DecodeDate(Value);
  const TTimeParts time = DecodeTime(Value);
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%04d%02d%02d", date.Day, date.Month, date.Year, time.Hour,
                time.Minute);
  return text;
}

// Appends to the caller's string by reference, so that string must outlive the writer.
class TPairWriter {
public:
  explicit TPairWriter(std::string& Text) : text_(Text) {}
  void Braced(std::string_view Key, const std::string& Value) {
    if (!Value.empty()) text_.append(Key).append("={").append(Value).append("};");
  }
  void Plain(std::string_view Key, bool Present, const std::string& Value) {
    if (Present) text_.append(Key).append("=").append(Value).append(";");
  }
  // The arguments are evaluated before Plain tests Present, so the second test of Value keeps an
  // unset time from being decoded.
  void Time(std::string_view Key, TDateTime Value) { Plain(Key, Value > 0, Value > 0 ? TimeText(Value) : ""); }

private:
  std::string& text_;
};

// Looks keys up in the body of a text.
class TPairReader {
public:
  explicit TPairReader(std::string_view Body) : body_(Body) {}

  // The position right after the key's first occurrence at the start or after a ";".
  std::optional<std::size_t> Find(std::string_view Key) const {
    // The first pair has no ";" before it, hence the separate test. For a later one, "genre=" in
    // "chnid=00042;genre=005;" is found as ";genre=" at 11, and 11 + 7 gives 18, where "005"
    // begins.
    if (body_.starts_with(Key)) return Key.size();
    const std::string marked = ";" + std::string(Key);
    const std::size_t at = body_.find(marked);
    if (at == std::string_view::npos) return std::nullopt;
    return at + marked.size();
  }
  // "key={" up to the next "}".
  std::optional<std::string> Braced(std::string_view Key) const {
    // The "={" belongs to the searched key, so a bare "key=value;" pair does not count as a braced
    // one.
    const std::optional<std::size_t> from = Find(std::string(Key) + "={");
    if (!from) return std::nullopt;
    const std::size_t to = body_.find('}', *from);
    // Without a closing brace the value runs to the end of the body.
    return std::string(body_.substr(*from, to == std::string_view::npos ? std::string_view::npos : to - *from));
  }
  // "key=" and the next Width characters (fewer at the end of the body).
  std::optional<std::string> Fixed(std::string_view Key, std::size_t Width) const {
    const std::optional<std::size_t> from = Find(std::string(Key) + "=");
    if (!from) return std::nullopt;
    return std::string(body_.substr(*from, Width));
  }

  // This and the readers below touch Field only when the key is found, so a missing key keeps the
  // field's default.
  void Text(std::string_view Key, std::string& Field) const {
    if (std::optional<std::string> value = Braced(Key)) Field = *value;
  }
  void BracedInteger(std::string_view Key, std::int32_t& Field) const {
    if (std::optional<std::string> value = Braced(Key)) Field = StrToInt(*value);
  }
  void Integer(std::string_view Key, std::size_t Width, std::int32_t& Field) const {
    if (std::optional<std::string> value = Fixed(Key, Width)) Field = StrToInt(*value);
  }
  void Time(std::string_view Key, TDateTime& Field) const {
    if (std::optional<std::string> value = Fixed(Key, 12)) Field = ParseItemTime(*value);
  }

private:
  std::string_view body_;
};

}  // namespace

void ItemToText(const TSIFI* Item, std::string& Text) {
  if (Item == nullptr) return;
  // Replaces whatever Text held before; the pairs are then appended to it.
  Text.assign(Prefix);
  TPairWriter pairs(Text);
  pairs.Braced("titel", Item->Title);
  pairs.Braced("otitl", Item->OrigTitle);
  pairs.Plain("chnid", Item->ChID > 0, Number(Item->ChID, 5));
  pairs.Plain("kanum", Item->Kanum > 0, Number(Item->Kanum, 7));
  // Two decimals are kept as a whole number: 12.5 is written as "0001250", and ItemFromText
  // divides 1250 by 100.0 to get 12.5 again.
  pairs.Plain("chpos", Item->ChannelPos > 0, Number(HundredthsOf(Item->ChannelPos), 7));
  pairs.Braced("chposs", Item->ChannelPos2);
  pairs.Time("utcstart", Item->UTCTimeStart);
  pairs.Time("utcstop", Item->UTCTimeEnd);
  pairs.Time("start", Item->TimeStart);
  pairs.Time("stop", Item->TimeEnd);
  pairs.Time("cstart", Item->CastStart);
  pairs.Time("cstop", Item->CastStop);
  pairs.Braced("dshrt", Item->ShortDesc);
  pairs.Braced("dlong", Item->LongDesc);
  pairs.Braced("dactr", Item->Actors);
  pairs.Plain("genre", Item->Genre > 0, Number(Item->Genre, 3));
  pairs.Braced("sv", Item->SV);
  // Tested against 0 rather than for being positive, so negative ids are written as well.
  pairs.Plain("exID1", Item->ExtRecID1 != 0, Number(Item->ExtRecID1, 1));
  pairs.Plain("exID2", Item->ExtRecID2 != 0, Number(Item->ExtRecID2, 1));
  pairs.Plain("exID3", !Item->ExtRecID3.empty(), Item->ExtRecID3);
  Text.append("]");
}

std::unique_ptr<TSIFI> ItemFromText(std::string_view Text) {
  if (!Text.starts_with(Prefix)) return nullptr;
  std::string_view body = Text.substr(Prefix.size());
  // With no "]" find gives npos, and substr then keeps the whole remainder as the body.
  body = body.substr(0, body.find(']'));
  const TPairReader pairs(body);
  auto item = std::make_unique<TSIFI>();
  // One unreadable number drops the whole item, whereas a bad time only becomes 0, because
  // ParseItemTime catches its own exceptions.
  try {
    pairs.Text("titel", item->Title);
    pairs.Text("otitl", item->OrigTitle);
    pairs.Text("chposs", item->ChannelPos2);
    pairs.Text("dshrt", item->ShortDesc);
    pairs.Text("dlong", item->LongDesc);
    pairs.Text("dactr", item->Actors);
    pairs.Text("sv", item->SV);
    pairs.Text("exID3", item->ExtRecID3);
    pairs.BracedInteger("exID1", item->ExtRecID1);
    pairs.BracedInteger("exID2", item->ExtRecID2);
    pairs.Integer("chnid", 5, item->ChID);
    pairs.Integer("kanum", 7, item->Kanum);
    std::int32_t position = 0;
    // The "=" that Fixed adds keeps "chpos" from matching "chposs={". Without the key, position
    // stays 0 and so does ChannelPos.
    pairs.Integer("chpos", 7, position);
    item->ChannelPos = position / 100.0;
    pairs.Integer("genre", 3, item->Genre);
    pairs.Time("start", item->TimeStart);
    pairs.Time("stop", item->TimeEnd);
    pairs.Time("utcstart", item->UTCTimeStart);
    pairs.Time("utcstop", item->UTCTimeEnd);
    pairs.Time("cstart", item->CastStart);
    pairs.Time("cstop", item->CastStop);
  } catch (const std::invalid_argument&) {
    return nullptr;
  }
  return item;
}

TDateTime ParseItemTime(std::string_view Text) {
  // Guarantees that the fixed offsets below exist; characters after the twelfth are ignored.
  if (Text.size() < 12) return 0;
  try {
    const auto part = [&](std::size_t from, std::size_t count) { return StrToInt(Text.substr(from, count)); };
    const int day = part(0, 2), month = part(2, 2), year = part(4, 4), hour = part(8, 2), minute = part(10, 2);
    // The parts are checked before encoding, so 31 February or 24:00 gives 0 and does not reach
    // EncodeDate or EncodeTime.
    if (!IsValidDate(year, month, day) || hour > 23 || minute > 59 || hour < 0 || minute < 0) return 0;
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

}  // namespace qv
