#pragma once
// The postal data of one or more postal files: the postal-code regions with the head-ends that
// serve them, and each head-end's line-ups (up to eight kinds) with the channels they carry.
//
// Postal file: a TCompressor container around records of type (u8), length (int32), body.
// Type 1 is a zip region: int32 code (negative: the code is its absolute value and the 8 spare
// bytes are absent), 8 spare bytes, u8 count, count int32 head-end ids. Type 2 is a head-end:
// u8 version (only 1 is read further), int32 id, three u8-length texts, 8 spare bytes, u16
// number, then sub-records tag (u8), length (int32), body; a line-up tag's body is a mode byte,
// "-" with five sections (u16 count each) of ever wider entries, or "+" for a copy of the
// record's last "-" block. Other record types and sub-record tags are skipped by their length.
// A damaged record keeps what was read before the damage.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class TMemoryStream;

enum TLineupKind : std::uint8_t {
  lkAnalog = 1,
  lkDigital = 2,
  lkDigitalRebuild = 3,
  lkRebuild = 4,
  lkCableReady = 5,
  lkCableReadyRebuild = 6,
  lkBroadcast = 7,
  lkSatellite = 8,
};

inline constexpr int LineupKindCount = 8;
// A line-up entry: int32 channel id, then the position as a double.
inline constexpr std::size_t LineupEntrySize = 12;

// The most one postal file may make. A real file covers 500 postal codes and some hundred
// head-ends whose line-ups carry up to a few hundred channels (well under 1000 records and 2 MB
// of entries); the bounds stand far above that and stop a file whose records or "+" copies (each
// may double a line-up) would fill the memory: its load ends as a damaged file's does.
inline constexpr int MaxPostalRecords = 20000;
inline constexpr std::size_t MaxPostalLineupBytes = std::size_t{16} << 20;

// What one load may still make.
struct TPostalBudget {
  int Records = MaxPostalRecords;
  std::size_t LineupBytes = MaxPostalLineupBytes;
  bool Exhausted = false;
  // Takes Bytes of line-up entries; false, exhausted, when they are more than is left.
  bool TakeLineupBytes(std::size_t Bytes);
};

// "Cable Analog" ... "Satellite"; empty for a value that names no line-up.
std::string LineupKindText(std::uint8_t Kind);
// The file's tag letter of a kind ('A', 'D', 'X', 'R', 'C', 'L', 'B', 'S'); 0 for none.
char LineupKindTag(std::uint8_t Kind);
// The kind a tag letter marks; 0 for any other byte.
std::uint8_t LineupKindOfTag(std::uint8_t Tag);

class TZipRegion {
public:
  // Reads one zip-region record's body from the stream's position to its end.
  explicit TZipRegion(TMemoryStream& Stream);

  std::int32_t Code = 0;
  // In file order, each at most once.
  std::vector<std::int32_t> HeadEndIds;
};

// Kept in ascending code order; equal codes stay side by side in the order they came.
class TZipRegions {
public:
  void AddSorted(std::unique_ptr<TZipRegion> Region);
  // Index of a region with the code, or -1; Index receives the insertion point.
  int Find(std::int32_t Code, int& Index) const;
  TZipRegion* FindRegion(std::int32_t Code) const;
  void Clear() { regions_.clear(); }
  int Count() const { return static_cast<int>(regions_.size()); }
  const TZipRegion& operator[](int Index) const { return *regions_[static_cast<std::size_t>(Index)]; }

private:
  std::vector<std::unique_ptr<TZipRegion>> regions_;
};

class THeadEnd {
public:
  THeadEnd() = default;
  // Reads one head-end record's body from the stream's position to its end; line-ups beyond the
  // budget end the record as damage does.
  THeadEnd(TMemoryStream& Stream, TPostalBudget& Budget);

  std::int32_t Id = 0;
  std::string Name1, Name2, Name3;  // UTF-8
  std::uint16_t Number = 0;

  // Entries of the kind's line-up; 0 for a kind outside 1 to 8.
  int EntryCount(std::uint8_t Kind) const;
  // Entry Index (from 0, in file order); false, the outputs unchanged, when there is none.
  bool GetEntry(std::uint8_t Kind, int Index, std::int32_t& ChannelId, double& Position) const;
  bool ContainsChannel(std::uint8_t Kind, std::int32_t ChannelId) const;
  // Bytes held by the line-ups, for the memory figures.
  std::size_t LineupBytes() const;

private:
  using TLineup = std::vector<std::uint8_t>;
  void ReadLineupBlock(TMemoryStream& Stream, TLineup& Lineup, const TLineup*& LastBlock, TPostalBudget& Budget);
  const TLineup* Lineup(std::uint8_t Kind) const;

  std::array<TLineup, LineupKindCount> lineups_;
};

// Sorted by ascending id once a file has been read.
class THeadEnds {
public:
  void Add(std::unique_ptr<THeadEnd> HeadEnd) { headEnds_.push_back(std::move(HeadEnd)); }
  void Sort();
  THeadEnd* FindById(std::int32_t Id) const;
  void Clear() { headEnds_.clear(); }
  int Count() const { return static_cast<int>(headEnds_.size()); }
  THeadEnd& operator[](int Index) const { return *headEnds_[static_cast<std::size_t>(Index)]; }

private:
  std::vector<std::unique_ptr<THeadEnd>> headEnds_;
};

class TPostals {
public:
  TZipRegions ZipRegions;
  THeadEnds HeadEnds;
  // The head-ends of the selected region, in the region's order; owned by HeadEnds.
  std::vector<THeadEnd*> Selection;

  void Clear();
  // Adds the file's records; true when the file exists and was read to its end. The lists are
  // not emptied first, and a damaged file, or one that makes more than the bounds above, leaves
  // the records read before the damage.
  bool LoadPostals(const std::string& FileName);
  // The same for a postal file's bytes.
  bool LoadFromFileBytes(std::vector<std::uint8_t> Bytes);
  // Rebuilds Selection; false when no region has exactly this code.
  bool SelectRegion(std::int32_t Code);
};

}  // namespace qv
