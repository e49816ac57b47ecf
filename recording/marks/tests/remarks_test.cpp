/*
 * Exercises the marks store from the inside out: first the keyed lists that hold reminders,
 * recordings and favourites, then the store's operations and look-ups on them, the matching of
 * favourites and the locks. The lists only borrow the marks put into them, while the store owns
 * what its Add operations accept and links reminders and recordings to favourites by pointer.
 * Deleting a mark therefore has to clear those links as well. Public operations refuse while the
 * store is busy, and the last test runs them against a planner thread that uses the Local forms
 * under the locks.
 */
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "recording/marks/mark_locks.h"
#include "recording/marks/tests/remarks_fixture.h"

namespace qv {
namespace {

using test::FillRecord;
using test::MakeFavorite;
using test::MakeReminder;
using testing::ElementsAre;
using testing::IsEmpty;

class RemarksOpsTest : public test::RemarksTest {};

TEST(MarkLists, KeysAreNeverZeroNorShared) {
  TSpezialRemList list;
  std::vector<std::unique_ptr<TRem>> owned;
  std::set<std::int32_t> keys;
  // Add writes the key it settles on back into the mark's Id. Zero and -4 are replaced, and 77 can
  // serve one mark at most, so the later marks bringing 77 must come out with another key.
  for (int i = 0; i < 500; ++i) {
    auto rem = std::make_unique<TRem>();
    rem->Id = i % 3 == 0 ? 0 : (i % 3 == 1 ? -4 : 77);  // none, invalid, repeated
    list.Add(rem.get());
    EXPECT_GE(rem->Id, 1);
    EXPECT_TRUE(keys.insert(rem->Id).second);
    owned.push_back(std::move(rem));
  }
  EXPECT_EQ(list.GetCount(), 500);
  // The second Remove of the same mark has to report false and leave the other entries alone,
  // which the look-up of owned[6] confirms.
  EXPECT_TRUE(list.Remove(owned[5].get()));
  EXPECT_FALSE(list.Remove(owned[5].get()));
  EXPECT_EQ(list.Find(owned[6]->Id, nullptr), owned[6].get());
}

// Contains answers from a count kept beside the list: after every way the list changes it
// says what a scan of the list says, also for a mark listed twice or moved to another Id.
TEST(MarkLists, ContainsIsTheScanThroughEveryChange) {
  // The steps build on one another, so their order matters. Five of the six marks are added;
  // owned[5] stays out throughout and stands for a mark that was never listed.
  TSpezialRemList list;
  std::vector<std::unique_ptr<TRem>> owned;
  for (int i = 0; i < 6; ++i) owned.push_back(std::make_unique<TRem>());
  TRem* const a = owned[0].get();
  TRem* const b = owned[1].get();
  TRem* const c = owned[2].get();
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"added", [&] { for (int i = 0; i < 5; ++i) list.Add(owned[static_cast<std::size_t>(i)].get()); }},
      {"the same mark added again under a new key", [&] { list.Add(a); }},
      {"one of its two entries removed", [&] { EXPECT_TRUE(list.Remove(a)); }},
      {"its other entry removed", [&] { list.Remove(a); }},
      {"removed after its Id changed", [&] {
         // The mark b now carries the key under which c is stored. Remove must not take c out in
         // its place, so it returns false and b stays listed under its old key.
         b->Id = c->Id;
         EXPECT_FALSE(list.Remove(b));
       }},
      {"deleted by index", [&] { list.Delete(list.IndexOfObject(owned[3].get())); }},
      {"a bad index deleted", [&] { list.Delete(list.GetCount()); }},
      {"cleared", [&] { list.Clear(); }},
      {"added after clearing", [&] { list.Add(b); }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    // IndexOfObject searches for the pointer itself and so serves as the yardstick. A count that
    // missed one way of changing the list would differ from it here, and the trace names the step.
    for (const auto& rem : owned) EXPECT_EQ(list.Contains(rem.get()), list.IndexOfObject(rem.get()) >= 0);
  }
  EXPECT_TRUE(list.Contains(b));
  EXPECT_FALSE(list.Contains(nullptr));
}

// Whatever comes between additions, every read sees the marks in key order, each under its own
// key.
TEST(MarkLists, EveryReadSeesTheMarksInKeyOrder) {
  TSpezialRemList list;
  std::vector<std::unique_ptr<TRem>> owned;
  // The model the list is compared with: a std::map iterates in ascending key order, so its n-th
  // entry must be the list's entry at index n.
  std::map<std::int32_t, TRem*> held;
  auto add = [&](int Count, std::int32_t Id) {
    for (int i = 0; i < Count; ++i) {
      TRem* rem = owned.emplace_back(std::make_unique<TRem>()).get();
      rem->Id = Id;
      list.Add(rem);
      // Read after Add, since the list may have replaced the Id the mark came with.
      held[rem->Id] = rem;
    }
  };
  auto forget = [&](TRem* Rem) { held.erase(Rem->Id); };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"added in a row", [&] { add(300, 0); }},
      {"added with the keys they bring", [&] { for (std::int32_t id : {9, 2147483646, 1, 500000}) add(1, id); }},
      {"added again under a key just taken", [&] { add(3, 500000); }},
      {"a mark just added found by key", [&] {
         add(50, 0);
         EXPECT_EQ(list.Find(owned.back()->Id, nullptr), owned.back().get());
       }},
      {"a mark just added removed", [&] {
         add(20, 0);
         // The model drops its entry while the mark still shows the key it is listed under; the
         // steps below keep the same order of forgetting first and deleting second.
         forget(owned.back().get());
         EXPECT_TRUE(list.Remove(owned.back().get()));
       }},
      {"deleted by the index a read gives", [&] {
         add(20, 0);
         TRem* rem = owned[40].get();
         forget(rem);
         list.Delete(list.IndexOfObject(rem));
       }},
      {"the first and the last deleted after additions", [&] {
         add(10, 0);
         // Both indexes are worked out before the loop runs. Taking the last entry out first
         // leaves index 0 valid for the second pass.
         for (const int index : {list.GetCount() - 1, 0}) {
           forget(list.GetItem(index));
           list.Delete(index);
         }
       }},
      {"cleared after additions", [&] {
         add(10, 0);
         list.Clear();
         held.clear();
       }},
      {"added after clearing", [&] { add(30, 0); }},
  };
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    // Equal counts are required before the walk below, which uses the model's size to index into
    // the list.
    ASSERT_EQ(list.GetCount(), static_cast<int>(held.size()));
    int index = 0;
    for (const auto& [id, rem] : held) {
      EXPECT_EQ(list.GetKey(index), id);
      EXPECT_EQ(list.GetItem(index), rem);
      EXPECT_EQ(list.IndexOf(id), index);
      EXPECT_EQ(list.Find(id, nullptr), rem);
      ++index;
    }
  }
}

