/*
 * Checks the TVD record list through its calls and through the window messages it sends out. The
 * fixture registers a window whose handler stores each message, so a test acts on the list, pumps
 * the queue with Delivered() and compares what arrived; calling Delivered() earlier drains
 * messages that the setup caused. The tests go through notification, marking, lookups by channel
 * and time, end times, sorting, and the socket mode, in which records are borrowed and not owned.
 * The search tests add a second fixture that prepares the matrix and records progress before
 * ApplySearchMatrix runs.
 */
#include "foundation/listings/tvd.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "foundation/base/list_quick_sort.h"
#include "foundation/base/search_expression.h"
#include "foundation/listings/tests/day_files.h"
#include "platform/core/clock.h"
#include "platform/core/program_messages.h"

namespace qv {
namespace {

using test::Broadcast;

// A TDateTime counts in days, so clock times are written as fractions: Day + 20.25 * Hour is
// 20:15.
constexpr double Hour = 1.0 / 24;
constexpr double Minute = Hour / 60;
// A whole number, so it is a midnight, and Day + 1 is the next one.
constexpr TDateTime Day = 46370;

// The defaulted comparison lets whole vectors be compared, which checks the number and order of
// messages as well as their contents.
struct TMessage {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const TMessage&) const = default;
};

class TVDTest : public ::testing::Test {
protected:
  // The handler captures this, so the window must not outlive the fixture. The destructor
  // therefore unregisters and destroys it while tvd_ and messages_ still exist.
  TVDTest() {
    window_ = AllocateHWnd([this](UINT msg, WPARAM wParam, LPARAM lParam) {
      messages_.push_back({msg, wParam, lParam});
      // Counted inside the handler, because only there can a test see whether the records are
      // still in the list when the message arrives.
      if (msg == WM_QV_TVDCLEARED) recordsWhenCleared_ = tvd_.GetCount();
      return LRESULT{0};
    });
    tvd_.RegisterWindow(window_);
  }
  ~TVDTest() override {
    tvd_.UnregisterWindow(window_);
    DeallocateHWnd(window_);
  }

  // The raw pointer is taken before ownership moves into the list, and it is good only as long as
  // the list keeps the record. A stop of 0 stands for a broadcast with no known end.
  TTVDat* Add(std::int32_t channel, TDateTime start, const std::string& title = "Sendung", TDateTime stop = 0) {
    auto dat = Broadcast(channel, start, title, stop);
    TTVDat* raw = dat.get();
    tvd_.Add(std::move(dat));
    return raw;
  }
  // Posted messages reach the handler only when the queue is pumped. The exchange leaves messages_
  // empty, so a second call returns only what came after the first.
  std::vector<TMessage> Delivered() {
    ProcessMessages();
    return std::exchange(messages_, {});
  }

  static constexpr TMessage Cleared{WM_QV_TVDCLEARED, static_cast<WPARAM>(-1), -1};
  // Expected by tests that set ViewKind to 1 beforehand; tests that leave ViewKind alone expect 0
  // in wParam.
  static constexpr TMessage ChangedMain{WM_QV_TVDCHANGED, 1, -1};

