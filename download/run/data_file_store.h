#pragma once
// Storing a received data file in its folder, and telling a folder that can take no more files
// (a full disc, a read-only folder) from a file that alone could not be written: the first
// ends the data phase, since every further file would be fetched only to be discarded.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qv {

enum class TStoreFault : std::uint8_t { None, File, DiscFull, ReadOnly };

struct TStoreOutcome {
  TStoreFault Fault = TStoreFault::None;
  std::string Error;  // what failed, naming the file
};

using TStoreFile = std::function<TStoreOutcome(const std::string& Path, std::span<const std::uint8_t> Bytes)>;

// Replaces the file safely; a failure is judged by the folder: read-only, or without room for
// the bytes.
TStoreOutcome StoreDataFile(const std::string& Path, std::span<const std::uint8_t> Bytes);

}  // namespace qv
