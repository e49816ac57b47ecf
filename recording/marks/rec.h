#pragma once
// TRec: a planned recording of one broadcast on one recorder. The record owns a copy of the
// broadcast; the user marks store (remarks.h) owns the records and keys them by Id.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/listings/remark_queries.h"
#include "foundation/listings/tv_dat.h"

namespace qv {

class TRec : public TRecordMark {
public:
  // The stored item tag is given with each field (remarks.dat, mark_streams.h).
  std::int32_t Id = 0;                  // 59; the store's key, drawn when first added
  std::string Name;                     // 60; display name
  std::uint8_t FromRecorderItem = 0;    // 65; 1: Cast was built from a recorder's own item
  std::unique_ptr<TTVDat> Cast = std::make_unique<TTVDat>();  // 63; never null
  TDateTime Start = 0;                  // 61; broadcast start widened by the lead-in
  TDateTime Stop = 0;                   // 62; broadcast end widened by the run-out
  std::int32_t RecorderId = 0;          // 66
  std::int32_t SourceRecordId = 0;      // 80; Id this one was passed on from
  std::uint8_t FromSync = 0;            // 81; taken over from a recorder's own list
  // TransferState (79) and Attempts (75) come from TRecordMark.
  std::int32_t ResultCode = 0;          // 82; program error code of the last recorder task
  TDateTime NextAttempt = 0;            // 83; 0 = at once
  TDateTime LastAttempt = 0;            // 84
  std::int32_t TaskValue = 0;           // 69; copied back from each recorder task result
  std::string Text1;                    // 71; recorder-side text
  std::int32_t KeepDays = 30;           // 76; days kept after Stop
  std::int32_t ExtRecId1 = 0;           // 72
  std::int32_t ExtRecId2 = 0;           // 73
  std::string ExtRecId3;                // 74
  std::int32_t QualityLevel = 0;        // 77
  std::int32_t Value2 = 0;              // 78
  std::int32_t Spare = -1;              // not stored
  std::uint32_t FileRef = 0;            // the record head in remarks.dat; only for relinking

  TRec() = default;
  TRec(const TRec&) = delete;
  TRec& operator=(const TRec&) = delete;

  // Every field but FileRef; Cast becomes a new deep copy of the source's.
  void Assign(const TRec& Source);
  // Hours x 60 + minutes of the time of day of Stop - Start: a span of a day or more wraps.
  int GetDurationMinutes() const;
};

}  // namespace qv