  TVD tvd_;
  HWND window_ = 0;
  std::vector<TMessage> messages_;
  // Stays -1 until a cleared message is handled, which keeps "no message" apart from "message with
  // an empty list".
  int recordsWhenCleared_ = -1;
};

TEST_F(TVDTest, AddPostsAChangeAndNoneAddsNothing) {
  tvd_.ViewKind = 1;
  tvd_.Add(nullptr);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_FALSE(tvd_.Modified);
  Add(7, Day);
  EXPECT_EQ(Delivered(), std::vector<TMessage>{ChangedMain});
  EXPECT_TRUE(tvd_.Modified);
}

TEST_F(TVDTest, ChangesInsideAnUpdateArePostedOnceAtItsEnd) {
  tvd_.ViewKind = 1;
  int ended = 0;
  tvd_.OnEndUpdate = [&](TVD*) { ++ended; };
  tvd_.BeginUpdate();
  Add(7, Day);
  Add(7, Day + Hour);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_TRUE(tvd_.EndUpdate());
  EXPECT_EQ(Delivered(), std::vector<TMessage>{ChangedMain});
  // An update without changes makes EndUpdate return false and posts nothing, yet OnEndUpdate
  // still runs, so the count reaches 2.
  tvd_.BeginUpdate();
  EXPECT_FALSE(tvd_.EndUpdate());
  EXPECT_TRUE(Delivered().empty());
  EXPECT_EQ(ended, 2);
}

TEST_F(TVDTest, ClearTellsTheWindowsWhileTheRecordsStillExist) {
  Add(7, Day);
  Add(7, Day + Hour);
  Delivered();
  tvd_.Clear();
  // Checked before Delivered() pumps the queue, so the cleared message has to reach the handler
  // during Clear() itself. Posting it would leave the value at -1 here.
  EXPECT_EQ(recordsWhenCleared_, 2);
  EXPECT_EQ(Delivered(), (std::vector<TMessage>{Cleared, {WM_QV_TVDCHANGED, 0, -1}}));
  EXPECT_EQ(tvd_.GetCount(), 0);
}

TEST_F(TVDTest, DelayedFiresOnceWhenTheUpdateLastsTheInterval) {
  std::int64_t now = 1000;
  // The clock reads now by reference, so adding to it moves time without waiting.
  ScopedClockOverride clock({[] { return std::int64_t{0}; }, [&] { return now; }});
  int delayed = 0;
  tvd_.OnDelayed = [&](TVD*) { ++delayed; };
  // With 500 the update begins at 1000: the tick at 1499 is too early, the one at 1500 fires, and
  // the one at 2500 must not fire again. An interval of 0 still reports a timer but never fires.
  for (const std::uint16_t interval : {std::uint16_t{500}, std::uint16_t{0}}) {
    delayed = 0;
    tvd_.DelayInterval = interval;
    tvd_.BeginUpdate();
    EXPECT_TRUE(tvd_.HasDelayTimer());
    now += 499;
    tvd_.Tick();
    EXPECT_EQ(delayed, 0);
    now += 1;
    tvd_.Tick();
    now += 1000;
    tvd_.Tick();
    EXPECT_EQ(delayed, interval > 0 ? 1 : 0);
    tvd_.EndUpdate();
    EXPECT_FALSE(tvd_.HasDelayTimer());
  }
}

TEST_F(TVDTest, SetMarkedModes) {
  TTVDat* dat = Add(7, Day);
  Delivered();
  const TMessage marked{WM_QV_TVDMARKED, reinterpret_cast<WPARAM>(dat), -1};
  // The rows depend on their order, since each starts from the mark the row before left: 0 is set
  // to 1, stays 1, toggles to 0 and back to 1, is cleared to 0 and stays 0. Mode 3 is none of the
  // named modes and must change nothing. Only rows with a change expect a message.
  struct TCase {
    std::uint8_t mode;
    bool changed;
    std::uint8_t after;
  } cases[] = {{TVD::MarkSet, true, 1},     {TVD::MarkSet, false, 1},   {TVD::MarkToggle, true, 0},
               {TVD::MarkToggle, true, 1},  {TVD::MarkClear, true, 0},  {TVD::MarkClear, false, 0},
               {3, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(tvd_.SetMarked(dat, c.mode), c.changed);
    EXPECT_EQ(dat->Marked, c.after);
    EXPECT_EQ(Delivered(), c.changed ? std::vector<TMessage>{marked} : std::vector<TMessage>{});
    if (c.changed) {
      EXPECT_EQ(tvd_.LastMarked, dat);
    }
  }
  EXPECT_FALSE(tvd_.SetMarked(nullptr, TVD::MarkSet));
}

TEST_F(TVDTest, RunningBroadcastEndsExclusivelyAndIdsFromTenThousandAreKanums) {
  TTVDat* news = Add(9999, Day + 20 * Hour, "Nachrichten", Day + 20.25 * Hour);
  TTVDat* film = Add(9999, Day + 20.25 * Hour, "Film");  // no stop: runs one hour
  news->Kanum = 10000;
  film->Kanum = 10001;
  // At 20:15 both broadcasts touch; the stop is exclusive, so the film wins, and a minute earlier
  // it is still the news.
  EXPECT_EQ(tvd_.FindRunningAt(9999, Day + 20.25 * Hour), film);
  EXPECT_EQ(tvd_.FindRunningAt(9999, Day + 20.25 * Hour - Minute), news);
  EXPECT_EQ(tvd_.FindRunningAt(9999, Day + 21.25 * Hour), nullptr);
  // 9999 is matched against the channel, 10000 against Kanum. At 20:30 the film is running, but
  // its Kanum is 10001, so asking for 10000 finds nothing.
  EXPECT_EQ(tvd_.FindRunningAt(10000, Day + 20 * Hour), news);
  EXPECT_EQ(tvd_.FindRunningAt(10000, Day + 20.5 * Hour), nullptr);
  // The middle of 20:00 to 21:00 is 20:30, inside the film; the middle of 20:00 to 20:12 is 20:06,
  // inside the news. With both ids 0 there is nothing to look for.
  EXPECT_EQ(tvd_.FindRunningAtMidpoint(9999, 0, Day + 20 * Hour, Day + 21 * Hour), film);
  EXPECT_EQ(tvd_.FindRunningAtMidpoint(0, 10000, Day + 20 * Hour, Day + 20.2 * Hour), news);
  EXPECT_EQ(tvd_.FindRunningAtMidpoint(0, 0, Day + 20 * Hour, Day + 21 * Hour), nullptr);
}

TEST_F(TVDTest, LookUpsByChannelAndTime) {
  TVD empty;
  EXPECT_EQ(empty.FindByStart(7, Day), nullptr);
  EXPECT_EQ(empty.GetFirstStart(), 0);
  EXPECT_FALSE(empty.HasDayData(7, Day));
  // Added out of time order, so the right neighbours cannot come from insertion order alone.
  TTVDat* late = Add(7, Day + 22 * Hour);
  TTVDat* early = Add(7, Day + 18 * Hour);
  TTVDat* middle = Add(7, Day + 20 * Hour);
  Add(8, Day + 19 * Hour);
  EXPECT_EQ(tvd_.FindByStart(7, Day + 20 * Hour), middle);
  EXPECT_EQ(tvd_.FindByStart(8, Day + 20 * Hour), nullptr);
  // Day + 0.9 is 21:36: a time within the day asks about the whole day.
  EXPECT_TRUE(tvd_.HasDayData(7, Day + 0.9));
  // A single record at 19:00 does not make channel 8 count as having data for the day, while the
  // three of channel 7 do.
  EXPECT_FALSE(tvd_.HasDayData(8, Day));
  // The search is strict: the record that starts exactly at 18:00 is skipped and the one at 20:00
  // returned.
  EXPECT_EQ(tvd_.FindNextAfter(7, Day + 18 * Hour), middle);
  EXPECT_EQ(tvd_.FindPreviousBefore(7, Day + 22 * Hour), middle);
  EXPECT_EQ(tvd_.FindPreviousBefore(7, Day + 18 * Hour), nullptr);
  EXPECT_EQ(tvd_.FindNextAfter(7, Day), early);
  EXPECT_EQ(tvd_.FindPreviousBefore(7, Day + 1), late);
  EXPECT_EQ(tvd_.GetFirstStart(), Day + 18 * Hour);
  EXPECT_EQ(tvd_.GetLastStart(), Day + 22 * Hour);
}

TEST_F(TVDTest, DurationOfABroadcastWithoutStopLeavesTheRecord) {
  const auto open = Broadcast(7, Day + 20 * Hour, "Offen");
  // A missing stop counts as 30 minutes here, but as one hour in FindRunningAt; changing one does
  // not change the other.
  EXPECT_EQ(TVD::GetDurationMinutes(*open), 30);
  EXPECT_EQ(open->Stop, 0);
  // Ends at 21:45:20, as 86400 seconds make a day; the 20 seconds do not add a minute to the 90.
  const auto film = Broadcast(7, Day + 20.25 * Hour, "Film", Day + 21.75 * Hour + 20.0 / 86400);
  EXPECT_EQ(TVD::GetDurationMinutes(*film), 90);
}

TEST_F(TVDTest, CompleteEndTimesWithinEachChannel) {
  TTVDat* second = Add(7, Day + 21.25 * Hour);
  TTVDat* other = Add(8, Day + 22 * Hour);
  TTVDat* first = Add(7, Day + 20 * Hour);
  first->StartUtc = Day + 19 * Hour;
  second->StartUtc = Day + 20.25 * Hour;
  Delivered();
  tvd_.CompleteEndTimes();
  // The records end up ordered by channel and start, so each one's successor on the same channel
  // is its neighbour.
  EXPECT_EQ(tvd_.Records, (std::vector<TTVDat*>{first, second, other}));
  // The first record ends where the second begins, 21:15 local and 20:15 in UTC. The second is the
  // last of channel 7, so its stop stays 0 and is not taken from channel 8 at 22:00.
  EXPECT_EQ(first->Stop, Day + 21.25 * Hour);
  EXPECT_EQ(first->StopUtc, Day + 20.25 * Hour);
  EXPECT_EQ(second->Stop, 0);
  EXPECT_EQ(other->Stop, 0);
  EXPECT_EQ(Delivered(), (std::vector<TMessage>{Cleared, {WM_QV_TVDCHANGED, 0, -1}}));
}

TEST_F(TVDTest, SortByStart) {
  TTVDat* c = Add(1, Day + 3 * Hour);
  TTVDat* a = Add(2, Day + 1 * Hour);
  TTVDat* b = Add(3, Day + 2 * Hour);
  tvd_.SortByStart();
  EXPECT_EQ(tvd_.Records, (std::vector<TTVDat*>{a, b, c}));
}

// Distinct keys come out in their order however they arrive: as served (each hour's channels
// in turn, in an even or odd number of runs), reversed, or scattered into more runs than are
// merged.
TEST_F(TVDTest, DistinctKeysSortByChannelAndStartWhateverTheirArrival) {
  // Channel is the leading key, so each hour's five channels ascend and the next hour drops back
  // to channel 1: 200 / 5 gives 40 ascending runs. Eight channels give 25.
  const auto served = [](int i) { return std::pair(1 + i % 5, Day + (i / 5) * Hour); };  // 40 runs
  const auto oddRuns = [](int i) { return std::pair(1 + i % 8, Day + (i / 8) * Hour); };  // 25 runs
  const auto reversed = [](int i) { return std::pair(1 + (199 - i) / 40, Day + ((199 - i) % 40) * Hour); };
  // 37 and 200 share no factor, so i * 37 % 200 hits each value once and the keys stay distinct.
  // For i = 7 it is 59: channel 2, hour 19.
  const auto scattered = [](int i) { return std::pair(1 + (i * 37) % 200 / 40, Day + ((i * 37) % 200 % 40) * Hour); };
  for (const auto& keyOf : std::vector<std::function<std::pair<int, TDateTime>(int)>>{served, oddRuns, reversed, scattered}) {
    tvd_.Clear();
    for (int i = 0; i < 200; ++i) Add(keyOf(i).first, keyOf(i).second);
    tvd_.SortByChannelAndStart();
    for (std::size_t k = 1; k < tvd_.Records.size(); ++k)
      EXPECT_LT(std::pair(tvd_.Records[k - 1]->ChannelId, tvd_.Records[k - 1]->Start),
                std::pair(tvd_.Records[k]->ChannelId, tvd_.Records[k]->Start));
    // The loop above would also pass on a short or empty list, so the size shows that no record
    // was lost.
    EXPECT_EQ(tvd_.Records.size(), 200u);
  }
}

// Records of equal channel and start (a file delivered twice, say) come out in the order the
// list sort gives, whatever sort the data base uses for distinct keys.
TEST_F(TVDTest, EqualKeysSortAsTheListSortOrdersThem) {
  // The channel repeats every 3 records and the start every 4, so records 12 apart share a key: 0
  // and 12 are both channel 1 at midnight. A quicksort need not keep equal keys in arrival order,
  // so the expected order is found by running ListQuickSort on the same sequence.
  std::vector<std::pair<std::pair<std::int32_t, TDateTime>, TTVDat*>> expected;
  for (int i = 0; i < 40; ++i) {
    const std::int32_t channel = 1 + (i * 7) % 3;
    const TDateTime start = Day + ((i * 5) % 4) * Hour;
    expected.emplace_back(std::pair(channel, start), Add(channel, start));
  }
  // Works on positions, not values, and so reads the entries anew each time, since exchange moves
  // key and pointer together.
  auto compare = [&](int i, int j) {
    const auto& a = expected[static_cast<std::size_t>(i)].first;
    const auto& b = expected[static_cast<std::size_t>(j)].first;
    return a < b ? -1 : b < a ? 1 : 0;
  };
  auto exchange = [&](int i, int j) { std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(j)]); };
  ListQuickSort(0, static_cast<int>(expected.size()) - 1, compare, exchange);
  tvd_.SortByChannelAndStart();
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(tvd_.Records[k], expected[k].second) << k;
}

