/*
 * Copies a list of files and folders into one target and takes the copy back when it fails or is
 * cancelled. CopyIntoFolder first adds up the sizes for the progress, then hands the sources one
 * by one to a single TCopyRun. There CopyEntry sends links to CopyLink and folders to CopyFolder,
 * and both come back to CopyEntry for what they find. A false from any level ends the whole run,
 * and the list of made entries, shared by all sources, tells Undo what to remove.
 */
#include "options/datapage/folder_copy.h"

#include <algorithm>
#include <filesystem>

namespace qv {
namespace fs = std::filesystem;
namespace {

// Folder links are not descended into and a file link counts with the size of the file it points
// to, so the sum is an estimate of what CopyEntry will add up.
std::uintmax_t SizeOf(const fs::path& Source) {
  std::error_code error;
  if (!fs::is_directory(Source, error)) return fs::is_regular_file(Source, error) ? fs::file_size(Source, error) : 0;
  std::uintmax_t total = 0;
  for (fs::recursive_directory_iterator it(Source, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error)) total += it->file_size(error);
  return total;
}

bool Exists(const fs::path& Path) {
  std::error_code error;
  // Looks at the entry itself, so a link whose target is gone still counts as existing.
  return fs::exists(fs::symlink_status(Path, error));
}

// True when Path lies below Folder (both canonical).
bool IsBelow(const fs::path& Path, const fs::path& Folder) {
  // For the folder /a, the path /a/b gives "b", /c gives "../c" and /a itself gives ".", so just
  // the first is below it.
  const fs::path relative = Path.lexically_relative(Folder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// Keeps references to the caller's callback and error text, so both must outlive the run.
class TCopyRun {
public:
  TCopyRun(const TCopyProgressEvent& Progress, std::string& Error) : progress_(Progress), error_(Error) {}

  std::uintmax_t& Total() { return state_.BytesTotal; }

  // One source into Target; links may bring along only what lies below the source's folder.
  bool Copy(const fs::path& Source, const fs::path& Target) {
    std::error_code error;
    // For the source /old/TVData this is /old, so a link into /old/TVLines brings the contents
    // along, while one to /srv stays a link.
    home_ = fs::weakly_canonical(fs::absolute(Source).parent_path(), error);
    return CopyEntry(Source, Target);
  }

  // Removes what the run made, the latest first; what it replaced stays replaced.
  void Undo() {
    std::error_code error;
    // remove_all takes away a link without following it, so what a copied link points to stays.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove_all(*it, error);
    made_.clear();
  }

private:
  // One folder entry or file into Target; false ends the run.
  bool CopyEntry(const fs::path& Source, const fs::path& Target) {
    std::error_code error;
    // Asks about the entry itself; a status that follows links would never lead to CopyLink.
    const fs::file_status status = fs::symlink_status(Source, error);
    if (error) return Fail("cannot read " + Source.string() + ": " + error.message());
    if (fs::is_symlink(status)) return CopyLink(Source, Target);
    // Noted before the write, so that a half-written file is removed too. An entry that was there
    // before is not noted, which keeps Undo from deleting a folder with other contents.
    if (!Exists(Target)) made_.push_back(Target);
    if (fs::is_directory(status)) return CopyFolder(Source, Target);
    fs::copy_file(Source, Target, fs::copy_options::overwrite_existing, error);
    if (error) return Fail("cannot copy " + Source.string() + ": " + error.message());
    state_.BytesDone += fs::file_size(Source, error);
    state_.CurrentFile = Source.string();
    // A cancel returns false without calling Fail, so the error text stays empty; that is how the
    // caller tells it from a failure.
    return !progress_ || progress_(state_);
  }

  bool CopyFolder(const fs::path& Source, const fs::path& Target) {
    std::error_code error;
    fs::create_directories(Target, error);
    // create_directories reports no error for a folder that already exists, so the copy merges
    // into it.
    if (error || !fs::is_directory(Target, error)) return Fail("cannot create " + Target.string());
    const fs::path real = fs::canonical(Source, error);
    // A link back into a folder being copied would never end.
    if (std::find(open_.begin(), open_.end(), real) != open_.end()) return Fail("link loop at " + Source.string());
    // Holds the chain of folders from the source down to this one. A folder leaves it when done,
    // so two links to one folder copy it twice and are not taken for a loop.
    open_.push_back(real);
    for (fs::directory_iterator it(Source, error), end; it != end; it.increment(error)) {
      if (error) break;
      if (!CopyEntry(it->path(), Target / it->path().filename())) return false;
    }
    open_.pop_back();
    // A failed increment turns the iterator into the end iterator, so the loop just stops and the
    // error shows up here.
    return error ? Fail("cannot list " + Source.string() + ": " + error.message()) : true;
  }

  // A relative link's text would point elsewhere from the target.
  bool CopyLink(const fs::path& Source, const fs::path& Target) {
    std::error_code error;
    const fs::path text = fs::read_symlink(Source, error);
    if (error) return Fail("cannot read " + Source.string() + ": " + error.message());
    // A link in /old/TVData with the text "../TVLogos/x" gives /old/TVLogos/x; an absolute text
    // replaces the folder before it.
    const fs::path place = fs::absolute(Source.parent_path() / text, error).lexically_normal();
    const fs::path real = fs::canonical(place, error);
    // canonical fails for a link to nothing, which is then copied as a link. Otherwise the
    // contents land under the link's own name.
    if (!error && IsBelow(real, home_)) return CopyEntry(real, Target);
    // create_symlink does not replace an existing entry.
    fs::remove(Target, error);
    made_.push_back(Target);
    fs::create_symlink(place, Target, error);
    return error ? Fail("cannot copy " + Source.string() + ": " + error.message()) : true;
  }

  bool Fail(std::string Text) {
    error_ = std::move(Text);
    return false;
  }

  const TCopyProgressEvent& progress_;
  std::string& error_;
  TCopyProgress state_;
  fs::path home_;
  std::vector<fs::path> made_;
  std::vector<fs::path> open_;
};

}  // namespace

bool CopyIntoFolder(const std::vector<std::string>& Sources, const std::string& Target,
                    const TCopyProgressEvent& Progress, std::string& Error) {
  Error.clear();
  TCopyRun run(Progress, Error);
  // The total has to be complete before the first Copy, because the progress reports carry it.
  for (const std::string& source : Sources) run.Total() += SizeOf(source);
  for (const std::string& source : Sources) {
    const fs::path path = fs::path(source).lexically_normal();
    // "/old/TVData/" keeps its last "/" when normalised and so has no file name; the parent path
    // then gives "TVData".
    const fs::path name = path.has_filename() ? path.filename() : path.parent_path().filename();
    if (!run.Copy(path, fs::path(Target) / name)) {
      // Takes back the sources that were already copied as well. A Target folder created along the
      // way is not on the list and is left to the caller.
      run.Undo();
      return false;
    }
  }
  return true;
}

}  // namespace qv
