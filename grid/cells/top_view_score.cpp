#include "grid/cells/top_view_score.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace qv {

namespace {

// Seconds into the day of a start time, rounded so that 20:15 read from a file is 20:15.
long SecondOfDay(TDateTime start) {
  const double fraction = start - std::floor(start);
  return std::lround(fraction * 86400.0);
}

constexpr long At(int hours, int minutes) { return hours * 3600L + minutes * 60L; }

}  // namespace

std::uint8_t TopViewScore(const TTVDat& Dat, const TCellProbe& ExtraScore, bool IsFavorite) {
  int score = 1;
  if (ExtraScore) {
    std::uint8_t value = 0;
    ExtraScore(Dat, value, ProbeScore);
    score += 2 + std::min<int>(value, 6);
  }
  const long second = SecondOfDay(Dat.Start);
  if (second > At(17, 59)) ++score;
  if (second > At(19, 59) && second < At(23, 59)) ++score;
  if (Dat.Picture) score += 2;
  if (second == At(20, 15)) ++score;
  const std::uint8_t rating = Dat.GetRating2();
  if (rating == 5) score += 10;
  if (rating == 4) score += 4;
  if (Dat.Byte17 != 0) score += 3;
  if (IsFavorite) score += 4;
  if (rating == 1 || score == 1) return 0;
  return static_cast<std::uint8_t>(score);
}

bool TTopViewTitles::Add(const std::string& Title) {
  std::string key = Title;
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return titles_.insert(std::move(key)).second;
}

void KeepBestCells(TCellList& Cells, int Limit) {
  // Counting by score from the top, in list order within a score.
  std::array<int, 256> perScore{};
  for (const auto& cell : Cells) ++perScore[cell->Score];
  std::array<int, 256> before{};  // cells with a higher score
  int higher = 0;
  for (int s = 255; s >= 1; --s) {
    before[s] = higher;
    higher += perScore[s];
  }
  std::array<int, 256> seen{};
  for (auto& cell : Cells) {
    const std::uint8_t s = cell->Score;
    if (s == 0) continue;
    if (before[s] + seen[s]++ >= Limit) cell->Score = 0;
  }
}

}  // namespace qv
