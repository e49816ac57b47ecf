// The look-ups by broadcast go through the lists' index of marks by broadcast: through every
// way the store changes they give what a plain scan of the lists gives, first match in list
// order included.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "recording/marks/mark_locks.h"
#include "recording/marks/tests/remarks_fixture.h"

namespace qv {
namespace {

using test::FillRecord;
using test::MakeFavorite;
using test::MakeReminder;

// The look-ups' meaning, as scans over the lists.
TFav* ScanFavorite(const TRemarks& R, const TTVDat& C) {
  // Walks the list by position without the index, so the lowest position wins, which the look-ups
  // must reproduce.
  for (int i = 0; i < R.Favorites.GetCount(); ++i)
    if (R.Favorites.GetItem(i)->MatchedCasts.IndexOf(C.CastId) >= 0) return R.Favorites.GetItem(i);
  return nullptr;
}

std::vector<TFav*> ScanFavorites(const TRemarks& R, const TTVDat& C) {
  std::vector<TFav*> found;
  for (int i = 0; i < R.Favorites.GetCount(); ++i)
    if (R.Favorites.GetItem(i)->MatchedCasts.IndexOf(C.CastId) >= 0) found.push_back(R.Favorites.GetItem(i));
  return found;
}

bool SameCast(const TTVDat& A, const TTVDat& B) {
  return A.ChannelId == B.ChannelId && A.Start == B.Start && A.Title == B.Title;
}

TRem* ScanReminder(const TRemarks& R, const TTVDat& C) {
  for (int i = 0; i < R.Reminders.GetCount(); ++i)
    if (SameCast(*R.Reminders.GetItem(i)->Cast, C)) return R.Reminders.GetItem(i);
  return nullptr;
}

TRec* ScanRecord(const TRemarks& R, const TTVDat& C, std::int32_t Recorder) {
  for (int i = 0; i < R.Recordings.GetCount(); ++i) {
    TRec* rec = R.Recordings.GetItem(i);
    const TTVDat& own = *rec->Cast;
    // The KANUM decides as soon as either side lacks a channel id.
    const bool channel = own.ChannelId < 1 || C.ChannelId < 1 ? own.Kanum == C.Kanum : own.ChannelId == C.ChannelId;
    if ((Recorder == 0 || rec->RecorderId == Recorder) && own.Start == C.Start && channel) return rec;
  }
  return nullptr;
}

std::vector<TRec*> ScanRecords(const TRemarks& R, const TTVDat& C, std::int32_t Recorder) {
  std::vector<TRec*> found;
  for (int i = 0; i < R.Recordings.GetCount(); ++i) {
    TRec* rec = R.Recordings.GetItem(i);
    if ((Recorder == 0 || rec->RecorderId == Recorder) && SameCast(*rec->Cast, C)) found.push_back(rec);
  }
  return found;
}

// A whole number of days; the fractions added to it are times of day, so Day + 0.5 is noon.
constexpr TDateTime Day = 46000;

std::unique_ptr<TTVDat> Cast(std::int64_t Id, std::int32_t Channel, TDateTime Start, const std::string& Title) {
  auto cast = std::make_unique<TTVDat>();
  cast->CastId = Id;
  cast->ChannelId = Channel;
  // Gives each channel a KANUM of its own, 1003 for channel 3, so the two numbers cannot be
  // mistaken for each other.
  cast->Kanum = Channel + 1000;
  cast->Start = Start;
  cast->Title = Title;
  return cast;
}

class CastLookupsTest : public test::RemarksTest {
protected:
  CastLookupsTest() {
    // Broadcasts that share a start, a channel or a title, one without a channel id (its
    // KANUM decides a recording), one at start 0 and one at -0.
    const auto add = [this](std::int64_t Id, std::int32_t Channel, TDateTime Start, const char* Title) {
      probes.push_back(Cast(Id, Channel, Start, Title));
    };
    add(1, 3, Day + 0.5, "Tatort");
    add(2, 4, Day + 0.5, "Tatort");
    add(3, 3, Day + 0.5, "Tatort (2)");
    add(4, 3, Day + 0.75, "Heute");
    add(5, 0, Day + 0.75, "Heute");
    add(6, 9, 0.0, "Ohne Zeit");
    // Equal to 0.0 under == although the bits differ. The scans treat casts 6 and 7 alike, so an
    // index keyed on the raw bits would be caught here.
    add(7, 9, -0.0, "Ohne Zeit");
    add(8, 5, Day + 1.5, "Sport");
    // probe(i) holds cast i + 1, so this is cast 5, without a channel id. With channel 3's KANUM
    // and the start of cast 4, it must find the recordings of cast 4.
    probe(4).Kanum = 1003;
    first = AddFavorite("Tatort", {1, 2, 3});
    // Cast 1 is in both favorites, so list order decides which is found. The repeated 5 must not
    // make this favorite appear twice in FindFavoritesOfCast.
    second = AddFavorite("Heute", {1, 4, 5, 5});
    for (std::size_t i = 0; i < probes.size(); ++i) AddReminder(i % 2 ? first : second, *probes[i]);
    AddReminder(nullptr, probe(0));  // the same broadcast twice
    // The same two broadcasts on three recorders, so that the recorder filter has something to
    // tell apart.
    for (int recorder = 1; recorder <= 3; ++recorder) {
      AddRecord(probe(0), recorder, first);
      AddRecord(probe(3), recorder, second);
    }
    AddRecord(probe(2), 2, 0);
    AddRecord(probe(5), 1, 0);
  }