TEST(MarkLists, FindByTemplate) {
  // With Id 0 the template decides. Both recordings share channel 5 and start 45000.5, so the
  // recorder tells them apart: 2 gives b, 3 gives nothing, and the title "other" plays no part.
  TSpezialRecList recordings;
  TRec a, b;
  FillRecord(a, 5, 45000.5, "A", 1);
  FillRecord(b, 5, 45000.5, "B", 2);
  recordings.Add(&a);
  recordings.Add(&b);
  TRec probe;
  FillRecord(probe, 5, 45000.5, "other", 2);
  EXPECT_EQ(recordings.Find(0, &probe), &b);
  EXPECT_EQ(recordings.Find(987654, nullptr), nullptr);
  probe.RecorderId = 3;
  EXPECT_EQ(recordings.Find(0, &probe), nullptr);

  TSpezialRemList reminders;
  // A reminder is matched by channel and start, again whatever its title.
  const auto rem = MakeReminder(7, 45001.25, "X");
  reminders.Add(rem.get());
  EXPECT_EQ(reminders.Find(0, MakeReminder(7, 45001.25, "Y").get()), rem.get());
  EXPECT_EQ(reminders.Find(0, MakeReminder(8, 45001.25, "X").get()), nullptr);

  TSpezialFavList favorites;
  // Favourites have no such match by content: a second favourite with the same default fields is
  // not found.
  TFav fav, other;
  favorites.Add(&fav);
  EXPECT_EQ(favorites.Find(0, &fav), &fav);
  EXPECT_EQ(favorites.Find(0, &other), nullptr);
}

