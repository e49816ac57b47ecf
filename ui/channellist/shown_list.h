#pragma once
// The list of the channels a channel list shows, keyed and sorted by channel ID.
#include "foundation/base/int_obj_list.h"

#include <vector>

namespace qv {

struct TChannelRow;

// List := the rows' channels by ID (sorted, twins allowed), in the order adding them one by one
// in row order leaves a sorted list, in n log n time.
void FillShownList(TIntObjList& List, const std::vector<TChannelRow>& Rows);

}  // namespace qv
