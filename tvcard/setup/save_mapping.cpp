/*
 * Stores a finished channel mapping beside the set-up program, stopping at the first failure and
 * naming that step.
 */
#include "tvcard/setup/save_mapping.h"

#include <filesystem>

#include "tvcard/setup/interface_registry.h"

namespace qv {

TSaveStep SaveMapping(const TChannelMapping& mapping, std::int32_t deviceType,
                      const std::string& setupProgramFile) {
  const std::filesystem::path folder = std::filesystem::path(setupProgramFile).parent_path();
  if (!mapping.ChannelTable(deviceType).Save((folder / ChannelsFileName).string()))
    return TSaveStep::ChannelsFile;
  if (!mapping.NameTable().Save((folder / NamesFileName).string())) return TSaveStep::NamesFile;
  // The registry comes last, so a table file that cannot be written leaves the registry values as
  // they were.
  if (WriteInterfaceSettings(setupProgramFile) != TInterfaceStep::Done) return TSaveStep::Registry;
  return TSaveStep::Done;
}

}  // namespace qv