  TFav* AddFavorite(const std::string& Text, const std::vector<std::int64_t>& Casts) {
    // The store takes over the favorite; the pointer is kept only to refer to it later.
    TFav* fav = MakeFavorite(Text).release();
    for (std::int64_t id : Casts) fav->MatchedCasts.Add(id);
    EXPECT_TRUE(remarks.AddFavorite(fav));
    return fav;
  }
  TRem* AddReminder(TFav* Fav, const TTVDat& C) {
    TRem* rem = MakeReminder(C.ChannelId, C.Start, C.Title).release();
    EXPECT_TRUE(remarks.AddReminder(Fav, rem));
    return rem;
  }
  TRec* AddRecord(const TTVDat& C, std::int32_t Recorder, TFav* Fav) {
    TRec rec;
    FillRecord(rec, C.ChannelId, C.Start, C.Title, Recorder);
    // FillRecord is not given a KANUM, so the probe's is put in afterwards; the recording of cast
    // 5's channel depends on it in the look-ups.
    rec.Cast->Kanum = C.Kanum;
    return remarks.AddRecord(rec, Recorder, false, Fav ? Fav->Id : 0);
  }

  // Compares the batch look-up, the single ones and the Local ones with the scans for each probe.
  // It changes no marks, so it can run between any two steps.
  void ExpectScans() {
    std::vector<const TTVDat*> asked;
    for (const auto& cast : probes) asked.push_back(cast.get());
    std::vector<TCastMarks> marks(probes.size());
    remarks.FindMarksOfCasts(asked, marks);
    for (std::size_t i = 0; i < probes.size(); ++i) {
      const TTVDat& cast = *probes[i];
      SCOPED_TRACE(cast.CastId);
      EXPECT_EQ(marks[i].Favorite, ScanFavorite(remarks, cast));
      EXPECT_EQ(marks[i].Reminder, ScanReminder(remarks, cast));
      EXPECT_EQ(marks[i].Record, ScanRecord(remarks, cast, 0));
      EXPECT_EQ(remarks.FindFavoriteOfCast(cast), ScanFavorite(remarks, cast));
      EXPECT_EQ(remarks.FindFavoritesOfCast(cast), ScanFavorites(remarks, cast));
      EXPECT_EQ(remarks.FindReminderOfCast(cast), ScanReminder(remarks, cast));
      // Recorder 0 asks for any recorder, 1 to 3 for one in particular.
      for (int recorder = 0; recorder <= 3; ++recorder) {
        EXPECT_EQ(remarks.FindRecordOfCastOn(cast, recorder), ScanRecord(remarks, cast, recorder));
        EXPECT_EQ(remarks.FindRecordsOfCast(cast, recorder), ScanRecords(remarks, cast, recorder));
      }
      // The Local look-ups take no locks themselves, so they are held here.
      const TMarkLocks locks(mlAll);
      EXPECT_EQ(remarks.FindFavoriteOfCastLocal(cast), ScanFavorite(remarks, cast));
      EXPECT_EQ(remarks.FindReminderOfCastLocal(cast), ScanReminder(remarks, cast));
      EXPECT_EQ(remarks.FindRecordOfCastOnLocal(cast, 2), ScanRecord(remarks, cast, 2));
    }
  }