TEST_F(RemarksOpsTest, AddRecordOnTheSameRecorderWithoutForceSendsNothing) {
  std::vector<std::int32_t> added;
  remarks.OnRecordAdded = [&](TRec& rec, std::int32_t, bool, std::int32_t) {
    EXPECT_TRUE(remarks.ExternalOp());  // the planner gives way meanwhile
    added.push_back(rec.Id);
  };
  // Asked for the KANUM when the recording has none: channel 5 gives the 50 expected below.
  remarks.OnGetKanum = [](std::int32_t channel) { return channel * 10; };
  TFav* fav = MakeFavorite("Film").release();
  ASSERT_TRUE(remarks.AddFavorite(fav));

  TRec rec;
  FillRecord(rec, 5, 45000.5, "Film", 2);
  rec.Cast->Kanum = 0;
  rec.ResultCode = 9;
  // The recording's recorder equals the second argument and nothing is forced, so it is stored
  // with TransferState 0 and OnRecordAdded stays silent. The store keeps a copy with its result
  // code reset and writes the new Id back into rec.
  TRec* copy = remarks.AddRecord(rec, 2, false, fav->Id);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &rec);
  EXPECT_EQ(rec.Id, copy->Id);
  EXPECT_EQ(rec.TransferState, 0);
  EXPECT_EQ(copy->TransferState, 0);
  EXPECT_EQ(copy->ResultCode, 0);
  EXPECT_EQ(copy->Cast->Kanum, 50);
  EXPECT_THAT(added, IsEmpty());
  EXPECT_THAT(fav->Recordings, ElementsAre(copy));
  EXPECT_GT(fav->LastPlanned, 0);

  // Passed on to a further recorder: the same Id must not be shared by two stored recordings.
  rec.RecorderId = 3;
  // Recorder 3 differs from the 2 passed in, so this one is sent and waits with TransferState 1.
  // The Id left in rec by the first call is taken, so the copy gets a fresh one.
  TRec* second = remarks.AddRecord(rec, 2, false, 0);
  EXPECT_NE(second->Id, copy->Id);
  EXPECT_EQ(second->TransferState, 1);
  EXPECT_THAT(added, ElementsAre(second->Id));
  EXPECT_EQ(remarks.Recordings.GetCount(), 2);

  // The recorders agree again, 3 and 3, but the force flag has it sent all the same.
  remarks.AddRecord(rec, 3, true, 0);
  EXPECT_EQ(added.size(), 2u);
  EXPECT_FALSE(remarks.ExternalOp());
}

TEST_F(RemarksOpsTest, StoreRecordFromRecorderAddsOnceAndMarksInStep) {
  TFav* fav = MakeFavorite("Film").release();
  remarks.AddFavorite(fav);
  TRec reported;
  FillRecord(reported, 5, 45000.5, "Film", 2);
  reported.TransferState = 1;
  remarks.StoreRecordFromRecorder(reported, fav->Id);
  ASSERT_EQ(remarks.Recordings.GetCount(), 1);
  TRec* stored = remarks.Recordings.GetItem(0);
  EXPECT_EQ(stored->Id, reported.Id);
  EXPECT_EQ(stored->TransferState, 0);
  // Set back by hand, so that the second report has something to change. It must find the stored
  // recording, return it to 0, and add neither another recording nor a second link in the
  // favourite.
  stored->TransferState = 1;
  remarks.StoreRecordFromRecorder(reported, fav->Id);
  EXPECT_EQ(remarks.Recordings.GetCount(), 1);
  EXPECT_EQ(stored->TransferState, 0);
  EXPECT_THAT(fav->Recordings, ElementsAre(stored));
}

