#include "options/datapage/folder_copy.h"

#include <filesystem>

namespace qv {
namespace fs = std::filesystem;
namespace {

std::uintmax_t SizeOf(const fs::path& Source) {
  std::error_code error;
  if (!fs::is_directory(Source, error)) return fs::is_regular_file(Source, error) ? fs::file_size(Source, error) : 0;
  std::uintmax_t total = 0;
  for (fs::recursive_directory_iterator it(Source, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error)) total += it->file_size(error);
  return total;
}

class TCopyRun {
public:
  TCopyRun(const TCopyProgressEvent& Progress, std::string& Error) : progress_(Progress), error_(Error) {}

  std::uintmax_t& Total() { return state_.BytesTotal; }

  // One folder entry or file into Target; false ends the run.
  bool CopyEntry(const fs::path& Source, const fs::path& Target) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(Source, error);
    if (error) return Fail("cannot read " + Source.string() + ": " + error.message());
    if (fs::is_symlink(status)) {
      fs::remove(Target, error);
      fs::copy_symlink(Source, Target, error);
      return error ? Fail("cannot copy " + Source.string() + ": " + error.message()) : true;
    }
    if (fs::is_directory(status)) {
      fs::create_directories(Target, error);
      if (error || !fs::is_directory(Target, error)) return Fail("cannot create " + Target.string());
      for (fs::directory_iterator it(Source, error), end; it != end; it.increment(error)) {
        if (error) break;
        if (!CopyEntry(it->path(), Target / it->path().filename())) return false;
      }
      return error ? Fail("cannot list " + Source.string() + ": " + error.message()) : true;
    }
    fs::copy_file(Source, Target, fs::copy_options::overwrite_existing, error);
    if (error) return Fail("cannot copy " + Source.string() + ": " + error.message());
    state_.BytesDone += fs::file_size(Source, error);
    state_.CurrentFile = Source.string();
    return !progress_ || progress_(state_);
  }

private:
  bool Fail(std::string Text) {
    error_ = std::move(Text);
    return false;
  }

  const TCopyProgressEvent& progress_;
  std::string& error_;
  TCopyProgress state_;
};

}  // namespace

bool CopyIntoFolder(const std::vector<std::string>& Sources, const std::string& Target,
                    const TCopyProgressEvent& Progress, std::string& Error) {
  Error.clear();
  TCopyRun run(Progress, Error);
  for (const std::string& source : Sources) run.Total() += SizeOf(source);
  for (const std::string& source : Sources) {
    const fs::path path = fs::path(source).lexically_normal();
    const fs::path name = path.has_filename() ? path.filename() : path.parent_path().filename();
    if (!run.CopyEntry(path, fs::path(Target) / name)) return false;
  }
  return true;
}

}  // namespace qv
