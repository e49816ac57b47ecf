/*
 * Saves repeated runs of WriteListings by keeping its output in a store beside the running program
 * and copying from there. CopyStoredListings finds the program, lets ProgramStore choose the
 * folder for its build and StoreName the entry for the options and time zone, has WriteEntry make
 * the entry if it is missing, and then copies it file by file. A small text file in the entry
 * carries the result, with paths relative to the entry, so they can be joined to the caller's
 * folder.
 */
#include "tools/listings/stored_listings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "foundation/time/time_zone.h"

namespace qv::listings {
namespace {

namespace fs = std::filesystem;

// Joins every field with commas, so that rules differing in one number give different keys.
std::string RuleKey(const TZoneRule& rule) {
  return std::to_string(static_cast<int>(rule.Kind)) + "," + std::to_string(rule.Month) + "," +
         std::to_string(rule.Occurrence) + "," + std::to_string(rule.DayOfWeek) + "," + std::to_string(rule.Day) +
         "," + std::to_string(rule.Hour) + "," + std::to_string(rule.Minute) + "," + std::to_string(rule.Second) +
         "," + std::to_string(rule.Millisecond);
}

// Everything the files depend on: the options and the zone that gives their UTC times.
std::string StoreName(const TListingsOptions& options) {
  // The zone, Unusual and the logo address are hashed into one number, as an address holds slashes
  // that cannot stand in a folder name. The other options stay readable: the defaults give
  // "30-7-46370-1-" and the hash. An option added to TListingsOptions must be added here too, or
  // calls that differ in it share an entry.
  const TTimeZoneInformation zone = ZoneInfo();
  const std::string key = std::to_string(ZoneMode()) + ";" + std::to_string(zone.Bias) + ";" + zone.StandardName +
                          ";" + RuleKey(zone.StandardDate) + ";" + std::to_string(zone.StandardBias) + ";" +
                          zone.DaylightName + ";" + RuleKey(zone.DaylightDate) + ";" +
                          std::to_string(zone.DaylightBias) + ";" + std::to_string(options.Unusual) + ";" +
                          options.LogoBaseUrl;
  return std::to_string(options.Channels) + "-" + std::to_string(options.Days) + "-" +
         std::to_string(options.FirstDay) + "-" + std::to_string(options.Seed) + "-" +
         std::to_string(std::hash<std::string>{}(key));
}

// The program's own store, named by its build: the stores of earlier builds go.
fs::path ProgramStore(const fs::path& program) {
  // A build is told by the program file's write time and size.
  const fs::path root = program.string() + ".listings";
  const fs::path store =
      root / (std::to_string(fs::last_write_time(program).time_since_epoch().count()) + "-" +
              std::to_string(fs::file_size(program)));
  // True only for the call that creates the folder, so the clearing is done once per build. Errors
  // are ignored, and a store that cannot be removed is left in place.
  if (fs::create_directories(store)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
      std::error_code ignored;
      if (entry.path() != store) fs::remove_all(entry.path(), ignored);
    }
  }
  return store;
}

constexpr const char* ResultFile = "result.txt";

// Written under a name of this process's own, then moved in place whole, so that a process
// never reads listings another is still writing.
void WriteEntry(const fs::path& entry, const TListingsOptions& options) {
  const fs::path part = entry.string() + ".part" + std::to_string(getpid());
  // Clears what an earlier process with the same id may have left half done.
  fs::remove_all(part);
  const TListingsResult result = WriteListings(part.string(), options);
  {
    // The block closes the stream before the folder is renamed. The order is the broadcast count,
    // the channel file, then the day files, one per line, as CopyStoredListings reads them.
    std::ofstream out(part / ResultFile);
    out << result.Broadcasts << '\n' << fs::path(result.ChannelFile).lexically_relative(part).string() << '\n';
    for (const std::string& file : result.DayFiles) out << fs::path(file).lexically_relative(part).string() << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write " + (part / ResultFile).string());
  }
  std::error_code taken;
  // A rename onto a folder that already has files in it fails, which leaves the finished entry of
  // the other process in use.
  fs::rename(part, entry, taken);
  if (taken) fs::remove_all(part);  // another process was quicker
}

// Keeps the subfolder of the relative path, creating it under folder when missing, and returns the
// path of the copy.
std::string CopyFile(const fs::path& entry, const fs::path& folder, const std::string& relative) {
  const fs::path target = folder / relative;
  fs::create_directories(target.parent_path());
  fs::copy_file(entry / relative, target, fs::copy_options::overwrite_existing);
  return target.string();
}

}  // namespace

TListingsResult CopyStoredListings(const std::string& folder, const TListingsOptions& options) {
  std::error_code unknown;
  // Without this link there is no place for a store, and the listings are written straight into
  // the folder.
  const fs::path program = fs::read_symlink("/proc/self/exe", unknown);
  if (unknown) return WriteListings(folder, options);
  const fs::path entry = ProgramStore(program) / StoreName(options);
  if (!fs::exists(entry)) WriteEntry(entry, options);

  std::ifstream in(entry / ResultFile);
  TListingsResult result;
  std::string channelFile;
  // The >> operator splits at white space, so the stored relative paths must hold none.
  if (!(in >> result.Broadcasts >> channelFile)) throw std::runtime_error("no listings in " + entry.string());
  result.ChannelFile = CopyFile(entry, folder, channelFile);
  if (!options.LogoBaseUrl.empty()) {
    // The logos are not listed in the result file; their names follow from the channel ids.
    for (int id = 1; id <= options.Channels; ++id) CopyFile(entry, folder, "TVLogos/" + LogoFileName(id));
  }
  for (std::string dayFile; in >> dayFile;) result.DayFiles.push_back(CopyFile(entry, folder, dayFile));
  return result;
}

}  // namespace qv::listings