TEST_F(TVDTest, CacheModeBorrowsRecordsAndRefusesAdds) {
  tvd_.ConnectSocket();
  EXPECT_TRUE(tvd_.SocketConnected);
  EXPECT_THROW(tvd_.Add(Broadcast(7, Day, "x")), std::logic_error);
  TVDSocketEntry entry;
  // The entry owns the record through its unique_ptr; the list receives only the bare pointer,
  // which the comparison below confirms.
  entry.Records.push_back(Broadcast(7, Day, "Tatort"));
  EXPECT_TRUE(tvd_.AppendList(entry.Records));
  EXPECT_EQ(tvd_.Records, std::vector<TTVDat*>{entry.Records[0].get()});
  int asked = 0;
  tvd_.OnRequestChannel = [&](TVD* sender, std::int32_t kanum, std::int32_t channel, TDateTime, TDateTime) {
    EXPECT_EQ(sender, &tvd_);
    EXPECT_EQ(kanum, 0);
    EXPECT_EQ(channel, 7);
    ++asked;
  };
  tvd_.RequestChannelData(0, 7, Day, Day + 1);
  EXPECT_EQ(asked, 1);
  Delivered();
  tvd_.DisconnectSocket();
  // Disconnecting announces only the clearing, with no change message after it, and also drops the
  // request handler.
  EXPECT_EQ(Delivered(), std::vector<TMessage>{Cleared});
  EXPECT_TRUE(tvd_.Records.empty());
  EXPECT_FALSE(tvd_.OnRequestChannel);
  EXPECT_FALSE(tvd_.AppendList(entry.Records));  // a local data base would free them
  EXPECT_EQ(entry.Records.size(), 1u);
}

