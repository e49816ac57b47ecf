#pragma once
// TStoreLock: holds the marks store's lock counter for a scope, so that change messages wait
// and no mark command starts meanwhile, however the scope is left.
#include "recording/marks/remarks.h"

namespace qv {

class TStoreLock {
public:
  // A null store holds nothing.
  explicit TStoreLock(TRemarks* Remarks) : remarks_(Remarks) {
    if (remarks_) remarks_->Lock();
  }
  ~TStoreLock() {
    if (remarks_) remarks_->Unlock();
  }
  TStoreLock(const TStoreLock&) = delete;
  TStoreLock& operator=(const TStoreLock&) = delete;

private:
  TRemarks* remarks_;
};

}  // namespace qv