TEST_F(RemarksOpsTest, DeletingMarksUnlinksThemFromEveryFavorite) {
  std::vector<std::int32_t> deleteAsked;
  remarks.OnDeleteRecord = [&](TRec& rec, std::int32_t arg, bool flag) {
    EXPECT_EQ(arg, 6);
    EXPECT_TRUE(flag);
    deleteAsked.push_back(rec.Id);
  };
  TFav* a = MakeFavorite("A").release();
  TFav* b = MakeFavorite("B").release();
  remarks.AddFavorite(a);
  remarks.AddFavorite(b);
  TRem* r1 = MakeReminder(1, 45000.1, "A").release();
  TRem* r2 = MakeReminder(1, 45000.2, "A").release();
  remarks.AddReminder(a, r1);
  remarks.AddReminder(a, r2);
  // One reminder linked from two favourites: deleting it through a must not leave b with a pointer
  // to a freed mark. The scanned day 45000 is the day of its start, 45000.1, and has to go from b
  // too.
  b->Reminders.push_back(r1);
  b->AddScannedDay(45000);
  TRec rec;
  FillRecord(rec, 1, 45000.3, "A", 1);
  TRec* stored = remarks.AddRecord(rec, 1, false, a->Id);

  // A template with another Id finds the reminder by its channel and start.
  const auto probe = MakeReminder(1, 45000.2, "anything");
  EXPECT_TRUE(remarks.DeleteReminder(probe.get()));
  EXPECT_THAT(a->Reminders, ElementsAre(r1));
  EXPECT_EQ(remarks.Reminders.GetCount(), 1);

  // Reminders go at once, but a recording is only asked to be deleted through OnDeleteRecord, with
  // the last two arguments passed on. It stays listed until RemoveRecord.
  EXPECT_TRUE(remarks.DeleteFavorite(a, true, 6, true));
  EXPECT_THAT(b->Reminders, IsEmpty());
  EXPECT_THAT(b->ScannedDays, IsEmpty());
  EXPECT_EQ(remarks.Reminders.GetCount(), 0);
  EXPECT_THAT(deleteAsked, ElementsAre(stored->Id));
  EXPECT_EQ(remarks.Recordings.GetCount(), 1);  // leaves when the recorder manager removes it
  EXPECT_FALSE(remarks.DeleteFavorite(a, true, 6, true));

  // Linked by hand, because a is gone and the removal needs a favourite to clean up.
  b->Recordings.push_back(stored);
  b->AddScannedDay(45000);
  EXPECT_TRUE(remarks.RemoveRecord(&rec));
  EXPECT_THAT(b->Recordings, IsEmpty());
  EXPECT_THAT(b->ScannedDays, IsEmpty());
  EXPECT_EQ(remarks.Recordings.GetCount(), 0);
  EXPECT_FALSE(remarks.RemoveRecord(&rec));
}

TEST_F(RemarksOpsTest, RecordingLookUps) {
  TRec rec;
  FillRecord(rec, 5, 45000.5, "Tatort", 2);
  TRec* stored = remarks.AddRecord(rec, 2, false, 0);

  TTVDat cast;
  cast.ChannelId = 5;
  cast.Start = 45000.5;
  // The longer title does not stop FindRecordOfCast, which goes by channel and start.
  // FindRecordsOfCast gives the recording only once the title agrees and the recorder passed is 2.
  cast.Title = "Tatort: Neuer Titel";
  EXPECT_EQ(remarks.FindRecordOfCast(cast), stored);
  EXPECT_THAT(remarks.FindRecordsOfCast(cast, 0), IsEmpty());
  cast.Title = "Tatort";
  EXPECT_THAT(remarks.FindRecordsOfCast(cast, 2), ElementsAre(stored));
  EXPECT_THAT(remarks.FindRecordsOfCast(cast, 3), IsEmpty());
  EXPECT_EQ(remarks.FindRecordOfCastOn(cast, 3), nullptr);
  // Without a channel id the KANUM decides.
  cast.ChannelId = 0;
  // FillRecord sets the KANUM to channel + 1000, so 1005 belongs to the stored recording and 1006
  // to none.
  cast.Kanum = 1005;
  EXPECT_EQ(remarks.FindRecordOfCast(cast), stored);
  cast.Kanum = 1006;
  EXPECT_EQ(remarks.FindRecordOfCast(cast), nullptr);

  TSIFI item;
  item.ChID = 5;
  // Compared with the recording's own start, which lies two minutes before the broadcast, and not
  // with the broadcast's. Five seconds off is still accepted.
  item.TimeStart = rec.Start + 5.0 / 86400;
  EXPECT_EQ(remarks.FindRecordOfItem(item), stored);

  TRec similar;
  // Channel and title differ on purpose; the same KANUM and a start within two seconds are enough,
  // while three seconds are too many.
  FillRecord(similar, 9, 45000.5 + 2.0 / 86400, "x", 2);
  similar.Cast->Kanum = 1005;
  EXPECT_EQ(remarks.FindSimilarRecord(similar), stored);
  similar.Cast->Start = 45000.5 + 3.0 / 86400;
  EXPECT_EQ(remarks.FindSimilarRecord(similar), nullptr);

  // What a grid cell shows of it, through the grid's interface.
  TRemarkQueries& queries = remarks;
  TRecordMark* mark = queries.FindRecordOfCast(*stored->Cast);
  ASSERT_EQ(mark, stored);
  EXPECT_EQ(mark->TransferState, 0);
  EXPECT_EQ(mark->Attempts, 0);
}

