/*
 * Makes an item that comes from a recorder usable for the user's marks: missing local times and
 * the channel are completed in place, then the fields are copied into a recording and, where
 * needed, into a broadcast. No state is kept between calls. RecordFromItem and CastFromItem take
 * TimeStart and TimeEnd as they stand, so FillLocalTimes has to run before them.
 */
#include "recording/tasks/recorder_items.h"

#include "foundation/base/number_utils.h"
#include "foundation/time/time_zone.h"

namespace qv {

void FillLocalTimes(TSIFI& Item) {
  if (Item.TimeStart == 0 && Item.UTCTimeStart > 0) Item.TimeStart = ConvertUtcToLocal(Item.UTCTimeStart);
  if (Item.TimeEnd == 0 && Item.UTCTimeEnd > 0) Item.TimeEnd = ConvertUtcToLocal(Item.UTCTimeEnd);
}

std::string PositionText(double Position) { return FloatToStrGeneral(Position); }

void PrepareRecorderItem(TSIFI& Item, const TChannelOfPosition& ChannelOfPosition) {
  FillLocalTimes(Item);
  // Either id is enough to skip the position lookup, and an empty ChannelOfPosition leaves ChID at
  // 0.
  if (Item.ChID == 0 && Item.Kanum == 0 && ChannelOfPosition) Item.ChID = ChannelOfPosition(PositionText(Item.ChannelPos));
}

void RecordFromItem(const TSIFI& Item, std::int32_t RecorderId, TRec& Rec) {
  Rec.RecorderId = RecorderId;
  Rec.Start = Item.TimeStart;
  Rec.Stop = Item.TimeEnd;
  Rec.ExtRecId1 = Item.ExtRecID1;
  Rec.ExtRecId2 = Item.ExtRecID2;
  Rec.ExtRecId3 = Item.ExtRecID3;
  Rec.Text1 = Item.Text1;
  Rec.TransferState = 0;
}

void CastFromItem(const TSIFI& Item, std::int32_t ChannelId, bool TakeItemUtc, TTVDat& Cast) {
  Cast.Kanum = Item.Kanum;
  Cast.ChannelId = ChannelId;
  Cast.Start = Item.TimeStart;
  Cast.Stop = Item.TimeEnd;
  Cast.StartUtc = TakeItemUtc && Item.UTCTimeStart > 0 ? Item.UTCTimeStart : ConvertLocalToUtc(Item.TimeStart);
  Cast.StopUtc = TakeItemUtc && Item.UTCTimeEnd > 0 ? Item.UTCTimeEnd : ConvertLocalToUtc(Item.TimeEnd);
  Cast.Title = Item.Title;
  Cast.ShortDescription = Item.ShortDesc;
  Cast.LongDescription = Item.LongDesc;
  Cast.Actors = Item.Actors;
  if (Item.CastStart > 0) Cast.Start = Item.CastStart;
  if (Item.CastStop > 0) Cast.Stop = Item.CastStop;
}

}  // namespace qv
