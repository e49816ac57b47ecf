#pragma once
// The inventory of the downloaded data files in the data folders: which files of each kind are
// there, which day range they cover, which are superseded or too old (rejected, to be
// deleted), and which files of a data server's index are missing or newer than the local copy.
//
// Kinds follow from the name alone, lower-cased, first match wins:
//   1 "line_*.dat" line-up file (LineFolder)     3 "vd*.dat" day file (DataFolder)
//   4 "ng*.dat" week file (DataFolder)           6 "cgf*_*.dat" channel file (ChannelFileFolder)
//   5 "bps*_*.dat" brand pack (BrandPackFolder)  0 anything else (no folder)
// Name lists hold bare file names in case-insensitive order. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "download/inventory/file_load_mask.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/settings/edition_services.h"

namespace qv {

inline constexpr std::uint8_t FileKindUnknown = 0;
inline constexpr std::uint8_t FileKindLineUp = 1;
inline constexpr std::uint8_t FileKindDay = 3;
inline constexpr std::uint8_t FileKindWeek = 4;
inline constexpr std::uint8_t FileKindBrandPack = 5;
inline constexpr std::uint8_t FileKindChannel = 6;

// Local line-up look-ups by kind: 300..319 a "CN" group (number div 7), 320..398 a "US" group
// (postal code div 500).
inline constexpr int LineKindCN = 300;
inline constexpr int LineKindUS = 320;

class TFileControl : public IDataFileInventory {
public:
  std::vector<std::string> VdFiles, NgFiles;
  std::vector<std::string> CgfFiles, LineFiles, BrandPackFiles;
  std::vector<std::string> ServerFiles;  // the names of the last index read
  std::vector<std::string> OldFiles;     // rejected; cleared only by Rescan
  std::vector<std::string> NeededFiles;  // result of BuildNeededFiles
  std::vector<std::int32_t> WantedNumbers;      // package numbers of the wanted day and week files
  std::vector<std::string> ChannelFileCodes;    // of the edition, from the brand pack
  std::string DataFolder, LineFolder, BrandPackFolder, ChannelFileFolder;
  TDateTime FirstWantedDay, LastWantedDay;
  double KeepDays = 14.0;
  std::int32_t BrandPackNumber = 0;
  std::string BrandPackFile;  // the newest local brand pack of BrandPackNumber
  TDateTime VdFirstDay = 0, VdLastDay = 0, NgFirstDay = 0, NgLastDay = 0;
  std::int64_t VdBytes = 0, NgBytes = 0, TotalBytes = 0;

  TFileControl();

  static std::uint8_t GetFileKind(const std::string& FileName);
  // The folder of the name's kind; empty for unknown names.
  std::string GetFileFolder(const std::string& FileName) const;
  // The date in the name by its kind; 0 for unknown names.
  static TDateTime GetFileDate(const std::string& FileName);
  std::string GetBrandPackFileName() const;
  TDateTime GetFirstDataDate() const;
  TDateTime GetLastDataDate() const;

  void Rescan();
  void ScanVdFiles();
  void ScanNgFiles();
  void ScanCgfFiles();
  void ScanLineFiles();
  void ScanBrandPackFiles();

  // The local line-up file of a kind and number with its folder; empty when there is none.
  std::string GetDataFilePath(int Kind, int Number) const;
  // Each name becomes its kind's folder plus the name.
  void ExpandFileNames(std::vector<std::string>& List) const;
  void SetServerFiles(const std::vector<std::string>& List);
  // NeededFiles := newer channel files (descending by name), the newer brand pack, newer
  // line-up files, missing or newer day files by day, then week files by week.
  void BuildNeededFiles(const TFileLoadMask& Mask);
  // Deletes every rejected file; the outcome of the last deletion, false for none.
  bool RejectOldFiles();

  // The keep days the machine's settings ask for: DeleteOldFilesValue under the program's key in
  // HKEY_LOCAL_MACHINE, clamped to 1..MaxKeepDays; 14 when it is missing.
  static constexpr char DeleteOldFilesValue[] = "DeleteOldFiles";
  static double KeepDaysSetting(int MaxKeepDays);

  std::string GetTVDataFolder() const override { return DataFolder; }
  std::vector<std::string> GetChannelFiles() const override;

private:
  struct TDayScan;
  void ScanDayKind(const TDayScan& scan);
  std::string LocalDayFile(const std::vector<std::string>& list, std::int64_t key, bool week) const;
  std::string LocalLineFile(int Kind, int Number) const;
  std::string LocalChannelFile(const std::string& Code) const;
  void NeedLineFile(const std::string& Name, int Kind, int Number);
  void Reject(std::vector<std::string>& list, std::size_t index);
};

// Today as the inventory counts days: the whole local day of now.
TDateTime InventoryToday();

}  // namespace qv