TEST_F(RemarksOpsTest, FavoriteAndReminderLookUps) {
  TFav* fav = MakeFavorite("Tatort").release();
  // The id needs more than 32 bits: cut down to 32 it would become 1, so it also shows that ids
  // are kept whole.
  fav->MatchedCasts.Add(0x500000001LL);
  remarks.AddFavorite(fav);
  TRem* rem = MakeReminder(3, 45000.75, "Tatort").release();
  rem->Cast->GenreCode = 120;
  remarks.AddReminder(fav, rem);

  TTVDat cast;
  cast.CastId = 0x500000001LL;
  cast.ChannelId = 3;
  cast.Start = 45000.75;
  cast.Title = "Tatort";
  EXPECT_EQ(remarks.FindFavoriteOfCast(cast), fav);
  EXPECT_THAT(remarks.FindFavoritesOfCast(cast), ElementsAre(fav));
  EXPECT_EQ(remarks.FindReminderOfCast(cast), rem);
  // Unlike a recording, a reminder is not found once the broadcast's title has changed. The
  // favourite depends on the CastId in its MatchedCasts instead.
  cast.Title = "Tatort (2)";
  EXPECT_EQ(remarks.FindReminderOfCast(cast), nullptr);
  cast.CastId = 7;
  EXPECT_EQ(remarks.FindFavoriteOfCast(cast), nullptr);
  EXPECT_THAT(remarks.FindFavoritesOfCast(cast), IsEmpty());
  EXPECT_EQ(remarks.FindFavoriteByText("TATORT"), fav);
  EXPECT_EQ(remarks.FindFavoriteOfMark(rem), fav);

  TGenres genres;
  genres.AddGenre("Krimi", 120);
  // Starts from NotSelected so that the change made by counting the reminder's genre 120 can be
  // seen.
  genres.Items[0].State = TGenre::NotSelected;
  remarks.CountReminderGenres(genres);
  EXPECT_NE(genres.Items[0].State, TGenre::NotSelected);
}

