#include "foundation/listings/tvd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "foundation/base/accent_folding.h"
#include "foundation/base/list_quick_sort.h"
#include "foundation/base/search_expression.h"
#include "platform/core/clock.h"
#include "platform/core/program_messages.h"

namespace qv {
namespace {

constexpr double MinutesPerDay = 1440;
constexpr std::int32_t FirstKanumId = 10000;
constexpr int ProgressStep = 1000;
constexpr WPARAM NoWParam = static_cast<WPARAM>(-1);
constexpr LPARAM NoLParam = -1;

bool RunsAt(const TTVDat& dat, TDateTime time) { return dat.Start <= time && time < dat.GetEndTime(); }

// The title, then a blank and the short description, actors and long description joined by
// blanks, as far as the search asks for them; folded when the case does not count. A view of
// the record's search text where it has one, else built in the buffer.
std::string_view SearchedText(const TTVDat& dat, const TSearchMatrix& m, std::string& buffer) {
  if (!m.CaseSensitive && !dat.SearchText.empty()) {
    const std::string_view all = dat.SearchText;
    if (m.InTitles) return m.InDescriptions ? all : all.substr(0, dat.Title.size());
    return m.InDescriptions ? all.substr(dat.Title.size()) : std::string_view();
  }
  buffer.clear();
  if (m.InTitles) buffer = dat.Title;
  if (m.InDescriptions) {
    buffer += ' ';
    buffer += dat.ShortDescription;
    buffer += ' ';
    buffer += dat.Actors;
    buffer += ' ';
    buffer += dat.LongDescription;
  }
  if (!m.CaseSensitive) UpperCaseAccentedInPlace(buffer);
  return buffer;
}

}  // namespace

TVD::~TVD() {
  searchMatrix_.reset();
  if (SocketConnected)
    DisconnectSocket();
  else
    FreeOwnRecords();
}

void TVD::FreeOwnRecords() {
  for (auto it = Records.rbegin(); it != Records.rend(); ++it) delete *it;
  Records.clear();
  filteredOut_.clear();
}

void TVD::ConnectSocket() {
  if (SocketConnected) return;
  NotifyCleared();
  FreeOwnRecords();
  PendingFiles.clear();
  LoadedFiles.clear();
  SocketConnected = true;
  RequestActive = false;
  FreeSearchMatrix();
}

void TVD::DisconnectSocket() {
  if (!SocketConnected) return;
  NotifyCleared();
  PendingFiles.clear();
  LoadedFiles.clear();
  RequestActive = false;
  Records.clear();
  SocketConnected = false;
  OnRequestData = nullptr;
  OnRequestChannel = nullptr;
  OnCancelRequests = nullptr;
  OnGetDataDay = nullptr;
  FreeSearchMatrix();
}

void TVD::RequestData(const TIntObjList* Channels, TDateTime Start, TDateTime Stop) {
  if (OnRequestData) OnRequestData(this, Channels, Start, Stop);
}

void TVD::RequestChannelData(std::int32_t Kanum, std::int32_t ChannelId, TDateTime Start, TDateTime Stop) {
  if (OnRequestChannel) OnRequestChannel(this, Kanum, ChannelId, Start, Stop);
}

void TVD::CancelRequests() {
  if (OnCancelRequests) OnCancelRequests(this);
}

TDateTime TVD::GetFirstDataDay() { return OnGetDataDay ? OnGetDataDay(this, true) : 0; }
TDateTime TVD::GetLastDataDay() { return OnGetDataDay ? OnGetDataDay(this, false) : 0; }

void TVD::DoSourceChanged() {
  if (OnSourceChanged) OnSourceChanged(this);
}

void TVD::Clear() {
  // The windows drop their references before the records go.
  NotifyCleared();
  if (SocketConnected) {
    Records.clear();
    PendingFiles.clear();
    LoadedFiles.clear();
    RequestActive = false;
  } else {
    FreeOwnRecords();
  }
  RangeStart = 0;
  RangeEnd = 0;
  Changed();
}

void TVD::Add(std::unique_ptr<TTVDat> Dat) {
  if (SocketConnected) throw std::logic_error("you cannot insert data into sock connected DB!");
  if (!Dat) return;
  Records.push_back(Dat.release());
  Modified = true;
  Changed();
}

bool TVD::AppendList(const std::vector<std::unique_ptr<TTVDat>>& List) {
  if (!SocketConnected) return false;
  for (const auto& dat : List) Records.push_back(dat.get());
  return true;
}

void TVD::CopyFrom(const TVD& Source, TChSetup& Channels) {
  Clear();
  if (Source.SocketConnected) {
    RequestData(&Channels.GetGroupedChannels(), Source.RangeStart, Source.RangeEnd);
  } else if (!SocketConnected) {
    for (const TTVDat* dat : Source.Records) {
      auto copy = std::make_unique<TTVDat>();
      copy->Assign(dat);
      Records.push_back(copy.release());
    }
  }
  DelayInterval = Source.DelayInterval;
}

void TVD::NotifyCleared() {
  LastMarked = nullptr;
  SendToWindows(WM_QV_TVDCLEARED, NoWParam, NoLParam);
}

void TVD::Changed() {
  LastMarked = nullptr;
  if (InUpdate || InSort) {
    ChangePending = true;
    return;
  }
  PostToWindows(WM_QV_TVDCHANGED, static_cast<WPARAM>(static_cast<std::intptr_t>(ViewKind)), NoLParam);
  ChangePending = false;
}

void TVD::BeginUpdate() {
  LastMarked = nullptr;
  InUpdate = true;
  if (OnBeginUpdate) OnBeginUpdate(this);
  if (OnDelayed && !delayTimer_) delayTimer_ = TDelayTimer{GetTickCount64() + DelayInterval, DelayInterval > 0};
}

bool TVD::EndUpdate() {
  delayTimer_.reset();
  InUpdate = false;
  InSort = false;
  bool posted = false;
  if (ChangePending) {
    Changed();
    posted = true;
  }
  if (OnEndUpdate) OnEndUpdate(this);
  return posted;
}

void TVD::Tick() {
  if (!delayTimer_ || !delayTimer_->running || GetTickCount64() < delayTimer_->due) return;
  delayTimer_->running = false;
  if (OnDelayed) OnDelayed(this);
}

TTVDat* TVD::FindByStart(std::int32_t ChannelId, TDateTime Start) const {
  for (TTVDat* dat : Records)
    if (dat->ChannelId == ChannelId && dat->Start == Start) return dat;
  return nullptr;
}

bool TVD::HasDayData(std::int32_t ChannelId, TDateTime Day) const {
  int count = 0;
  for (const TTVDat* dat : Records)
    if (dat->ChannelId == ChannelId && std::trunc(dat->Start) == std::trunc(Day) && ++count >= DayDataMinimum)
      return true;
  return false;
}

TTVDat* TVD::FindRunningAt(std::int32_t Id, TDateTime Time) const {
  const bool byKanum = Id >= FirstKanumId;
  for (TTVDat* dat : Records)
    if ((byKanum ? dat->Kanum : dat->ChannelId) == Id && RunsAt(*dat, Time)) return dat;
  return nullptr;
}

TTVDat* TVD::FindNextAfter(std::int32_t Id, TDateTime Time) const {
  TTVDat* best = nullptr;
  for (TTVDat* dat : Records)
    if ((dat->Kanum == Id || dat->ChannelId == Id) && dat->Start > Time && (!best || dat->Start < best->Start))
      best = dat;
  return best;
}

TTVDat* TVD::FindPreviousBefore(std::int32_t Id, TDateTime Time) const {
  TTVDat* best = nullptr;
  for (TTVDat* dat : Records)
    if ((dat->Kanum == Id || dat->ChannelId == Id) && dat->Start < Time && (!best || dat->Start > best->Start))
      best = dat;
  return best;
}

TTVDat* TVD::FindRunningAtMidpoint(std::int32_t ChannelId, std::int32_t Kanum, TDateTime TimeA,
                                   TDateTime TimeB) const {
  const TDateTime middle = (TimeA + TimeB) / 2;
  const bool byKanum = Kanum >= 1 && ChannelId == 0;
  if (!byKanum && ChannelId < 1) return nullptr;
  for (TTVDat* dat : Records)
    if ((byKanum ? dat->Kanum == Kanum : dat->ChannelId == ChannelId) && RunsAt(*dat, middle)) return dat;
  return nullptr;
}

TDateTime TVD::GetFirstStart() const {
  if (Records.empty()) return 0;
  TDateTime first = Records.front()->Start;
  for (const TTVDat* dat : Records) first = std::min(first, dat->Start);
  return first;
}

TDateTime TVD::GetLastStart() const {
  if (Records.empty()) return 0;
  TDateTime last = Records.front()->Start;
  for (const TTVDat* dat : Records) last = std::max(last, dat->Start);
  return last;
}

int TVD::GetDurationMinutes(const TTVDat& Dat) {
  const TDateTime stop = Dat.Stop == 0 ? Dat.Start + 30 / MinutesPerDay : Dat.Stop;
  // Hours and minutes of the difference as a time of day: whole days drop out.
  const double minutes = std::round(std::fmod(std::fabs(stop - Dat.Start), 1.0) * MinutesPerDay * 60) / 60;
  return std::isfinite(minutes) ? static_cast<int>(minutes) % static_cast<int>(MinutesPerDay) : 0;
}

bool TVD::SetMarked(TTVDat* Dat, std::uint8_t Mode) {
  if (!Dat || Mode > MarkToggle) return false;
  const std::uint8_t marked = Mode == MarkSet ? 1 : Mode == MarkClear ? 0 : Dat->Marked ? 0 : 1;
  if (marked == Dat->Marked) return false;
  Dat->Marked = marked;
  LastMarked = Dat;
  SendToWindows(WM_QV_TVDMARKED, reinterpret_cast<WPARAM>(Dat), NoLParam);
  return true;
}

// The records lie all over the heap: the sort runs on their keys copied side by side, with the
// same scheme, so equal keys keep the order it always gave.
namespace {

// Served records come as runs already in order (a day's files one channel after the other):
// merging neighbouring runs sorts them in a few passes where a whole sort takes many. Items in
// no such order are sorted whole.
template <typename Item, typename Less>
void MergeAscendingRuns(std::vector<Item>& items, Less less) {
  constexpr std::size_t MostRuns = 64;
  std::vector<std::size_t> bounds{0};
  for (std::size_t k = 1; k < items.size(); ++k) {
    if (!less(items[k], items[k - 1])) continue;
    if (bounds.size() == MostRuns) {
      std::sort(items.begin(), items.end(), less);
      return;
    }
    bounds.push_back(k);
  }
  bounds.push_back(items.size());
  while (bounds.size() > 2) {
    std::vector<std::size_t> merged{0};
    for (std::size_t r = 0; r + 2 < bounds.size(); r += 2) {
      std::inplace_merge(items.begin() + static_cast<std::ptrdiff_t>(bounds[r]),
                         items.begin() + static_cast<std::ptrdiff_t>(bounds[r + 1]),
                         items.begin() + static_cast<std::ptrdiff_t>(bounds[r + 2]), less);
      merged.push_back(bounds[r + 2]);
    }
    if (merged.back() != items.size()) merged.push_back(items.size());
    bounds = std::move(merged);
  }
}

}  // namespace

template <typename KeyOf>
void TVD::SortRecords(KeyOf keyOf) {
  NotifyCleared();
  InSort = true;
  if (Records.size() > 1) {
    using Key = decltype(keyOf(*Records.front()));
    std::vector<std::pair<Key, TTVDat*>> keyed;
    keyed.reserve(Records.size());
    for (TTVDat* dat : Records) keyed.emplace_back(keyOf(*dat), dat);
    // With no two keys equal every sort gives the one order, so the fast one serves; equal
    // keys keep the order of the list sort, which callers see.
    std::vector<std::pair<Key, TTVDat*>> sorted = keyed;
    MergeAscendingRuns(sorted, [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto sameKey = [](const auto& a, const auto& b) { return !(a.first < b.first); };
    if (std::adjacent_find(sorted.begin(), sorted.end(), sameKey) == sorted.end()) {
      keyed = std::move(sorted);
    } else {
      auto compare = [&](int i, int j) {
        const Key& a = keyed[static_cast<std::size_t>(i)].first;
        const Key& b = keyed[static_cast<std::size_t>(j)].first;
        return a < b ? -1 : b < a ? 1 : 0;
      };
      auto exchange = [&](int i, int j) { std::swap(keyed[static_cast<std::size_t>(i)], keyed[static_cast<std::size_t>(j)]); };
      ListQuickSort(0, static_cast<int>(keyed.size()) - 1, compare, exchange);
    }
    for (std::size_t k = 0; k < keyed.size(); ++k) Records[k] = keyed[k].second;
  }
  InSort = false;
  Changed();
}

void TVD::SortByStart() {
  SortRecords([](const TTVDat& dat) { return dat.Start; });
}

void TVD::SortByChannelAndStart() {
  SortRecords([](const TTVDat& dat) { return std::pair(dat.ChannelId, dat.Start); });
}

void TVD::CompleteEndTimes() {
  SortByChannelAndStart();
  for (std::size_t k = 0; k + 1 < Records.size(); ++k) {
    TTVDat& dat = *Records[k];
    const TTVDat& next = *Records[k + 1];
    if (dat.ChannelId != next.ChannelId) continue;
    if (dat.Stop == 0) dat.Stop = next.Start;
    if (dat.StopUtc == 0) dat.StopUtc = next.StartUtc;
  }
}

// The records lie all over the heap, so the search would wait for memory at each one: the
// first line of a record some steps ahead, its signature and start, is fetched early.
void TVD::PrefetchAhead(int i) const {
  constexpr int RecordDistance = 64;
  static_assert(alignof(TTVDat) == 64 && sizeof(TTrigramSignature) + sizeof(TDateTime) <= 64,
                "a record's signature and start share its first line");
  if (i + RecordDistance < static_cast<int>(Records.size()))
    __builtin_prefetch(Records[static_cast<std::size_t>(i + RecordDistance)]);
}

TSearchMatrix* TVD::GetSearchMatrix() {
  if (!searchMatrix_) searchMatrix_ = std::make_unique<TSearchMatrix>();
  return searchMatrix_.get();
}

void TVD::FreeSearchMatrix() { searchMatrix_.reset(); }

void TVD::ApplySearchMatrix() {
  if (!searchMatrix_) return;
  TSearchMatrix& m = *searchMatrix_;
  m.Pending = false;
  m.Running = true;
  m.Total = GetCount();
  m.Checked = 0;
  m.Matches = 0;
  // The expression is made ready once; a record's text comes from its search text where it
  // has one and the case does not count, else it is built and folded in one buffer.
  const TSearchExpression expression(m.SearchText, m.CaseSensitive);
  // A record in range whose signature holds its folded search text's sequences may pass; where
  // they lack the words, its text is not read (a record without search text has an unknown
  // signature). That is known a few records ahead, so the text of only those that may pass is
  // fetched early.
  constexpr int TextDistance = 4;
  const auto mayPass = [&](int i) {
    if (i >= m.Total) return false;
    const TTVDat& dat = *Records[static_cast<std::size_t>(i)];
    const bool may = dat.Start >= m.RangeFrom && dat.Start <= m.RangeTo &&
                     (m.CaseSensitive || expression.MayMatch(dat.SearchSignature));
    if (may) __builtin_prefetch(dat.SearchText.data());
    return may;
  };
  std::array<bool, TextDistance> ahead{};
  for (int i = 0; i < TextDistance; ++i) ahead[static_cast<std::size_t>(i)] = mayPass(i);
  std::string text;
  for (int i = 0; i < m.Total && !m.Cancel; ++i) {
    PrefetchAhead(i);
    TTVDat* dat = Records[static_cast<std::size_t>(i)];
    bool& may = ahead[static_cast<std::size_t>(i % TextDistance)];
    const bool passed = may && expression.MatchesFolded(SearchedText(*dat, m, text));
    may = mayPass(i + TextDistance);
    ++m.Checked;
    if (passed) {
      ++m.Matches;
    } else {
      if (!SocketConnected) filteredOut_.emplace_back(dat);
      Records[static_cast<std::size_t>(i)] = nullptr;
      Modified = true;
    }
    if (i % ProgressStep == 0 && m.OnProgress) m.OnProgress(this);
  }
  // Filtered records are the cache's in cache mode; local ones are freed with the next clear.
  std::erase(Records, nullptr);
  if (m.OnProgress) m.OnProgress(this);
  m.Running = false;
  if (m.OnFinished) m.OnFinished(this);
}

}  // namespace qv