  TTVDat& probe(std::size_t I) { return *probes[I]; }

  // Held by pointer, so a reference from probe() stays valid when a step appends another
  // broadcast.
  std::vector<std::unique_ptr<TTVDat>> probes;
  // The store owns both favorites. The pointers dangle once theirs is deleted or the store
  // reloaded: no step uses first after deleting it, and second is fetched anew after loading.
  TFav* first = nullptr;
  TFav* second = nullptr;
};

TEST_F(CastLookupsTest, LookUpsByBroadcastAreTheScansThroughEveryChange) {
  // Each step changes the store as one of its users does; the look-ups are compared after
  // each, with the marks found before it still asked for (an index that was built is used).
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"a favourite added after the look-ups",
       [&] { AddFavorite("Alles", {8, 3, 1}); }},
      {"reminders and recordings added after the look-ups",
       [&] {
         AddReminder(second, probe(7));
         AddRecord(probe(7), 1, second);
         AddRecord(probe(6), 2, 0);
       }},
      {"a reminder deleted",
       [&] { remarks.DeleteReminder(remarks.FindReminderOfCast(probe(0))); }},
      {"a favourite deleted with its reminders",
       [&] { remarks.DeleteFavorite(first, true, 0, false); }},
      {"a recording removed by the recorder manager",
       [&] { remarks.RemoveRecord(remarks.FindRecordOfCastOn(probe(3), 2)); }},
      {"a reminder's broadcast edited in place and announced",
       [&] {
         {
           const TMarkLocks locks(mlReminders);
           // Moves the reminder of cast 5 from 46000.75 to 46001.5. Cast 9, added below with that
           // start, channel 0 and the title "Heute", must then find it, while cast 5 must not.
           remarks.FindReminderOfCastLocal(probe(4))->Cast->Start = probe(7).Start;
         }
         remarks.ReminderChanged();
         probes.push_back(Cast(9, 0, probe(7).Start, "Heute"));
       }},
      {"a recording's broadcast edited in place and announced",
       [&] {
         {
           const TMarkLocks locks(mlRecordings);
           TRec* rec = remarks.FindRecordOfCastOnLocal(probe(3), 3);
           // The recording now has the channel and start of cast 2 but keeps the title "Heute".
           // FindRecordOfCastOn must find it for cast 2 on recorder 3, and FindRecordsOfCast must
           // leave it out.
           rec->Cast->ChannelId = 4;
           rec->Cast->Start = probe(1).Start;
         }
         remarks.RecordingChanged();
       }},
      {"the planner links and unlinks broadcasts",
       [&] {
         const TMarkLocks locks(mlAll);
         second->MatchedCasts.Add(8);
         second->MatchedCasts.Delete(second->MatchedCasts.IndexOf(1));
         // Direct edits of MatchedCasts bypass the store; this bit is what tells the favorites
         // list that its broadcasts were edited.
         remarks.MarkChangedLocal(TRemarks::cbFavoriteLinks, 0);
       }},
      {"old links dropped without notice",
       [&] {
         const TMarkLocks locks(mlFavorites);
         // The index may still offer this favorite for cast 4. The look-up checks MatchedCasts
         // again, so it must not return it.
         second->MatchedCasts.Delete(second->MatchedCasts.IndexOf(4));
       }},
      {"the planner adds and deletes its own marks",
       [&] {
         const TMarkLocks locks(mlAll);
         TRem* rem = MakeReminder(4, Day + 0.5, "Tatort").release();
         remarks.AddReminderLocal(second, rem);
         TRec rec;
         FillRecord(rec, 5, Day + 1.5, "Sport", 3);
         remarks.AddRecordLocal(rec, 3, false, second->Id);
         remarks.DeleteReminderLocal(remarks.FindReminderOfCastLocal(probe(7)));
       }},
      {"saved and loaded again",
       [&] {
         ASSERT_TRUE(remarks.Save());
         ASSERT_TRUE(remarks.Load());
         // Loading replaced the objects, so the old pointer is no longer usable. With first
         // deleted, second is at the head of the list.
         second = remarks.Favorites.GetItem(0);
       }},
      {"loaded into a store that already held the marks",
       [&] { ASSERT_TRUE(remarks.LoadFromFile(DatFile())); }},
      {"cleared and filled again",
       [&] {
         remarks.Clear();
         // With the store empty, an entry left in the index would show up as a mark the scans do
         // not find.
         ExpectScans();
         AddFavorite("Neu", {2});
         AddReminder(nullptr, probe(1));
         AddRecord(probe(1), 1, 0);
       }},
  };
  // Asks before the first step as well, so that step already meets an index in use.
  ExpectScans();
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    ExpectScans();
  }
  // Two look-ups that both give nullptr would also agree, so these make certain that the last
  // comparison had marks to find.
  EXPECT_NE(remarks.FindFavoriteOfCast(probe(1)), nullptr);
  EXPECT_NE(remarks.FindReminderOfCast(probe(1)), nullptr);
  EXPECT_NE(remarks.FindRecordOfCast(probe(1)), nullptr);
}