// A grid asks about all its broadcasts in one batch: the same answers as one at a time.
TEST_F(RemarksOpsTest, MarksOfManyCastsAreTheSingleLookUps) {
  TFav* fav = MakeFavorite("Tatort").release();
  fav->MatchedCasts.Add(0x500000001LL);
  remarks.AddFavorite(fav);
  remarks.AddReminder(fav, MakeReminder(3, 45000.75, "Tatort").release());
  TRec rec;
  FillRecord(rec, 3, 45000.75, "Tatort", 2);
  remarks.AddRecord(rec, 2, false, 0);

  std::vector<TTVDat> casts(4);
  const auto set = [](TTVDat& cast, std::int64_t id, std::int32_t channel, TDateTime start, const char* title) {
    cast.CastId = id;
    cast.ChannelId = channel;
    cast.Start = start;
    cast.Title = title;
  };
  set(casts[0], 0x500000001LL, 3, 45000.75, "Tatort");  // all three marks
  set(casts[1], 9, 3, 45000.75, "Tatort (2)");          // renamed: the recording only
  set(casts[2], 0x500000001LL, 0, 0, "");               // the favourite only
  set(casts[3], 9, 3, 0, "Tatort");                     // none
  // The pointers lead into casts, which must not grow from here on. Slot i of marks answers for
  // asked[i].
  std::vector<const TTVDat*> asked;
  for (const TTVDat& cast : casts) asked.push_back(&cast);
  std::vector<TCastMarks> marks(casts.size());
  remarks.FindMarksOfCasts(asked, marks);
  for (std::size_t i = 0; i < casts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marks[i].Favorite, remarks.FindFavoriteOfCast(casts[i]));
    EXPECT_EQ(marks[i].Reminder, remarks.FindReminderOfCast(casts[i]));
    EXPECT_EQ(marks[i].Record, remarks.FindRecordOfCast(casts[i]));
  }
  // Fixed expectations beside the comparison, as two look-ups that both found nothing would agree
  // as well.
  EXPECT_NE(marks[0].Favorite, nullptr);
  EXPECT_NE(marks[0].Reminder, nullptr);
  EXPECT_NE(marks[0].Record, nullptr);
  EXPECT_NE(marks[1].Record, nullptr);
  EXPECT_EQ(marks[1].Reminder, nullptr);
  EXPECT_NE(marks[2].Favorite, nullptr);
  EXPECT_EQ(marks[3].Record, nullptr);
}

TEST_F(RemarksOpsTest, EveryPublicOperationRefusesWhileBusy) {
  TFav* fav = MakeFavorite("Tatort").release();
  fav->MatchedCasts.Add(1);
  remarks.AddFavorite(fav);
  TTVDat cast;
  cast.CastId = 1;
  remarks.BeginBusy();
  // Held by the test and passed with get(), because a refused favourite is not taken over by the
  // store.
  auto other = MakeFavorite("B");
  EXPECT_FALSE(remarks.AddFavorite(other.get()));
  EXPECT_EQ(remarks.FindFavoriteOfCast(cast), nullptr);
  const TTVDat* casts[] = {&cast};
  // Filled in beforehand to show that a refused batch clears its answers and does not leave old
  // pointers standing.
  TCastMarks marks[] = {{fav, fav, nullptr}};
  remarks.FindMarksOfCasts(casts, marks);
  EXPECT_EQ(marks[0].Favorite, nullptr);
  EXPECT_EQ(marks[0].Reminder, nullptr);
  TRec rec;
  EXPECT_EQ(remarks.AddRecord(rec, 0, false, 0), nullptr);
  EXPECT_EQ(remarks.DeleteRecord(rec, 0, false), TRemarks::RecordBlockedCode);
  EXPECT_FALSE(remarks.DeleteFavorite(fav, false, 0, false));
  EXPECT_FALSE(remarks.Save());
  EXPECT_FALSE(remarks.LoadFromFile(DatFile()));
  // Clear reports nothing back, so the favourite still being there is the proof that it was
  // refused.
  remarks.Clear();
  EXPECT_EQ(remarks.Favorites.GetCount(), 1);
  remarks.EndBusy();
  EXPECT_EQ(remarks.FindFavoriteOfCast(cast), fav);
  EXPECT_EQ(remarks.DeleteRecord(rec, 0, false), 0);
}

TEST_F(RemarksOpsTest, CountersStayInTheirRange) {
  // The count stops at 255 instead of wrapping round to 44, which 300 would give in eight bits.
  // The 45 surplus calls of Unlock then leave it at 0 and not below.
  for (int i = 0; i < 300; ++i) remarks.Lock();
  EXPECT_EQ(remarks.LockCount(), 255);
  for (int i = 0; i < 300; ++i) remarks.Unlock();
  EXPECT_EQ(remarks.LockCount(), 0);
  remarks.EndBusy();
  EXPECT_EQ(remarks.BusyCount(), 0);
}

