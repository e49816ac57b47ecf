/*
 * Reads a postal file into regions sorted by code and head-ends sorted by id, and joins the two
 * when a region is selected. LoadFromFileBytes unpacks the bytes and gives each record it keeps a
 * limited window of the stream. The record constructors catch read errors themselves, so a damaged
 * record keeps its first part and the walk goes on behind it. One TPostalBudget per load bounds
 * the number of records and the bytes of line-up data. Line-ups are stored as packed pairs of id
 * and position, which GetEntry and ContainsChannel copy out.
 */
#include "options/postal/postals.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "foundation/base/memory_stream.h"
#include "foundation/codecs/compressor.h"
#include "platform/core/text.h"
#include "platform/core/whole_file.h"

namespace qv {
namespace {

constexpr std::uint8_t RecordZipRegion = 1;
constexpr std::uint8_t RecordHeadEnd = 2;
constexpr std::uint8_t HeadEndVersion = 1;
constexpr std::uint8_t ModeNewBlock = '-';
constexpr std::uint8_t ModeRepeatBlock = '+';
constexpr std::size_t SpareFieldSize = 8;
// Bytes of one entry in each of the five sections of a "-" block.
constexpr std::array<std::size_t, 5> SectionEntrySizes = {2, 3, 4, 4, 12};

struct TKindName {
  char Tag;
  const char* Text;
};
// The place in the table is the kind less one: 'A' is kind 1 and 'B' is kind 7. Reordering would
// renumber the kinds.
constexpr std::array<TKindName, LineupKindCount> KindNames = {{{'A', "Cable Analog"},
                                                               {'D', "Cable Digital"},
                                                               {'X', "Cable Digital Rebuild"},
                                                               {'R', "Rebuild"},
                                                               {'C', "Cable Ready"},
                                                               {'L', "Cable Ready Rebuild"},
                                                               {'B', "Broadcast"},
                                                               {'S', "Satellite"}}};

bool IsKind(std::uint8_t Kind) { return Kind >= 1 && Kind <= LineupKindCount; }

void Skip(TMemoryStream& Stream, std::size_t Count) {
  // Tested before moving, so that a length from the file cannot carry the position past the end.
  if (Stream.Remaining() < Count) throw EReadError();
  Stream.Seek(static_cast<std::int64_t>(Count));
}

std::string ReadShortText(TMemoryStream& Stream) {
  const auto length = Stream.ReadValue<std::uint8_t>();
  return Win1252ToUtf8(Stream.ReadView(length));
}

void AppendEntry(std::vector<std::uint8_t>& Lineup, std::int32_t ChannelId, double Position, TPostalBudget& Budget) {
  // Paid for before anything is added, so a refused entry leaves the line-up as it was.
  if (!Budget.TakeLineupBytes(LineupEntrySize)) throw EReadError();
  std::uint8_t entry[LineupEntrySize];
  std::memcpy(entry, &ChannelId, sizeof ChannelId);
  // The position starts 4 bytes into the entry, where a double may be misaligned, hence the byte
  // copies here and in GetEntry.
  std::memcpy(entry + sizeof ChannelId, &Position, sizeof Position);
  Lineup.insert(Lineup.end(), entry, entry + LineupEntrySize);
}

// One section of a "-" block: a u16 count, then the entries as Read gives them.
template <typename TRead>
void ReadSection(TMemoryStream& Stream, std::vector<std::uint8_t>& Lineup, TPostalBudget& Budget, TRead Read) {
  const auto count = Stream.ReadValue<std::uint16_t>();
  for (std::uint16_t i = 0; i < count; ++i) {
    // Read sets only what its section stores, so entries without a position field get 0.
    std::int32_t id = 0;
    double position = 0;
    Read(id, position);
    AppendEntry(Lineup, id, position, Budget);
  }
}

// The entries of the "-" block at the stream's position that the record's bytes hold, its
// sections counted up to the first one cut short; the position is left where it was.
std::size_t EntriesInBlock(TMemoryStream& Stream) {
  const std::size_t start = Stream.Position();
  std::size_t entries = 0;
  for (const std::size_t size : SectionEntrySizes) {
    if (Stream.Remaining() < sizeof(std::uint16_t)) break;
    const std::size_t count = Stream.ReadValue<std::uint16_t>();
    // With a count of 100, 3-byte entries and 31 bytes left, 10 entries are whole and the counting
    // stops.
    const std::size_t whole = std::min(count, Stream.Remaining() / size);
    entries += whole;
    if (whole < count) break;
    Stream.Seek(static_cast<std::int64_t>(count * size));
  }
  // The same bytes are read again by ReadSection.
  Stream.SetPosition(start);
  return entries;
}

}  // namespace

// All or nothing: a refusal takes no bytes, but the flag stays set and makes LoadFromFileBytes
// stop after the current record.
bool TPostalBudget::TakeLineupBytes(std::size_t Bytes) {
  if (Bytes > LineupBytes) {
    Exhausted = true;
    return false;
  }
  LineupBytes -= Bytes;
  return true;
}

std::string LineupKindText(std::uint8_t Kind) { return IsKind(Kind) ? KindNames[Kind - 1u].Text : std::string(); }

char LineupKindTag(std::uint8_t Kind) { return IsKind(Kind) ? KindNames[Kind - 1u].Tag : '\0'; }

std::uint8_t LineupKindOfTag(std::uint8_t Tag) {
  for (std::size_t i = 0; i < KindNames.size(); ++i)
    if (static_cast<std::uint8_t>(KindNames[i].Tag) == Tag) return static_cast<std::uint8_t>(i + 1);
  // No kind has the number 0; the head-end reader skips a sub-record with such a tag.
  return 0;
}

TZipRegion::TZipRegion(TMemoryStream& Stream) {
  try {
    if (Stream.Remaining() == 0) return;
    const auto code = Stream.ReadValue<std::int32_t>();
    if (code < 0) {
      // Widened first, because negating the lowest 32-bit value would overflow. A negative code
      // also means that no spare field follows.
      Code = static_cast<std::int32_t>(-static_cast<std::int64_t>(code));
    } else {
      Code = code;
      Skip(Stream, SpareFieldSize);
    }
    const auto count = Stream.ReadValue<std::uint8_t>();
    for (int i = 0; i < count; ++i) {
      const auto id = Stream.ReadValue<std::int32_t>();
      // A repeated id is kept once, at its first place. The count is one byte, so the search runs
      // over at most 254 earlier ids.
      if (std::find(HeadEndIds.begin(), HeadEndIds.end(), id) == HeadEndIds.end()) HeadEndIds.push_back(id);
    }
  } catch (const EReadError&) {
    // A damaged record keeps what was read.
  }
}

// Inserts behind regions of the same code, so the list is sorted after each call and FindRegion,
// which looks for the first match, returns the region added earliest.
void TZipRegions::AddSorted(std::unique_ptr<TZipRegion> Region) {
  const auto at = std::upper_bound(regions_.begin(), regions_.end(), Region->Code,
                                   [](std::int32_t code, const auto& region) { return code < region->Code; });
  regions_.insert(at, std::move(Region));
}

// Index receives the place where Code is or would be inserted, even on failure. With codes 10, 20
// and 30, looking for 20 returns 1, while 25 returns -1 and sets Index to 2.
int TZipRegions::Find(std::int32_t Code, int& Index) const {
  const auto at = std::lower_bound(regions_.begin(), regions_.end(), Code,
                                   [](const auto& region, std::int32_t code) { return region->Code < code; });
  Index = static_cast<int>(at - regions_.begin());
  return at != regions_.end() && (*at)->Code == Code ? Index : -1;
}

TZipRegion* TZipRegions::FindRegion(std::int32_t Code) const {
  int index = 0;
  const int found = Find(Code, index);
  return found < 0 ? nullptr : regions_[static_cast<std::size_t>(found)].get();
}

THeadEnd::THeadEnd(TMemoryStream& Stream, TPostalBudget& Budget) {
  try {
    // An empty record or another version leaves the head-end with its defaults.
    if (Stream.Remaining() == 0 || Stream.ReadValue<std::uint8_t>() != HeadEndVersion) return;
    Id = Stream.ReadValue<std::int32_t>();
    Name1 = ReadShortText(Stream);
    Name2 = ReadShortText(Stream);
    Name3 = ReadShortText(Stream);
    Skip(Stream, SpareFieldSize);
    Number = Stream.ReadValue<std::uint16_t>();
    // The last "-" block serves the "+" sub-records of this record only.
    const TLineup* lastBlock = nullptr;
    while (Stream.Remaining() > 0) {
      const auto tag = Stream.ReadValue<std::uint8_t>();
      const auto length = Stream.ReadValue<std::int32_t>();
      // A sub-record that cannot be whole is not read: the next byte is the next tag.
      if (length <= 0 || static_cast<std::size_t>(length) > Stream.Remaining()) continue;
      const std::uint8_t kind = LineupKindOfTag(tag);
      // A line-up body is read by its structure; the length only skips other tags.
      if (kind != 0)
        ReadLineupBlock(Stream, lineups_[kind - 1u], lastBlock, Budget);
      else
        Skip(Stream, static_cast<std::size_t>(length));
    }
  } catch (const EReadError&) {
    // A damaged record keeps what was read.
  }
}

// Appends one block to Lineup, which may already hold entries of an earlier one. LastBlock names
// the line-up that took the latest "-" block, so a "+" copies all that this line-up holds by then.
// A read error passes on to the constructor and ends the record.
void THeadEnd::ReadLineupBlock(TMemoryStream& Stream, TLineup& Lineup, const TLineup*& LastBlock,
                               TPostalBudget& Budget) {
  const auto mode = Stream.ReadValue<std::uint8_t>();
  if (mode == ModeRepeatBlock) {
    if (LastBlock) {
      if (!Budget.TakeLineupBytes(LastBlock->size())) throw EReadError();
      // Copied first because LastBlock may be Lineup itself, and a vector must not insert a range
      // of its own elements.
      const TLineup copy = *LastBlock;
      Lineup.insert(Lineup.end(), copy.begin(), copy.end());
    }
    // A "+" with no "-" block before it adds nothing.
    return;
  }
  // An unknown mode adds nothing and leaves LastBlock as it was.
  if (mode != ModeNewBlock) return;
  // Room for exactly the entries to come (never more than the budget), so that a file of many
  // head-ends does not leave the heap strewn with the freed rest of a larger guess.
  Lineup.reserve(Lineup.size() +
                 std::min(EntriesInBlock(Stream), Budget.LineupBytes / LineupEntrySize) * LineupEntrySize);
  LastBlock = &Lineup;
  try {
    // The five reads follow the order of SectionEntrySizes; this first section has no positions.
    ReadSection(Stream, Lineup, Budget, [&](std::int32_t& id, double&) { id = Stream.ReadValue<std::uint16_t>(); });
    ReadSection(Stream, Lineup, Budget, [&](std::int32_t& id, double& position) {
      id = Stream.ReadValue<std::uint16_t>();
      position = Stream.ReadValue<std::uint8_t>();
    });
    ReadSection(Stream, Lineup, Budget, [&](std::int32_t& id, double& position) {
      id = Stream.ReadValue<std::uint16_t>();
      position = Stream.ReadValue<std::uint16_t>();
    });
    ReadSection(Stream, Lineup, Budget, [&](std::int32_t& id, double& position) {
      id = Stream.ReadValue<std::uint16_t>();
      // Stored in hundredths: 201 gives 2.01.
      position = Stream.ReadValue<std::uint16_t>() / 100.0;
    });
    ReadSection(Stream, Lineup, Budget, [&](std::int32_t& id, double& position) {
      id = Stream.ReadValue<std::int32_t>();
      position = Stream.ReadValue<double>();
    });
  } catch (const EReadError&) {
    // The entries read before the damage stay, without the room the block was given.
    Lineup.shrink_to_fit();
    // Passed on so that the constructor stops instead of taking the middle of a broken block for
    // the next tag.
    throw;
  }
  Lineup.shrink_to_fit();
}

const THeadEnd::TLineup* THeadEnd::Lineup(std::uint8_t Kind) const {
  return IsKind(Kind) ? &lineups_[Kind - 1u] : nullptr;
}

int THeadEnd::EntryCount(std::uint8_t Kind) const {
  const TLineup* lineup = Lineup(Kind);
  return lineup ? static_cast<int>(lineup->size() / LineupEntrySize) : 0;
}

bool THeadEnd::GetEntry(std::uint8_t Kind, int Index, std::int32_t& ChannelId, double& Position) const {
  // On failure the outputs keep their values. An unknown kind has no entries, so Lineup cannot be
  // null below.
  if (Index < 0 || Index >= EntryCount(Kind)) return false;
  const std::uint8_t* entry = Lineup(Kind)->data() + static_cast<std::size_t>(Index) * LineupEntrySize;
  std::memcpy(&ChannelId, entry, sizeof ChannelId);
  std::memcpy(&Position, entry + sizeof ChannelId, sizeof Position);
  return true;
}

// Scans the entries in file order and copies out just the ids; an unknown or empty kind gives
// false.
bool THeadEnd::ContainsChannel(std::uint8_t Kind, std::int32_t ChannelId) const {
  const int count = EntryCount(Kind);
  const std::uint8_t* entry = count > 0 ? Lineup(Kind)->data() : nullptr;
  for (int i = 0; i < count; ++i, entry += LineupEntrySize) {
    std::int32_t id = 0;
    std::memcpy(&id, entry, sizeof id);
    if (id == ChannelId) return true;
  }
  return false;
}

std::size_t THeadEnd::LineupBytes() const {
  std::size_t bytes = 0;
  // Capacity rather than size, so the sum is the memory reserved, including room not filled.
  for (const TLineup& lineup : lineups_) bytes += lineup.capacity();
  return bytes;
}

// Needed before FindById, which searches by halves. Being stable, it leaves head-ends with equal
// ids in loading order, and FindById returns the first of them.
void THeadEnds::Sort() {
  std::stable_sort(headEnds_.begin(), headEnds_.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
}

THeadEnd* THeadEnds::FindById(std::int32_t Id) const {
  const auto at = std::lower_bound(headEnds_.begin(), headEnds_.end(), Id,
                                   [](const auto& headEnd, std::int32_t id) { return headEnd->Id < id; });
  return at != headEnds_.end() && (*at)->Id == Id ? at->get() : nullptr;
}

void TPostals::Clear() {
  // The selection holds plain pointers to head-ends that HeadEnds owns, so it goes before them.
  Selection.clear();
  ZipRegions.Clear();
  HeadEnds.Clear();
}

bool TPostals::LoadPostals(const std::string& FileName) {
  std::vector<std::uint8_t> bytes;
  // A file that cannot be read leaves the regions and head-ends already held untouched.
  if (FileName.empty() || !TryReadWholeFile(FileName, bytes)) return false;
  return LoadFromFileBytes(std::move(bytes));
}

// Adds to what is already held; a fresh start needs Clear first. False means damage or a spent
// budget, yet the records read up to then stay usable.
bool TPostals::LoadFromFileBytes(std::vector<std::uint8_t> Bytes) {
  bool complete = true;
  TPostalBudget budget;
  try {
    // The unpacker's result is not checked: whatever it leaves is read.
    TCompressor().UnpackStream(Bytes);
    TMemoryStream stream(std::move(Bytes));
    while (stream.Remaining() > 0) {
      const auto type = stream.ReadValue<std::uint8_t>();
      const auto length = stream.ReadValue<std::int32_t>();
      // Nothing is skipped for an empty or negative length: the next byte is taken as the next
      // type.
      if (length <= 0) continue;
      const auto size = static_cast<std::size_t>(length);
      if (size > stream.Remaining()) throw EReadError();
      // Noted now, because a constructor may stop anywhere inside its record.
      const std::size_t end = stream.Position() + size;
      const bool kept = type == RecordZipRegion || type == RecordHeadEnd;
      // Only the two known types count. With room for N records, the next one brings the count to
      // -1 and is not read.
      if (kept && --budget.Records < 0) break;
      // Keeps a record with wrong inner lengths from reading into its neighbour.
      stream.LimitTo(size);
      if (type == RecordZipRegion)
        ZipRegions.AddSorted(std::make_unique<TZipRegion>(stream));
      else if (type == RecordHeadEnd)
        HeadEnds.Add(std::make_unique<THeadEnd>(stream, budget));
      stream.Unlimit();
      stream.SetPosition(end);
      // The head-end that reached the bound keeps what it read before; the rest is refused.
      if (budget.Exhausted) break;
    }
  } catch (const std::exception&) {
    complete = false;
  }
  // Both bounds leave the loop without an exception, so they are reported here.
  if (budget.Records < 0 || budget.Exhausted) complete = false;
  // Also after a damaged file, so that the head-ends read before the damage are found.
  HeadEnds.Sort();
  return complete;
}

// Fills Selection in the order of the region's ids and passes over ids without a head-end. True
// means that the region exists, even if Selection ends up empty; an unknown code leaves it empty
// and gives false.
bool TPostals::SelectRegion(std::int32_t Code) {
  Selection.clear();
  const TZipRegion* region = ZipRegions.FindRegion(Code);
  if (!region) return false;
  for (std::int32_t id : region->HeadEndIds)
    if (THeadEnd* headEnd = HeadEnds.FindById(id)) Selection.push_back(headEnd);
  return true;
}

}  // namespace qv
