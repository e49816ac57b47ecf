#pragma once
// What the channel set-up needs of the edition object (GlobalModifier), the data-file inventory
// (GlobalFileControl) and the brand pack (GlobalBrandpack). Those objects belong to the download
// and edition subsystem; they implement these interfaces, and the start sequence hands what they
// give to TChSetup: ChannelFiles from the inventory, AllowedFileGroups from the brand pack, and
// the edition's channel groups to TChSetup::LoadGroups after the user's own.
#include <optional>
#include <string>
#include <vector>

namespace qv {

class IEditionChannelGroups {
public:
  virtual ~IEditionChannelGroups() = default;
  // A channel group list in the group-line form of TChSetup::SaveGroups when the edition brings
  // one; nothing otherwise.
  virtual std::optional<std::vector<std::string>> GetChannelGroups() const = 0;
};

class IDataFileInventory {
public:
  virtual ~IDataFileInventory() = default;
  // The folder of the vd and ng day files.
  virtual std::string GetTVDataFolder() const = 0;
  // Full paths of the channel files, in the order they are loaded.
  virtual std::vector<std::string> GetChannelFiles() const = 0;
};

class IBrandFileGroups {
public:
  virtual ~IBrandFileGroups() = default;
  // The file groups whose channels the channel set-up keeps.
  virtual std::vector<std::string> GetFileGroups() const = 0;
};

}  // namespace qv
