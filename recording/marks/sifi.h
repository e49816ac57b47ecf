#pragma once
// TSIFI: the one shape in which a broadcast to be recorded (or a recording a recorder reports)
// travels between the program and its recorder interfaces. Whoever creates an item frees it.
// Its text form for outside programs is in rec_item_text.h.
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/listings/tv_dat.h"
#include "recording/marks/rec.h"

namespace qv {

class TSIFI {
public:
  std::int32_t RecorderId = 0;  // 0 = any
  std::string Title;
  std::string OrigTitle;
  std::int32_t ChID = 0;        // the program's channel number
  std::int32_t Kanum = 0;
  double ChannelPos = 0;        // recorder-side programme number
  std::string ChannelPos2;      // the same as text
  TDateTime TimeStart = 0;      // recording, local
  TDateTime TimeEnd = 0;
  TDateTime UTCTimeStart = 0;
  TDateTime UTCTimeEnd = 0;
  TDateTime CastStart = 0;      // broadcast, local
  TDateTime CastStop = 0;
  std::string ShortDesc;
  std::string LongDesc;
  std::string Actors;
  std::int32_t Genre = 0;
  std::string SV;
  std::any Extra;               // a value a recorder may attach
  std::int32_t Value1 = 0;
  std::int32_t QualityLevel1 = 0;
  std::int32_t Value2 = 0;
  std::string Text1;
  std::int32_t ExtRecID1 = 0;
  std::int32_t ExtRecID2 = 0;
  std::string ExtRecID3;

  // Hours x 60 + minutes of the time of day of TimeEnd - TimeStart.
  int GetDurationMinutes() const;
};

// What an item takes of its broadcast whoever makes it: the KANUM, the titles, descriptions,
// actors, genre and SV code.
void FillItemFromCast(TSIFI& Item, const TTVDat& Cast);

// The item of a planned recording: its times (and their UTC by the rules of each date), the
// broadcast's channel, texts and times, and the recorder-side fields; nullptr for no record.
std::unique_ptr<TSIFI> ItemFromRecord(const TRec* Rec);

// Same channel (KANUM or channel id), starts less than 10 seconds apart and the item's
// recorder 0 or the record's; false when either is missing.
bool RecordMatchesItem(const TRec* Rec, const TSIFI* Item);

}  // namespace qv
