/*
 * Converts a broadcast item to the flat record that plug-ins use, and back. Outgoing texts are
 * converted to Windows-1252 and kept in a separate holder, since the record carries only pointers;
 * incoming texts are copied into the item's own strings. UTC times cross as fixed-width digit
 * texts, which are written and parsed here.
 */
#include "recording/recorders/dll_record.h"

#include <cstdio>
#include <cstring>

#include "foundation/time/date_time_utils.h"
#include "platform/core/text.h"

namespace qv {

void ClearDllRecord(DllSIFI& Record) { std::memset(&Record, 0, sizeof Record); }

// The pointer is good only as long as this holder lives. Short strings may store their characters
// inside the object, so a container that moved its elements would break earlier pointers.
char* TDllRecordTexts::Keep(const std::string& utf8) {
  texts_.push_back(Utf8ToWin1252(utf8));
  return texts_.back().data();
}

std::string FromDllText(const char* Text) { return Text ? Win1252ToUtf8(Text) : std::string(); }

// 16 December 2026, 10:05:30 and 7 ms gives "20261216 10053007". A longer text is cut so that a
// closing zero byte still fits in the record's field.
std::string DllTimeText(TDateTime Utc) {
  const TDateParts date = DecodeDate(Utc);
  const TTimeParts time = DecodeTime(Utc);
  char text[64];
  std::snprintf(text, sizeof text, "%.4d%.2d%.2d %.2d%.2d%.2d%.2d", date.Year, date.Month,
                date.Day, time.Hour, time.Minute, time.Second, time.Millisecond);
  return std::string(text).substr(0, QV_TIME_TEXT_SIZE - 1);
}

bool ParseDllTimeText(const char (&Text)[QV_TIME_TEXT_SIZE], TDateTime& Utc) {
  // A plug-in may fill the whole array without a closing zero byte, so the length search stops at
  // the array's size.
  const std::string text(Text, strnlen(Text, QV_TIME_TEXT_SIZE));
  // Characters 1-4 year, 5-6 month, 7-8 day, 10-11 hour, 12-13 minute, 14-15 second, 16-17
  // milliseconds.
  const auto number = [&text](std::size_t at, std::size_t length, int& value) {
    // Checked first, so a short or empty text fails here without reading past its end.
    if (at + length > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int year, month, day, hour, minute, second, millisecond;
  if (!number(0, 4, year) || !number(4, 2, month) || !number(6, 2, day) ||
      !number(9, 2, hour) || !number(11, 2, minute) || !number(13, 2, second) ||
      !number(15, 2, millisecond)) {
    return false;
  }
  // Two digits can still give 24 hours or month 13, so the ranges are checked before encoding. On
  // any failure Utc keeps the value it had.
  if (!IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return false;
  Utc = EncodeDate(year, month, day) + EncodeTime(hour, minute, second, millisecond);
  return true;
}

void ItemToDllRecord(const TSIFI* Item, DllSIFI& Record, TDllRecordTexts& Texts) {
  // Zeroing comes first even when there is no item: unfilled text pointers are then null, and the
  // time texts need no terminator of their own because the copies below leave the last byte zero.
  ClearDllRecord(Record);
  if (!Item) return;
  Record.Title = Texts.Keep(Item->Title);
  Record.OrigTitle = Texts.Keep(Item->OrigTitle);
  Record.ChID = Item->ChID;
  Record.Kanum = Item->Kanum;
  Record.ChannelPos = Item->ChannelPos;
  Record.ChannelPos2 = Texts.Keep(Item->ChannelPos2);
  if (Item->UTCTimeStart > 0) {
    const std::string start = DllTimeText(Item->UTCTimeStart);
    const std::string end = DllTimeText(Item->UTCTimeEnd);
    std::memcpy(Record.UTCTimeStart, start.data(), start.size());
    std::memcpy(Record.UTCTimeEnd, end.data(), end.size());
  }
  Record.TimeStart = Item->TimeStart;
  Record.TimeEnd = Item->TimeEnd;
  // Worked out from the item for the plug-in's use; the way back does not read it.
  Record.Duration = Item->GetDurationMinutes();
  Record.ShortDesc = Texts.Keep(Item->ShortDesc);
  Record.LongDesc = Texts.Keep(Item->LongDesc);
  Record.Genre = Item->Genre;
  Record.SV = Texts.Keep(Item->SV);
  Record.Value1 = Item->Value1;
  Record.QualityLevel1 = Item->QualityLevel1;
  Record.Value2 = Item->Value2;
  Record.Text1 = Texts.Keep(Item->Text1);
  Record.ExtRecID1 = Item->ExtRecID1;
  Record.ExtRecID2 = Item->ExtRecID2;
  Record.ExtRecID3 = Texts.Keep(Item->ExtRecID3);
}

// Start and end are decided separately, so an item can come back with a UTC start and a local end.
// The local times are copied first and set to 0 only where the UTC text parses. The item keeps no
// pointer into the record.
void DllRecordToItem(const DllSIFI& Record, TSIFI& Item) {
  Item.Title = FromDllText(Record.Title);
  Item.OrigTitle = FromDllText(Record.OrigTitle);
  Item.ChID = Record.ChID;
  Item.Kanum = Record.Kanum;
  Item.ChannelPos = Record.ChannelPos;
  Item.ChannelPos2 = FromDllText(Record.ChannelPos2);
  Item.TimeStart = Record.TimeStart;
  Item.TimeEnd = Record.TimeEnd;
  if (ParseDllTimeText(Record.UTCTimeStart, Item.UTCTimeStart)) {
    Item.TimeStart = 0;
  } else {
    Item.UTCTimeStart = 0;
  }
  if (ParseDllTimeText(Record.UTCTimeEnd, Item.UTCTimeEnd)) {
    Item.TimeEnd = 0;
  } else {
    Item.UTCTimeEnd = 0;
  }
  Item.ShortDesc = FromDllText(Record.ShortDesc);
  Item.LongDesc = FromDllText(Record.LongDesc);
  Item.Genre = Record.Genre;
  Item.SV = FromDllText(Record.SV);
  Item.Value1 = Record.Value1;
  Item.QualityLevel1 = Record.QualityLevel1;
  Item.Value2 = Record.Value2;
  Item.Text1 = FromDllText(Record.Text1);
  Item.ExtRecID1 = Record.ExtRecID1;
  Item.ExtRecID2 = Record.ExtRecID2;
  Item.ExtRecID3 = FromDllText(Record.ExtRecID3);
}

}  // namespace qv
