#pragma once
// The criteria and the progress of a text search over a broadcast data base's records.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/listings/tv_dat.h"

namespace qv {

class TVD;

struct TSearchMatrix {
  std::string SearchText;       // the search expression
  bool InTitles = true;         // the title is searched
  bool InDescriptions = false;  // short description, actors and long description are searched
  TDateTime RangeFrom = 0;      // earliest start kept
  TDateTime RangeTo = 4294967295.0;  // latest start kept
  bool CaseSensitive = false;
  std::int32_t Matches = 0;  // records kept
  std::int32_t Checked = 0;  // records examined
  std::int32_t Total = 0;    // records when the search started
  std::function<void(TVD* Sender)> OnProgress;  // every 1000 records and once at the end
  std::function<void(TVD* Sender)> OnFinished;
  bool Cancel = false;   // stops a running search between records
  bool Running = false;
  bool Pending = false;  // set up by the search window; cleared when the search starts
  bool CloseWindow = false;  // the search window closes once the results are shown
};

}  // namespace qv
