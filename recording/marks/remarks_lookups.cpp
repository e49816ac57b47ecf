// The look-ups of TRemarks.
#include <algorithm>
#include <cmath>

#include "foundation/base/accent_folding.h"
#include "foundation/base/search_expression.h"
#include "foundation/base/string_utils.h"
#include "recording/marks/remarks.h"
#include "recording/marks/remarks_public_op.h"

namespace qv {
namespace {

// Channel ids decide only when both are at least 1. Otherwise the KANUM does: id 0 with KANUM 1003
// is the same channel as id 3 with KANUM 1003.
bool SameChannel(const TTVDat& A, const TTVDat& B) {
  if (A.ChannelId < 1 || B.ChannelId < 1) return A.Kanum == B.Kanum;
  return A.ChannelId == B.ChannelId;
}

// The same channel id, start and title.
bool SameCast(const TTVDat& Own, const TTVDat& Cast) {
  return Own.ChannelId == Cast.ChannelId && Own.Start == Cast.Start && Own.Title == Cast.Title;
}

bool Matched(const TFav& Fav, const TTVDat& Cast) { return Fav.MatchedCasts.IndexOf(Cast.CastId) >= 0; }

bool OnRecorder(const TRec& Rec, std::int32_t RecorderId) { return RecorderId == 0 || Rec.RecorderId == RecorderId; }

// Less than 3 seconds apart, in whole milliseconds.
bool Within3Seconds(TDateTime A, TDateTime B) { return std::round(std::fabs(A - B) * 86400000.0) < 3000.0; }

// A recording's broadcast counts as there when it has a start.
bool HasCast(const TRec& Rec) { return Rec.Cast->Start != 0; }

// Folds A to Z only; other bytes must be identical, so an accented capital does not equal its
// small letter.
bool SameAsciiText(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

TFav* TRemarks::FindFavoriteOfCast(const TTVDat& Cast) {
  if (IsBusy()) return nullptr;
  TPublicOp op(*this, mlFavorites);
  return FindFavoriteOfCastLocal(Cast);
}

// The Local forms neither test IsBusy nor take locks; the caller must hold the list's lock.
// CandidatesOf only narrows the search, and Matched decides, so a candidate no longer linked to
// the broadcast is passed over.
TFav* TRemarks::FindFavoriteOfCastLocal(const TTVDat& Cast) const {
  for (TFav* fav : Favorites.CandidatesOf(Cast)) {
    if (Matched(*fav, Cast)) return fav;
  }
  return nullptr;
}

std::vector<TFav*> TRemarks::FindFavoritesOfCast(const TTVDat& Cast) {
  std::vector<TFav*> found;
  if (IsBusy()) return found;
  TPublicOp op(*this, mlFavorites);
  for (TFav* fav : Favorites.CandidatesOf(Cast)) {
    if (Matched(*fav, Cast)) found.push_back(fav);
  }
  return found;
}

TFav* TRemarks::FindFavoriteByText(const std::string& Text) {
  if (IsBusy()) return nullptr;
  TPublicOp op(*this, mlFavorites);
  // Compares the whole text without regard to case, accented letters included, but does not trim,
  // so a leading space makes a difference.
  const std::string wanted = UpperCaseAccented(Text);
  for (int i = 0; i < Favorites.GetCount(); ++i) {
    if (UpperCaseAccented(Favorites.GetItem(i)->SearchText) == wanted) return Favorites.GetItem(i);
  }
  return nullptr;
}

TFav* TRemarks::FindFavoriteOfMark(const TRem* Rem) {
  if (Rem == nullptr || IsBusy()) return nullptr;
  TPublicOp op(*this, mlFavorites);
  for (int i = 0; i < Favorites.GetCount(); ++i) {
    const std::vector<TRem*>& list = Favorites.GetItem(i)->Reminders;
    // Looks for the same object by address; a copy of the reminder with equal content is not
    // found.
    if (std::find(list.begin(), list.end(), Rem) != list.end()) return Favorites.GetItem(i);
  }
  return nullptr;
}

TFav* TRemarks::FindFavoriteOfMark(const TRec* Rec) {
  if (Rec == nullptr || IsBusy()) return nullptr;
  TPublicOp op(*this, mlFavorites);
  for (int i = 0; i < Favorites.GetCount(); ++i) {
    const std::vector<TRec*>& list = Favorites.GetItem(i)->Recordings;
    if (std::find(list.begin(), list.end(), Rec) != list.end()) return Favorites.GetItem(i);
  }
  return nullptr;
}

TRem* TRemarks::FindReminderOfCast(const TTVDat& Cast) {
  if (IsBusy()) return nullptr;
  TPublicOp op(*this, mlReminders);
  return FindReminderOfCastLocal(Cast);
}

TRem* TRemarks::FindReminderOfCastLocal(const TTVDat& Cast) const {
  for (TRem* rem : Reminders.CandidatesOf(Cast)) {
    if (SameCast(*rem->Cast, Cast)) return rem;
  }
  return nullptr;
}

TRec* TRemarks::FindRecordOfCast(const TTVDat& Cast) { return FindRecordOfCastOn(Cast, 0); }

// Result i belongs to Casts[i], so Marks must be at least as long as Casts. One operation spans
// the whole batch, so its answers come from a single state of the lists.
void TRemarks::FindMarksOfCasts(std::span<const TTVDat* const> Casts, std::span<TCastMarks> Marks) {
  if (IsBusy()) {
    // Blanks the entries, so a caller reusing its buffer does not take earlier pointers for
    // answers.
    std::fill_n(Marks.begin(), Casts.size(), TCastMarks{});
    return;
  }
  TPublicOp op(*this, mlAll);
  for (std::size_t i = 0; i < Casts.size(); ++i) {
    const TTVDat& cast = *Casts[i];
    Marks[i] = {FindFavoriteOfCastLocal(cast), FindReminderOfCastLocal(cast), FindRecordOfCastOnLocal(cast, 0)};
  }
}

TRec* TRemarks::FindRecordOfCastOn(const TTVDat& Cast, std::int32_t RecorderId) {
  if (IsBusy()) return nullptr;
  TPublicOp op(*this, mlRecordings);
  return FindRecordOfCastOnLocal(Cast, RecorderId);
}

TRec* TRemarks::FindRecordOfCastOnLocal(const TTVDat& Cast, std::int32_t RecorderId) const {
  for (TRec* rec : Recordings.CandidatesOf(Cast)) {
    // The title is not compared, and a missing channel id falls back to the KANUM.
    // FindRecordsOfCast is stricter, wanting equal ids and titles, so it may return nothing where
    // this finds a recording.
    if (OnRecorder(*rec, RecorderId) && rec->Cast->Start == Cast.Start && SameChannel(*rec->Cast, Cast)) return rec;
  }
  return nullptr;
}

std::vector<TRec*> TRemarks::FindRecordsOfCast(const TTVDat& Cast, std::int32_t RecorderId) {
  std::vector<TRec*> found;
  if (IsBusy()) return found;
  TPublicOp op(*this, mlRecordings);
  for (TRec* rec : Recordings.CandidatesOf(Cast)) {
    if (OnRecorder(*rec, RecorderId) && SameCast(*rec->Cast, Cast)) found.push_back(rec);
  }
  return found;
}

TRec* TRemarks::FindRecordOfItem(const TSIFI& Item) {
  if (IsBusy()) return nullptr;
  TPublicOp op(*this, mlRecordings);
  // Scans the whole list because RecordMatchesItem accepts starts some seconds apart, not just
  // equal ones.
  for (int i = 0; i < Recordings.GetCount(); ++i) {
    if (RecordMatchesItem(Recordings.GetItem(i), &Item)) return Recordings.GetItem(i);
  }
  return nullptr;
}

TRec* TRemarks::FindSimilarRecord(const TRec& Rec) {
  if (IsBusy()) return nullptr;
  TPublicOp op(*this, mlRecordings);
  for (int i = 0; i < Recordings.GetCount(); ++i) {
    const TRec& own = *Recordings.GetItem(i);
    if (own.RecorderId != Rec.RecorderId) continue;
    // Two recordings with a broadcast are compared by KANUM and broadcast start, two without one
    // by their own start and FromRecorderItem. One of each kind is never similar, however close
    // the times.
    const bool similar =
        HasCast(own) && HasCast(Rec) ? own.Cast->Kanum == Rec.Cast->Kanum && Within3Seconds(own.Cast->Start, Rec.Cast->Start)
        : !HasCast(own) && !HasCast(Rec) ? Within3Seconds(own.Start, Rec.Start) && own.FromRecorderItem == Rec.FromRecorderItem
                                         : false;
    if (similar) return Recordings.GetItem(i);
  }
  return nullptr;
}

bool TRemarks::MatchFavorite(const TTVDat& Cast, const TFav& Fav) {
  // Without a channel list any channel will do; a list that is present but empty lets none
  // through.
  if (Fav.Channels && Fav.Channels->IndexOf(Cast.ChannelId) < 0) return false;
  const std::string title(Trim(Cast.Title));
  std::string search(Trim(Fav.SearchText));
  if (Fav.ExactTitle != 0) {
    // An underscore in the search text stands for a space here, so "Tatort_Extra" equals the title
    // "tatort extra".
    std::replace(search.begin(), search.end(), '_', ' ');
    return SameAsciiText(title, search);
  }
  std::string text = title;
  if (Fav.SearchDescriptions != 0)
    text = std::string(Trim(Cast.Title + "\r" + Cast.ShortDescription + "\r" + Cast.Actors + "\r" + Cast.LongDescription));
  return MatchSearchExpression(text, search, false);
}

// Adds to the counts already in Genres, and leaves them as they are while the store is busy.
void TRemarks::CountReminderGenres(TGenres& Genres) {
  if (IsBusy()) return;
  TPublicOp op(*this, mlReminders);
  for (int i = 0; i < Reminders.GetCount(); ++i) Genres.CountGenreUse(Reminders.GetItem(i)->Cast->GenreCode);
}

}  // namespace qv
