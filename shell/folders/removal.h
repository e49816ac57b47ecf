#pragma once
// What the removal of the product's data deletes: the three choices of the removal window (TV
// data, marks, personal settings), which of them are on offer, and the deletion itself.
// Temporary files and the start log always go; folders go when nothing is left in them.
#include <string>
#include <vector>

namespace qv {

struct TRemovalChoice {
  bool Data = false;     // the downloaded data files
  bool Remarks = false;  // remarks.dat and its backup
  bool Options = false;  // settings, window positions, recorder settings
};

struct TRemovalOffer {
  bool DataFolderExists = false;
  bool RemarksExist = false;
  bool OptionsExist = false;
  // Checked at first: the data only when they lie in the product's own data root, so that
  // data kept under a redirected root stay unless the user asks; the others when they exist.
  TRemovalChoice Initial;

  bool NothingOnOffer() const { return !DataFolderExists && !RemarksExist && !OptionsExist; }
};

// From GlobalPaths.
TRemovalOffer CurrentRemovalOffer();
// What a removal without questions deletes: everything, unless the user's files are kept, but
// data under a redirected data root only when asked.
TRemovalChoice SilentRemovalChoice(const TRemovalOffer& Offer, bool KeepUserFiles);
// The files the choice deletes, in order: data files by kind and folder, marks, settings, then
// every file of TVTemp.
std::vector<std::string> CollectRemovalFiles(const TRemovalChoice& Choice);
// Deletes the start log and the chosen files (failures are ignored), recycles the user's
// recorder settings with the settings, and removes the data folders that are left empty.
void RemoveProductData(const TRemovalChoice& Choice);

}  // namespace qv