TEST_F(TVDTest, CopyFromCopiesLocalRecordsAndAsksAgainForACachesRange) {
  TVD source;
  source.DelayInterval = 500;
  auto dat = Broadcast(7, Day, "Tatort");
  dat->Marked = 1;
  source.Add(std::move(dat));
  TChSetup channels;
  tvd_.CopyFrom(source, channels);
  ASSERT_EQ(tvd_.GetCount(), 1);
  // Each local list frees its own records, so the copy must hold new ones; sharing pointers would
  // free them twice.
  EXPECT_NE(tvd_.Records[0], source.Records[0]);
  EXPECT_EQ(tvd_.Records[0]->Title, "Tatort");
  EXPECT_EQ(tvd_.DelayInterval, 500);

  TVD client;
  client.ConnectSocket();
  client.RangeStart = Day;
  client.RangeEnd = Day + 1;
  TVD copy;
  copy.ConnectSocket();
  std::pair<TDateTime, TDateTime> asked;
  // Set before CopyFrom, because the request is made during that call. In socket mode no records
  // are copied: the source's range is asked for again and the list stays empty.
  copy.OnRequestData = [&](TVD*, const TIntObjList*, TDateTime start, TDateTime stop) { asked = {start, stop}; };
  copy.CopyFrom(client, channels);
  EXPECT_EQ(asked, std::make_pair(Day, Day + 1));
  EXPECT_EQ(copy.GetCount(), 0);
}

