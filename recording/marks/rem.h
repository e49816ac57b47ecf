#pragma once
// TRem: a reminder of one broadcast. The record owns a copy of the broadcast; the user marks
// store (remarks.h) owns the records and keys them by Id.
#include <cstdint>
#include <memory>

#include "foundation/listings/remark_queries.h"
#include "foundation/listings/tv_dat.h"

namespace qv {

class TRem : public TCastMark {
public:
  // The stored item tag is given with each field (remarks.dat, mark_streams.h).
  std::int32_t Id = 0;                 // 29; the store's key, drawn when first added
  TDateTime DueTime = 0;               // 30; broadcast start minus the lead time
  std::uint8_t RemindAgain = 0;        // 31; 1: alert again when the broadcast starts
  std::uint8_t FirstAlertGiven = 0;    // 32
  std::uint8_t StartAlertGiven = 0;    // 33
  std::uint8_t Flag4 = 1;              // 34; every creator sets it; kept as it is
  std::unique_ptr<TTVDat> Cast = std::make_unique<TTVDat>();  // 35; never null
  std::int32_t Spare = -1;             // not stored
  std::uint32_t FileRef = 0;           // the record head in remarks.dat; only for relinking

  TRem() = default;
  TRem(const TRem&) = delete;
  TRem& operator=(const TRem&) = delete;

  // Every field but FileRef; the broadcast is copied into the own Cast.
  void Assign(const TRem& Source);
  // Both alerts given.
  bool IsDone() const { return FirstAlertGiven == 1 && StartAlertGiven == 1; }
};

}  // namespace qv