// Hundreds of broadcasts, channels sharing starts and ids in two days' ranges: the index grows
// many times over while the marks come in, and finds what the scans find for each broadcast,
// marked or not.
TEST_F(CastLookupsTest, ManyBroadcastsAreFoundWhileTheIndexGrows) {
  ExpectScans();  // from here on every mark joins the index that was built
  std::vector<std::int64_t> matched;
  for (int i = 0; i < 700; ++i) {
    // The day fills the upper 32 bits and 100 + i the lower ones, so neighbouring ids alternate
    // between two distant ranges.
    const std::int64_t day = i % 2 ? 46001 : 46000;
    // Seven broadcasts in a row share a start on channels 1 to 7: i = 0 to 6 begin at 46000.0, and
    // i = 7 is back on channel 1 at 46000.01. The titles repeat every five.
    probes.push_back(Cast((day << 32) | (100 + i), 1 + i % 7, Day + (i / 7) * 0.01, "Reihe " + std::to_string(i % 5)));
    if (i % 2 == 0) matched.push_back(probes.back()->CastId);
  }
  AddFavorite("Reihe", matched);
  // Starts at 8 to pass over the constructor's broadcasts, which already have their marks.
  for (std::size_t i = 8; i < probes.size(); ++i) {
    if (i % 3 == 0) AddReminder(nullptr, probe(i));
    if (i % 5 == 0) AddRecord(probe(i), 1 + static_cast<std::int32_t>(i % 3), nullptr);
    // Checks at 50, 100 and so on up to 700, so a mark lost while the index grows shows near the
    // point where it went missing.
    if (i % 50 == 0) ExpectScans();
  }
  ExpectScans();
}

// Several marks of one broadcast: the first in the list's order is the one found, also when
// the marks came in another order.
TEST_F(CastLookupsTest, TheFirstMarkInListOrderIsFound) {
  for (int i = 0; i < 40; ++i) {
    AddFavorite("F" + std::to_string(i), {1});
    AddRecord(probe(0), 1, 0);
    AddReminder(nullptr, probe(0));
  }
  ExpectScans();
  // Every favorite here is linked to cast 1, the constructor's two included, so whichever stands
  // at position 0 is the right answer, however the list is ordered.
  EXPECT_EQ(remarks.FindFavoriteOfCast(probe(0)), remarks.Favorites.GetItem(0));
}

}  // namespace
}  // namespace qv