class TVDSearch : public TVDTest {
protected:
  // Sets only the text and the callbacks. Other criteria keep the values the matrix already has,
  // so a test that depends on them must set them after this call.
  TSearchMatrix& Matrix(const std::string& text) {
    TSearchMatrix& m = *tvd_.GetSearchMatrix();
    m.SearchText = text;
    m.OnProgress = [this](TVD* sender) { progress_.push_back(sender->GetSearchMatrix()->Checked); };
    m.OnFinished = [this](TVD*) { finished_ = true; };
    return m;
  }
  std::vector<int> progress_;
  bool finished_ = false;
};

TEST_F(TVDSearch, ProgressEveryThousandRecordsAndAtTheEnd) {
  for (int k = 0; k < 2500; ++k) Add(7, Day + k * Minute, k % 2 ? "Tatort" : "Tagesschau");
  Delivered();
  TSearchMatrix& m = Matrix("Tatort");
  m.Pending = true;
  tvd_.ApplySearchMatrix();
  // Reported at the first record, then after each further 1000, and once more at the end, at 2500.
  EXPECT_EQ(progress_, (std::vector<int>{1, 1001, 2001, 2500}));
  EXPECT_TRUE(finished_);
  EXPECT_FALSE(m.Running);
  EXPECT_FALSE(m.Pending);
  EXPECT_EQ(m.Total, 2500);
  EXPECT_EQ(m.Matches, 1250);
  EXPECT_EQ(tvd_.GetCount(), 1250);
  // The search shrinks the list without any window message; its end is reported through
  // OnFinished.
  EXPECT_TRUE(Delivered().empty());
}

