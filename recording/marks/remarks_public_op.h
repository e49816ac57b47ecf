#pragma once
// The frame of every public operation of TRemarks: ExternalOp raised first (so that the
// planner's thread gives way), then the locks of the lists it touches; on leaving the locks go
// first. A count rather than a flag, since operations on two threads may overlap.
#include <optional>

#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"

namespace qv {

class TRemarks::TPublicOp {
public:
  TPublicOp(TRemarks& Remarks, std::uint8_t Lists) : remarks_(Remarks) {
    ++remarks_.externalOps_;
    locks_.emplace(Lists);
  }
  ~TPublicOp() {
    locks_.reset();
    --remarks_.externalOps_;
  }
  TPublicOp(const TPublicOp&) = delete;
  TPublicOp& operator=(const TPublicOp&) = delete;

private:
  TRemarks& remarks_;
  std::optional<TMarkLocks> locks_;
};

}  // namespace qv
