// remarks.dat: loading with relinking, saving with the backup, restoring the backup.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "foundation/codecs/compressor.h"
#include "foundation/codecs/lzh.h"
#include "foundation/listings/tagged_item.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "platform/core/replace_file.h"
#include "platform/core/whole_file.h"
#include "recording/marks/mark_streams.h"
#include "recording/marks/remarks.h"
#include "recording/marks/remarks_public_op.h"

namespace qv {
namespace {

constexpr std::uint8_t ContentVersion = 0;
// These tags stand in every block header of the file. ComposeContent writes them and ReadContent
// switches on them, so renumbering one would make existing blocks skipped or read as another kind
// of mark.
constexpr std::uint8_t FavoriteBlock = 1;
constexpr std::uint8_t ReminderBlock = 2;
constexpr std::uint8_t RecordingBlock = 3;
constexpr std::uint8_t AlarmBlock = 4;

// Anything outside the three known types, such as the std::runtime_error that Save throws itself,
// is reported as plain "Exception".
std::string ClassNameOf(const std::exception& Error) {
  if (dynamic_cast<const EReadError*>(&Error)) return "EReadError";
  if (dynamic_cast<const ELzrw1Exception*>(&Error)) return "ELzrw1Exception";
  if (dynamic_cast<const ECompressionException*>(&Error)) return "ECompressionException";
  return "Exception";
}

std::string FailureText(const std::string& Class, const std::string& Doing, const std::string& Name,
                        const std::string& Message) {
  return "Exception occurred of " + Class + " attempted to " + Doing + Name + " (" + Message + ")";
}

// The error_code form of exists gives false when the state of the file cannot be determined, so
// that case counts as absent instead of throwing.
bool Exists(const std::string& Name) {
  std::error_code error;
  return !Name.empty() && std::filesystem::exists(Name, error);
}

// The payload is composed in a stream of its own because the header in front of it carries its
// length, known only once Write has finished.
template <class TWrite>
void WriteBlock(TMemoryStream& Content, std::uint8_t Tag, TWrite Write) {
  TMemoryStream payload;
  Write(payload);
  WriteItemHeader(Content, Tag, payload.Size());
  Content.Write(payload.Bytes());
}

// The mark is owned here while Read runs, so a read that throws frees it. The caller releases it
// into a list only when it is complete.
template <class TMark, class TRead>
std::unique_ptr<TMark> ReadBlock(TMemoryStream& Payload, TRead Read) {
  auto mark = std::make_unique<TMark>();
  Read(Payload, *mark);
  return mark;
}

// Entries that are nullptr, not in Owned, or repeated leave List; true when none did.
template <class TMark>
bool KeepOwnedOnce(std::vector<TMark*>& List, const std::unordered_set<const TMark*>& Owned) {
  std::unordered_set<const TMark*> seen;
  const std::size_t before = List.size();
  // Links {A, nullptr, B, A} with A and B owned become {A, B}: the first A enters seen, the second
  // fails to, and the shrunken size makes the result false.
  std::erase_if(List, [&](const TMark* mark) { return !Owned.contains(mark) || !seen.insert(mark).second; });
  return List.size() == before;
}

template <class TMark>
std::unordered_set<const TMark*> MarksOf(const TMarkList<TMark>& List) {
  std::unordered_set<const TMark*> marks;
  for (int i = 0; i < List.GetCount(); ++i) marks.insert(List.GetItem(i));
  return marks;
}

// Refs replaced by the first mark with that FileRef; a ref with none becomes nullptr, which
// ValidateLinks drops.
template <class TMark>
void Relink(const std::vector<std::uint32_t>& Refs, const std::unordered_map<std::uint32_t, TMark*>& ByRef,
            std::vector<TMark*>& Links) {
  for (const std::uint32_t ref : Refs) {
    const auto found = ByRef.find(ref);
    // Appends in the order of the refs and does not clear Links first.
    Links.push_back(found == ByRef.end() ? nullptr : found->second);
  }
}

template <class TMark>
std::unordered_map<std::uint32_t, TMark*> ByFileRef(const TMarkList<TMark>& List) {
  std::unordered_map<std::uint32_t, TMark*> byRef;
  // emplace leaves an existing entry alone, so of two marks with the same FileRef the earlier in
  // the list wins.
  for (int i = 0; i < List.GetCount(); ++i) byRef.emplace(List.GetItem(i)->FileRef, List.GetItem(i));
  return byRef;
}

// On false the file is still under its own name, and both callers then stop before putting
// anything in its place.
bool KeepAside(const std::string& Name) { return std::rename(Name.c_str(), (Name + ".damaged").c_str()) == 0; }

}  // namespace

// Replaces whatever the store holds. A busy store is left untouched and gives false with an empty
// LastError; the other failures leave a text there.
bool TRemarks::LoadFromFile(const std::string& Name) {
  LastError.clear();
  if (IsBusy()) return false;
  if (!Exists(Name)) {
    LastError = "File not found: " + Name;
    // A missing file counts as loaded, so an empty store may be saved, unless an earlier load
    // found the file there but could not read it.
    loaded_ = !fileUnreadable_;
    return false;
  }
  // The lock makes TimerTick return early, so no change message or autosave runs during the load;
  // the busy state makes the look-ups return nothing instead of half-built lists.
  Lock();
  Clear();
  BeginBusy();
  bool success = false;
  bool unreadable = false;
  {
    TPublicOp op(*this, mlAll);
    try {
      std::vector<std::uint8_t> content = ReadWholeFile(Name);
      const std::uint8_t form = TCompressor().UnpackStream(content);
      // UnpackStream works on content in place. An unexpected form or an empty result fails
      // without an exception and ends in FreeAll like the thrown errors.
      if (form < TCompressor::ModePlain || form > TCompressor::ModeCompressed || content.empty()) {
        LastError = "File could not be unpacked: " + Name;
      } else {
        ReadContent(content);
        // Possible only now: ComposeContent puts favorites ahead of the reminders and recordings
        // they refer to, so the targets do not exist while the favorites are being read.
        RelinkFavorites();
        BeginBusy();
        ValidateLinks();
        EndBusy();
        success = true;
      }
    } catch (const EFileReadError& error) {
      // Set in this handler alone: the bytes never arrived, which says nothing about the content.
      // The other failures concern content that was read.
      unreadable = true;
      LastError = FailureText("EFOpenError", "load from file:", Name, std::strerror(error.Error));
    } catch (const std::exception& error) {
      LastError = FailureText(ClassNameOf(error), "load from file:", Name, error.what());
    }
    // A file read in part is no file: what was read of it goes.
    if (!success) FreeAll();
  }
  EndBusy();
  Unlock();
  if (success) {
    fileUnreadable_ = false;
    keepAside_ = false;
  } else if (Name == FileName) {
    // Marks that could not be read are still the user's: a store without them must not
    // replace them, and a file that holds them damaged is kept aside before anything is saved.
    fileUnreadable_ = unreadable;
    keepAside_ = true;
  }
  // After damaged content the store counts as loaded and Save may go on, moving the damaged file
  // aside first. After a read failure loaded_ is false, and Save refuses until something has
  // changed.
  loaded_ = !fileUnreadable_;
  return success;
}

// Expects unpacked content: one version byte, then blocks of header and payload up to the end. A
// cut-off header or payload throws with the lists partly filled; LoadFromFile then empties them.
void TRemarks::ReadContent(const std::vector<std::uint8_t>& Content) {
  TMemoryStream stream(Content);
  stream.Seek(1);  // the version, not examined
  TItemHeader header;
  while (stream.Remaining() > 0) {
    if (!ReadItemHeader(stream, header)) throw EReadError();
    // Has to precede the cast below, which would turn a length of -1 into a huge unsigned number.
    // An empty block adds no mark.
    if (header.length <= 0) continue;
    if (static_cast<std::size_t>(header.length) > stream.Remaining()) throw EReadError();
    // Each block is read from its own copy, so a reader that takes fewer bytes than the block
    // holds cannot shift the start of the next header.
    TMemoryStream payload;
    payload.CopyFrom(stream, static_cast<std::size_t>(header.length));
    payload.SetPosition(0);
    switch (header.tag) {
      case FavoriteBlock: Favorites.Add(ReadBlock<TFav>(payload, ReadFavorite).release()); break;
      case ReminderBlock: Reminders.Add(ReadBlock<TRem>(payload, ReadReminder).release()); break;
      case RecordingBlock: {
        std::unique_ptr<TRec> rec = ReadBlock<TRec>(payload, ReadRecording);
        // Overrides whatever the block held, so a loaded recording starts from state 0.
        rec->TransferState = 0;
        Recordings.Add(rec.release());
        break;
      }
      case AlarmBlock: alarmEnabled_ = payload.ReadValue<std::uint8_t>() != 0; break;
      // The payload of an unknown tag has already been consumed, so the loop goes on with the next
      // block.
      default: break;
    }
  }
}

// Turns the file's numbers into pointers. With ReminderRefs {2, 7} and no reminder numbered 7,
// Reminders becomes {reminder 2, nullptr}, and ValidateLinks then removes the nullptr.
void TRemarks::RelinkFavorites() {
  const auto reminders = ByFileRef(Reminders);
  const auto recordings = ByFileRef(Recordings);
  for (int i = 0; i < Favorites.GetCount(); ++i) {
    TFav* fav = Favorites.GetItem(i);
    Relink(fav->ReminderRefs, reminders, fav->Reminders);
    Relink(fav->RecordingRefs, recordings, fav->Recordings);
    // Relink appends, so refs left here would add the same links again on another run.
    fav->ReminderRefs.clear();
    fav->RecordingRefs.clear();
  }
}

bool TRemarks::ValidateLinks() {
  // LoadFromFile calls this with the same locks already held, so they must allow nesting on one
  // thread.
  TMarkLocks locks(mlAll);
  const auto reminders = MarksOf(Reminders);
  const auto recordings = MarksOf(Recordings);
  bool intact = true;
  for (int i = 0; i < Favorites.GetCount(); ++i) {
    TFav* fav = Favorites.GetItem(i);
    // The call stands left of && so that it runs even after intact has become false; the other way
    // round, later lists would stay uncleaned.
    intact = KeepOwnedOnce(fav->Reminders, reminders) && intact;
    intact = KeepOwnedOnce(fav->Recordings, recordings) && intact;
  }
  return intact;
}

// Changes the marks, since it renumbers their FileRef, so the caller must hold the locks of all
// lists, as Save does.
std::vector<std::uint8_t> TRemarks::ComposeContent() {
  // Any FileRef unique within the file will do: their place in the list.
  for (int i = 0; i < Reminders.GetCount(); ++i) Reminders.GetItem(i)->FileRef = static_cast<std::uint32_t>(i + 1);
  // Reminders and recordings are numbered separately from 1, so the same number may occur in both;
  // RelinkFavorites keeps a map for each kind.
  for (int i = 0; i < Recordings.GetCount(); ++i) Recordings.GetItem(i)->FileRef = static_cast<std::uint32_t>(i + 1);
  TMemoryStream content;
  content.WriteValue(ContentVersion);
  for (int i = 0; i < Favorites.GetCount(); ++i)
    WriteBlock(content, FavoriteBlock, [&](TMemoryStream& s) { WriteFavorite(s, *Favorites.GetItem(i)); });
  for (int i = 0; i < Reminders.GetCount(); ++i)
    WriteBlock(content, ReminderBlock, [&](TMemoryStream& s) { WriteReminder(s, *Reminders.GetItem(i)); });
  for (int i = 0; i < Recordings.GetCount(); ++i)
    WriteBlock(content, RecordingBlock, [&](TMemoryStream& s) { WriteRecording(s, *Recordings.GetItem(i)); });
  WriteBlock(content, AlarmBlock, [&](TMemoryStream& s) { s.WriteValue(static_cast<std::uint8_t>(alarmEnabled_ ? 1 : 0)); });
  return content.Bytes();
}

bool TRemarks::Save() {
  LastError.clear();
  if (IsBusy()) return false;
  {
    const std::lock_guard guard(changeLock_);
    // Cleared before the attempt, so a failing save is not repeated at each timer tick; the next
    // change sets a new time.
    autoSaveTime_ = NoAutoSave;
  }
  // An empty store that was never filled must not replace the marks on disk.
  if (!loaded_ && !changed_) {
    LastError = "source favorites not loaded and not changed, no save to file!";
    return false;
  }
  Lock();
  BeginBusy();
  bool success = false;
  {
    TPublicOp op(*this, mlAll);
    try {
      std::vector<std::uint8_t> packed = ComposeContent();
      TCompressor().PackStream(packed, TCompressor::ModeCompressedScrambled);
      if (keepAside_ && Exists(FileName) && !KeepAside(FileName)) {
        throw std::runtime_error("cannot keep the unread file aside as " + FileName + ".damaged");
      }
      // Reached only when no rename was due or it succeeded. A failed one leaves the flag set for
      // the next save, and a file written from here on is not moved aside.
      keepAside_ = false;
      const TReplaceResult result = ReplaceFile(FileName, packed, BackupFileName);
      success = result.Replaced();
      if (!success) LastError = FailureText("EFCreateError", "save to:", FileName, result.Error);
      // The marks are saved all the same; only the previous generation could not be kept.
      if (!result.BackupError.empty()) WriteLog(LogWarning, BackupFailureText(BackupFileName, result.BackupError));
    } catch (const std::exception& error) {
      LastError = FailureText(ClassNameOf(error), "save to:", FileName, error.what());
    }
  }
  EndBusy();
  Unlock();
  return success;
}

// Changes files only and does not load the marks. With no backup there is nothing to do, which
// counts as success.
bool TRemarks::RestoreBackup() {
  if (IsBusy()) return false;
  if (!Exists(BackupFileName)) return true;
  // The file that failed to load is kept for a look, never deleted.
  if (Exists(FileName) && !KeepAside(FileName)) return false;
  // The failed file is already out of the way, so the next Save must not move the restored one
  // aside.
  keepAside_ = false;
  return std::rename(BackupFileName.c_str(), FileName.c_str()) == 0;
}

}  // namespace qv