TEST_F(TVDSearch, CriteriaTable) {
  // The last row fixes the grouping: (Tatort UND Kommissar) ODER Wetter keeps both records,
  // whereas Tatort UND (Kommissar ODER Wetter) would keep only the first. The range row starts at
  // the next midnight, after both broadcasts.
  struct TCase {
    const char* name;
    std::string text;
    bool inTitles, inDescriptions;
    TDateTime from;
    int kept;
  } cases[] = {
      {"title", "Tatort", true, false, 0, 1},
      {"descriptions", "Kommissar", false, true, 0, 1},
      {"title not in descriptions", "Tatort", false, true, 0, 0},
      {"nothing searched", "Tatort", false, false, 0, 0},
      {"range", "Tatort", true, true, Day + 1, 0},
      {"three terms", "Tatort UND Kommissar ODER Wetter", true, true, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A search removes what does not match, so each row needs its records built again.
    tvd_.Clear();
    TTVDat* krimi = Add(7, Day + 20.25 * Hour, "Tatort");
    krimi->Actors = "Kommissar Lannert";
    Add(7, Day + 20 * Hour, "Wetter");
    TSearchMatrix& m = Matrix(c.text);
    m.InTitles = c.inTitles;
    m.InDescriptions = c.inDescriptions;
    m.RangeFrom = c.from;
    tvd_.ApplySearchMatrix();
    EXPECT_EQ(tvd_.GetCount(), c.kept);
  }
}

// The search keeps exactly the records whose text, built and matched one record at a time,
// satisfies the expression: for records read from a day file (with their search text) and
// records added here (without), in titles, descriptions or both, with and without case.
TEST_F(TVDSearch, KeepsWhatMatchingEachRecordOnItsOwnKeeps) {
  tvd_.ConnectSocket();  // the records stay the test's
  const char* const titles[] = {"Tatort: Der \"Fall\" Bodensee", "TATORT", "tatort", "Caf\xC3\xA9 M\xC3\xBCnster",
                                "CAF\xC3\x89 M\xC3\x9CNSTER", "Schlagerfest", "Die Sendung mit der Maus", ""};
  // The literals are split after \x9F because a hex escape takes in every hex digit that follows,
  // and the e would be read as part of it.
  const char* const texts[] = {"Kommissar ermittelt", "KOMMISSAR", "Gr\xC3\xB6\xC3\x9F" "e und \"Gr\xC3\x96\xC3\x9F" "E\"", "", "Maus_und Elefant"};
  std::vector<std::unique_ptr<TTVDat>> owned;
  for (std::size_t k = 0; k < 80; ++k) {
    auto dat = Broadcast(7, Day + static_cast<double>(k) * Minute, titles[k % std::size(titles)]);
    dat->ShortDescription = texts[k % std::size(texts)];
    // Dividing k by 3 and by 7 makes the fields change at different rates, so the same texts meet
    // in varied combinations.
    dat->Actors = texts[(k / 3) % std::size(texts)];
    dat->LongDescription = texts[(k / 7) % std::size(texts)];
    if (k % 2) dat->MakeSearchText();
    owned.push_back(std::move(dat));
  }
  // Odd input is included on purpose: a lone operator, an empty expression, a leading NICHT. The
  // expected result comes from MatchSearchExpression, so the test demands agreement and not a
  // particular meaning.
  const char* const expressions[] = {"Tatort", "tatort UND kommissar", "Tatort ODER Schlagerfest",
                                     "TATORT NICHT Bodensee", "\"Fall\"", "caf\xC3\xA9", "M\xC3\x9CNSTER",
                                     "gr\xC3\xB6\xC3\x9F" "e", "Maus_und", "t", "NICHT Tatort", "ODER", "",
                                     "Kommissar & Maus | Elefant /-Tatort"};
  for (const char* expression : expressions) {
    for (const bool caseSensitive : {false, true}) {
      for (const auto& [inTitles, inDescriptions] : {std::pair{true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(std::string(expression) + (caseSensitive ? " case" : "") + (inTitles ? " titles" : "") +
                     (inDescriptions ? " descriptions" : ""));
        // Refilled for each search, since the last one dropped records. Clearing discards pointers
        // only; owned still holds the objects.
        tvd_.Records.clear();
        std::vector<TTVDat*> expected;
        for (const auto& dat : owned) {
          tvd_.Records.push_back(dat.get());
          std::string text = inTitles ? dat->Title : "";
          // The spaces keep the last word of one field from joining the first word of the next.
          if (inDescriptions) text += " " + dat->ShortDescription + " " + dat->Actors + " " + dat->LongDescription;
          if (MatchSearchExpression(text, expression, caseSensitive)) expected.push_back(dat.get());
        }
        TSearchMatrix& m = Matrix(expression);
        m.CaseSensitive = caseSensitive;
        m.InTitles = inTitles;
        m.InDescriptions = inDescriptions;
        tvd_.ApplySearchMatrix();
        // Compares pointers in sequence, so the kept records must also keep their order.
        EXPECT_EQ(tvd_.Records, expected);
      }
    }
  }
}

TEST_F(TVDSearch, OneRecordIsFilteredToo) {
  Add(7, Day, "Wetter");
  Matrix("Tatort");
  tvd_.ApplySearchMatrix();
  EXPECT_EQ(tvd_.GetCount(), 0);
  EXPECT_EQ(tvd_.GetSearchMatrix()->Checked, 1);
}

TEST_F(TVDSearch, CancelStopsBetweenRecords) {
  for (int k = 0; k < 3000; ++k) Add(7, Day + k * Minute, "Tatort");
  TSearchMatrix& m = Matrix("Tatort");
  // Replaces the callback from Matrix(). Progress comes at 1 and at 1001, and only the second is
  // above 1000, so the search stops with Checked at 1001.
  m.OnProgress = [](TVD* sender) { sender->GetSearchMatrix()->Cancel = sender->GetSearchMatrix()->Checked > 1000; };
  tvd_.ApplySearchMatrix();
  EXPECT_EQ(m.Checked, 1001);
  // Records not yet checked stay in the list after a cancel, and OnFinished is still called.
  EXPECT_EQ(tvd_.GetCount(), 3000);
  EXPECT_TRUE(finished_);
}

}  // namespace
}  // namespace qv
