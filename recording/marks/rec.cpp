/*
 * Copies recordings and works out their length. Assign takes over the Id as well, so a copy meant
 * as a separate entry in the store needs another key.
 */
#include "recording/marks/rec.h"

#include "foundation/time/date_time_utils.h"

namespace qv {

void TRec::Assign(const TRec& Source) {
  if (&Source == this) return;
  Id = Source.Id;
  Name = Source.Name;
  FromRecorderItem = Source.FromRecorderItem;
  // Filled before it replaces the old broadcast, so Cast is not null or half copied at any point.
  auto cast = std::make_unique<TTVDat>();
  cast->Assign(Source.Cast.get());
  Cast = std::move(cast);
  Start = Source.Start;
  Stop = Source.Stop;
  RecorderId = Source.RecorderId;
  SourceRecordId = Source.SourceRecordId;
  FromSync = Source.FromSync;
  TransferState = Source.TransferState;
  ResultCode = Source.ResultCode;
  Attempts = Source.Attempts;
  NextAttempt = Source.NextAttempt;
  LastAttempt = Source.LastAttempt;
  TaskValue = Source.TaskValue;
  Text1 = Source.Text1;
  KeepDays = Source.KeepDays;
  ExtRecId1 = Source.ExtRecId1;
  ExtRecId2 = Source.ExtRecId2;
  ExtRecId3 = Source.ExtRecId3;
  QualityLevel = Source.QualityLevel;
  Value2 = Source.Value2;
  Spare = Source.Spare;
}

int TRec::GetDurationMinutes() const {
  // From 20:55 to 22:35 is 1:40, giving 100; a span of 25 hours gives 60.
  const TTimeParts span = DecodeTime(Stop - Start);
  return span.Hour * 60 + span.Minute;
}

}  // namespace qv
