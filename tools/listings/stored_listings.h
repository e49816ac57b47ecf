#pragma once
// WriteListings for test fixtures that make the same listings in each of many test processes:
// the first call for a set of options and the time zone installed writes them once into a
// store beside the running program, every later call, in that process or another, copies the
// files from there in the order WriteListings writes them. A rebuilt program starts a store of
// its own, so the files are always those its own generator writes.
#include <string>

#include "tools/listings/listings_generator.h"

namespace qv::listings {

TListingsResult CopyStoredListings(const std::string& folder, const TListingsOptions& options);

}  // namespace qv::listings
