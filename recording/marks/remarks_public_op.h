#pragma once
// The frame of every public operation of TRemarks: ExternalOp set first (so that the planner's
// thread gives way), then the locks of the lists it touches; on leaving the locks go first.
#include <optional>

#include "recording/marks/mark_locks.h"
#include "recording/marks/remarks.h"

namespace qv {

class TRemarks::TPublicOp {
public:
  TPublicOp(TRemarks& Remarks, std::uint8_t Lists) : remarks_(Remarks), previous_(Remarks.externalOp_.exchange(true)) {
    locks_.emplace(Lists);
  }
  ~TPublicOp() {
    locks_.reset();
    remarks_.externalOp_ = previous_;
  }
  TPublicOp(const TPublicOp&) = delete;
  TPublicOp& operator=(const TPublicOp&) = delete;

private:
  TRemarks& remarks_;
  bool previous_;
  std::optional<TMarkLocks> locks_;
};

}  // namespace qv
