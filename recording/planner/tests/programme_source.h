#pragma once
// A made-up programme that a planner's data base is served from in place of the day-file
// cache: its requests are answered at once, on the asking thread, as the cache answers a
// worker's request for files already in memory.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/listings/tvd.h"

namespace qv::test {

class TProgrammeSource {
public:
  std::vector<std::unique_ptr<TTVDat>> Casts;

  void Serve(TVD& Data) {
    Data.OnRequestData = [this](TVD* Sender, const TIntObjList*, TDateTime Start, TDateTime Stop) {
      Sender->Clear();
      Sender->BeginUpdate();
      for (const auto& cast : Casts) {
        if (std::floor(cast->Start) < std::floor(Start) || std::floor(cast->Start) > std::floor(Stop)) continue;
        auto copy = std::make_unique<TTVDat>();
        copy->Assign(cast.get());
        Sender->Add(std::move(copy));
      }
      Sender->EndUpdate();
    };
    Data.OnGetDataDay = [this](TVD*, bool First) {
      if (Casts.empty()) return TDateTime{0};
      const auto [first, last] = std::minmax_element(Casts.begin(), Casts.end(),
                                                     [](const auto& a, const auto& b) { return a->Start < b->Start; });
      return std::floor((First ? *first : *last)->Start);
    };
  }
};

}  // namespace qv::test
