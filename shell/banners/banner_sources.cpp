/*
 * Turns the raw lines of the list into the fields of TBannerSources. ParseLines resets the struct
 * and passes the lines in file order to ParseLine, which cleans a line, finds its key by prefix
 * and stores the value. What one line leaves for the next is the active flag and the
 * ValidFrom/ValidTo window: date, valid and modifier lines set them, and the content lines after
 * them are taken or dropped by them. So the order of lines within a section matters: date, then
 * valid and modifier, then content. The Has flags are worked out once, after the last line.
 */
#include "shell/banners/banner_sources.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "foundation/time/date_time_utils.h"
#include "platform/core/text.h"

namespace qv {
namespace {

// Counts control characters as blanks too. The cast to unsigned char keeps UTF-8 bytes above 127
// from turning negative and being trimmed. The result points into the caller's text, which must
// outlive it.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// The number must fill the whole text: "7" passes, while "", " 7" and "7 days" fail.
bool ParseNumber(std::string_view text, int& number) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Empty parts are dropped, so "a; ;b;" gives "a" and "b", and an empty value gives an empty list.
std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> parts;
  while (true) {
    const std::size_t cut = value.find(';');
    const std::string_view part = TrimBlanks(value.substr(0, cut));
    if (!part.empty()) parts.emplace_back(part);
    if (cut == std::string_view::npos) return parts;
    value.remove_prefix(cut + 1);
  }
}

// The line without its leading blanks, its key lower-cased, cut before a "//" comment (but not
// the "//" of an address after a ":") and before a "#" comment.
std::string CleanLine(std::string_view raw) {
  while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= ' ') raw.remove_prefix(1);
  std::string line(raw);
  const std::size_t equals = line.find('=');
  // The value keeps its case, since addresses and file names may depend on it.
  if (equals != std::string::npos && equals > 0) line = LowerCaseAscii(line.substr(0, equals + 1)) + line.substr(equals + 1);
  const std::size_t comment = line.find("//");
  if (comment != std::string::npos && (comment == 0 || line[comment - 1] != ':')) line.resize(comment);
  const std::size_t hash = line.find('#');
  if (hash != std::string::npos) line.resize(hash);
  return line;
}

enum class TKey { Date, Valid, Modifier, RootUrl, PlaceFile, PlaceColor, Banner1File, Banner1Url, Banner2File, Banner2Url, Fullsize, News };

struct TKeyName {
  std::string_view Prefix;
  TKey Key;
};

// Tried in this order, each as a prefix of the line.
constexpr std::array<TKeyName, 12> Keys = {{
    {"date", TKey::Date},
    {"valid", TKey::Valid},
    {"modifier", TKey::Modifier},
    {"rooturl", TKey::RootUrl},
    {"bannerplace.comz.file", TKey::PlaceFile},
    {"bannerplace.color", TKey::PlaceColor},
    {"bannerplace.banner1.file", TKey::Banner1File},
    {"bannerplace.banner1.url", TKey::Banner1Url},
    {"bannerplace.banner2.file", TKey::Banner2File},
    {"bannerplace.banner2.url", TKey::Banner2Url},
    {"fullsize.comz.file", TKey::Fullsize},
    {"fullsize.news.file", TKey::News},
}};

}  // namespace

// Leaves date untouched on failure. For "5.1.24" the dots are at 1 and 3, giving day 5, month 1
// and year text "24", hence 2024. A third dot falls into the year text and makes the number fail.
bool ParseGermanDate(const std::string& text, TDateTime& date) {
  const std::string_view trimmed = TrimBlanks(text);
  const std::size_t first = trimmed.find('.');
  const std::size_t second = first == std::string_view::npos ? first : trimmed.find('.', first + 1);
  if (second == std::string_view::npos) return false;
  int day = 0, month = 0, year = 0;
  const std::string_view yearText = trimmed.substr(second + 1);
  if (!ParseNumber(trimmed.substr(0, first), day) || !ParseNumber(trimmed.substr(first + 1, second - first - 1), month) ||
      !ParseNumber(yearText, year))
    return false;
  // Goes by the digits written, not by the value.
  if (yearText.size() <= 2) year += 2000;
  if (!IsValidDate(year, month, day)) return false;
  date = EncodeDate(year, month, day);
  return true;
}

// The assignment replaces only the TBannerSources part, so an object of a derived class keeps its
// own fields. With active false at the start, content lines before the first matching modifier are
// ignored.
void TBannerSources::ParseLines(const std::vector<std::string>& lines, int editionKind, TDateTime now) {
  *this = TBannerSources();
  bool active = false;
  for (const std::string& line : lines) {
    try {
      ParseLine(line, editionKind, now, active);
    } catch (const std::exception&) {
      // One bad line costs only itself.
    }
  }
  HasNews = !NewsFile.empty();
  HasBannerPlace = !PlaceFile.empty() || !Banner1File.empty() || !Banner2File.empty();
  HasFullsize = !FullsizeFile.empty();
  Banner1IsFlash = LowerCaseAscii(Banner1File).ends_with(".swf");
}

void TBannerSources::ParseLine(const std::string& raw, int editionKind, TDateTime now, bool& active) {
  if (raw.empty()) return;
  const std::string line = CleanLine(raw);
  const std::size_t equals = line.find('=');
  const std::string value(equals == std::string::npos ? std::string_view() : TrimBlanks(std::string_view(line).substr(equals + 1)));
  for (const TKeyName& name : Keys) {
    // Matching by prefix accepts blanks before the "=", as in "date = 1.3.2024".
    if (!line.starts_with(name.Prefix)) continue;
    switch (name.Key) {
      case TKey::Date: {
        // A new date closes the section before it; content is refused until a modifier line names
        // this edition.
        active = false;
        TDateTime date = 0;
        if (ParseGermanDate(value, date)) {
          ValidFrom = date;
          ValidTo = date + 1;
        }
        return;
      }
      case TKey::Valid: {
        int days = 0;
        // Counts from ValidFrom, so it must follow the date line. With date 1.3.2024, "valid=7"
        // runs up to but not including 8.3.2024; a value that is no number means one day.
        ValidTo = ValidFrom + (ParseNumber(value, days) ? days : 1);
        return;
      }
      case TKey::Modifier:
        // The added semicolons make whole entries match: for kind 2, "0;2" becomes ";0;2;" and
        // matches, while ";12;" does not.
        active = (";" + value + ";").find(";" + std::to_string(editionKind) + ";") != std::string::npos;
        return;
      default: break;
    }
    // Reached by content keys alone, as the three section keys have returned above.
    if (!active || now < ValidFrom || now >= ValidTo) return;
    switch (name.Key) {
      case TKey::RootUrl:
        for (std::string& url : SplitList(value)) RootUrls.push_back(std::move(url));
        return;
      case TKey::PlaceFile: PlaceFile = value; return;
      case TKey::PlaceColor: PlaceColor = StringToColor(value); return;
      case TKey::Banner1File: Banner1File = value; return;
      case TKey::Banner1Url: Banner1Url = value; return;
      case TKey::Banner2File: Banner2File = value; return;
      case TKey::Banner2Url: Banner2Url = value; return;
      case TKey::Fullsize: FullsizeFile = value; return;
      case TKey::News: NewsFile = value; return;
      default: return;
    }
  }
}

}  // namespace qv