TEST(MatchFavorite, Table) {
  struct Case {
    const char* name;
    const char* search;
    std::uint8_t exact;
    std::uint8_t descriptions;
    int channel;  // 0: no restriction
    const char* title;
    bool match;
  };
  const Case cases[] = {
      {"exact ignores ASCII case and trims", " tatort ", 1, 0, 0, "Tatort ", true},
      {"exact turns _ into a blank", "Der_Alte", 1, 0, 0, "Der Alte", true},
      {"exact needs the whole title", "Tatort", 1, 0, 0, "Tatort: Borowski", false},
      {"expression in the title", "Tatort", 0, 0, 0, "Tatort: Borowski", true},
      {"expression misses the descriptions", "Kiel", 0, 0, 0, "Tatort: Borowski", false},
      {"expression in the descriptions", "Kiel", 0, 1, 0, "Tatort: Borowski", true},
      {"channel restriction met", "Tatort", 1, 0, 3, "Tatort", true},
      {"channel restriction missed", "Tatort", 1, 0, 4, "Tatort", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFav fav;
    fav.SearchText = c.search;
    fav.ExactTitle = c.exact;
    fav.SearchDescriptions = c.descriptions;
    // A favourite without a channel list matches on all channels, so the list is made only for the
    // rows that restrict it. The broadcast is on channel 3.
    if (c.channel != 0) {
      fav.Channels = std::make_unique<TIntObjList>();
      fav.Channels->Add(c.channel);
    }
    TTVDat cast;
    cast.ChannelId = 3;
    cast.Title = c.title;
    cast.LongDescription = "Ein Fall in Kiel";
    EXPECT_EQ(TRemarks::MatchFavorite(cast, fav), c.match);
  }
}

TEST(MarkLocks, AnotherThreadWaitsForTheLocksInTheirOrder) {
  std::atomic<bool> entered = false;
  // Declared outside the block so that the join comes after held has let go; joining inside would
  // wait for ever.
  std::thread other;
  {
    TMarkLocks held(mlRecordings);
    other = std::thread([&] {
      TMarkLocks all(mlAll);
      entered = true;
    });
    // Gives the other thread time to reach the lock. If it starts late, entered is still false, so
    // a slow machine cannot make this check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered);
    TMarkLocks again(mlRecordings);  // recursive
  }
  other.join();
  EXPECT_TRUE(entered);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The planner's thread plans reminders through the Local forms under the locks while the main
// thread adds, looks up and deletes through the public operations and runs the timer.
TEST_F(RemarksOpsTest, PlannerThreadAndPublicOperationsShareTheLists) {
  std::atomic<bool> stop = false;
  std::thread planner([&] {
    for (int i = 0; !stop; ++i) {
      // Taken anew on each pass and released at its end, also by the continue, so the main thread
      // gets its turn. The favourite's pointer is used only while the locks are held.
      TMarkLocks locks(mlReminders | mlFavorites);
      if (remarks.ExternalOp()) continue;
      TFav* fav = remarks.Favorites.GetCount() > 0 ? remarks.Favorites.GetItem(0) : nullptr;
      remarks.AddReminderLocal(fav, MakeReminder(2, 46000 + i, "geplant").release());
      // The list cannot be empty here, as a reminder was added just before under the same locks.
      if (i % 3 == 0) remarks.DeleteReminderLocal(remarks.Reminders.GetItem(0));
    }
  });
  for (int i = 0; i < 300; ++i) {
    remarks.AddFavorite(MakeFavorite("F" + std::to_string(i)).release());
    TTVDat cast;
    cast.ChannelId = 2;
    // The same channel, title and starts as the planner's reminders, so the look-up can meet marks
    // that are being added or deleted meanwhile.
    cast.Start = 46000 + i;
    cast.Title = "geplant";
    remarks.FindReminderOfCast(cast);
    // Only the main thread adds and deletes favourites here. Removing number 0, the one the
    // planner links to, tests that its reminders are left with no stale link.
    if (i % 10 == 0) remarks.DeleteFavorite(remarks.Favorites.GetItem(0), true, 0, false);
    Advance(10);
  }
  stop = true;
  planner.join();
  // Checked after the join, when nothing changes the lists any more. The 300 steps of 10 ms gave
  // 15 ticks, and the 400 ms that follow let the last changes be posted.
  EXPECT_TRUE(remarks.ValidateLinks());
  Advance(400);
  EXPECT_FALSE(posted.empty());
}

}  // namespace
}  // namespace qv
