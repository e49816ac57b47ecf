/*
 * Converts planned recordings into the items exchanged with recorders and decides whether a
 * recording and an item mean the same thing. ItemFromRecord combines the recording's own times and
 * recorder fields with the broadcast data that FillItemFromCast copies. RecordMatchesItem goes the
 * other way, comparing channel, start and recorder with some tolerance.
 */
#include "recording/marks/sifi.h"

#include <cmath>

#include "foundation/time/date_time_utils.h"
#include "foundation/time/time_zone.h"

namespace qv {

int TSIFI::GetDurationMinutes() const {
  // 23:30 to 01:15 the next day gives 1 x 60 + 45 = 105. Seconds are dropped, and so are whole
  // days: 26 hours count as 120 minutes.
  const TTimeParts span = DecodeTime(TimeEnd - TimeStart);
  return span.Hour * 60 + span.Minute;
}

void FillItemFromCast(TSIFI& Item, const TTVDat& Cast) {
  Item.Kanum = Cast.Kanum;
  Item.Title = Cast.Title;
  Item.OrigTitle = Cast.OriginalTitle;
  Item.ShortDesc = Cast.ShortDescription;
  Item.LongDesc = Cast.LongDescription;
  Item.Actors = Cast.Actors;
  Item.Genre = Cast.GenreCode;
  Item.SV = Cast.SvCode;
}

std::unique_ptr<TSIFI> ItemFromRecord(const TRec* Rec) {
  if (Rec == nullptr) return nullptr;
  auto item = std::make_unique<TSIFI>();
  const TTVDat& cast = *Rec->Cast;
  item->TimeStart = Rec->Start;
  item->TimeEnd = Rec->Stop;
  item->UTCTimeStart = ConvertLocalToUtc(Rec->Start);
  item->UTCTimeEnd = ConvertLocalToUtc(Rec->Stop);
  // Set here because FillItemFromCast copies the KANUM but not the channel id.
  item->ChID = cast.ChannelId;
  FillItemFromCast(*item, cast);
  item->CastStart = cast.Start;
  item->CastStop = cast.Stop;
  item->RecorderId = Rec->RecorderId;
  item->ExtRecID1 = Rec->ExtRecId1;
  item->ExtRecID2 = Rec->ExtRecId2;
  item->ExtRecID3 = Rec->ExtRecId3;
  item->QualityLevel1 = Rec->QualityLevel;
  item->Value2 = Rec->Value2;
  item->Text1 = Rec->Text1;
  return item;
}

bool RecordMatchesItem(const TRec* Rec, const TSIFI* Item) {
  if (Rec == nullptr || Item == nullptr) return false;
  // In whole milliseconds, so that starts stored 10 s apart never come out a hair closer.
  const double apartMs = std::round(std::fabs(Rec->Start - Item->TimeStart) * 86400000.0);
  const bool sameChannel = Rec->Cast->Kanum == Item->Kanum || Rec->Cast->ChannelId == Item->ChID;
  return sameChannel && apartMs < 10000.0 &&
         (Item->RecorderId == 0 || Item->RecorderId == Rec->RecorderId);
}

}  // namespace qv
