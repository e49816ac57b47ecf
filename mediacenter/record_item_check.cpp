/*
 * Checks a recording request and converts it for the back end. Both steps read the fixed-width UTC
 * texts through ParseUtcText: validation looks at the end time, conversion at the start time.
 * ValidateRecordItem belongs before BuildManagedItem, which converts the channel position without
 * checking it.
 */
#include "mediacenter/record_item_check.h"

#include <cstdio>
#include <string>

namespace qv {

namespace {

// Stops at the first character that is not a digit: "2x" gives 2, "x2" gives 0. The result is
// never negative.
int ReadNumber(const char* text, int width) {
  int value = 0;
  for (int i = 0; i < width && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Seconds since 1970 of a UTC time, without the process's time zone.
std::time_t UtcSeconds(const TUtcFields& t) {
  std::tm fields{};
  fields.tm_year = t.year - 1900;
  fields.tm_mon = t.month - 1;
  fields.tm_mday = t.day;
  fields.tm_hour = t.hour;
  fields.tm_min = t.minute;
  fields.tm_sec = t.second;
  // Days past the month's end carry over: 31 February 2023 counts as 3 March.
  return timegm(&fields);
}

bool Empty(BSTR text) { return SysStringLen(text) == 0; }
BSTR Copy(BSTR text) { return SysAllocStringLen(text, SysStringLen(text)); }

}  // namespace

// Index 8 is skipped as a separator: "20240131T201500" gives 2024, 1, 31, 20, 15, 0.
TUtcFields ParseUtcText(const char (&text)[18]) {
  return {ReadNumber(text, 4),      ReadNumber(text + 4, 2),  ReadNumber(text + 6, 2),
          ReadNumber(text + 9, 2),  ReadNumber(text + 11, 2), ReadNumber(text + 13, 2)};
}

// The first failed check decides the answer, so a past item without a title reports the time.
LONG ValidateRecordItem(const DllSIFICustom& item, std::time_t now) {
  const TUtcFields end = ParseUtcText(item.UTCTimeEnd);
  if (end.year < 1970 || end.year > 3000 || end.month < 1 || end.month > 12 || end.day < 1 ||
      end.day > 31 || end.hour > 23 || end.minute > 59 || end.second > 59) {
    return RecWrongTime;
  }
  // An end equal to now still passes.
  if (UtcSeconds(end) < now) return RecWrongTime;
  if (!IsWholePosition(item.channelPos)) return RecChannelNotSupported;
  // A position text is enough by itself; without one the number must be above zero.
  if (Empty(item.bstrChannelPos2) && !(item.channelPos > 0)) return RecUnknownChannel;
  if (Empty(item.bstrTitle)) return RecMissingTitle;
  return 0;
}

// Every string is newly allocated, so the result needs FreeManagedItem.
ManagedItem BuildManagedItem(const DllSIFICustom& item) {
  const TUtcFields start = ParseUtcText(item.UTCTimeStart);
  char startText[64];
  std::snprintf(startText, sizeof startText, "%04d-%02d-%02dT%02d:%02d:%02dZ", start.year,
                start.month, start.day, start.hour, start.minute, start.second);
  // The position text when there is one, else the whole position in decimal.
  BSTR channel = Empty(item.bstrChannelPos2)
                     ? SysAllocStringUtf8(std::to_string(static_cast<std::int32_t>(
                           static_cast<std::int64_t>(item.channelPos))))
                     : Copy(item.bstrChannelPos2);
  return {Copy(item.bstrTitle),
          Copy(item.bstrShortDesc),
          SysAllocStringUtf8(startText),
          SysAllocStringUtf8(""),
          channel,
          item.nChID,
          item.nKanum,
          item.nDuration,
          item.nQualityLevel1};
}

void FreeManagedItem(ManagedItem& item) {
  // Includes recordId, which the plan call may have filled in.
  for (BSTR* text : {&item.title, &item.shortDescription, &item.startTime, &item.recordId, &item.channel}) {
    SysFreeString(*text);
  }
  // Clears the freed pointers, so that a second call frees nothing twice.
  item = ManagedItem{};
}

}  // namespace qv
