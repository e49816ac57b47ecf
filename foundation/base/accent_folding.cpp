#include "foundation/base/accent_folding.h"

#include <array>

namespace qv {
namespace {

// UTF-8 of the Latin-1 letters is 0xC3 followed by the code point - 0x40; small and capital
// differ by 0x20 in that second byte, as in the code page.
constexpr unsigned char Latin1Lead = 0xC3;
constexpr unsigned char CaseDistance = 0x20;

// Second bytes of the small letters that fold (code points 225 ... 253).
constexpr std::array<unsigned char, 16> FoldingSmallSecondBytes = {
    0xA1, 0xA2, 0xA4, 0xA7, 0xA9, 0xAA, 0xAD, 0xAE, 0xB1, 0xB3, 0xB4, 0xB6, 0xBA, 0xBB, 0xBC, 0xBD};

constexpr std::array<bool, 256> SecondByteSet(int offset) {
  std::array<bool, 256> set{};
  for (unsigned char small : FoldingSmallSecondBytes) set[static_cast<unsigned char>(small + offset)] = true;
  return set;
}

constexpr std::array<bool, 256> FoldsUp = SecondByteSet(0);
constexpr std::array<bool, 256> FoldsDown = SecondByteSet(-CaseDistance);

void Fold(std::string& result, char first, const std::array<bool, 256>& folds, int delta) {
  // ASCII letters first, in a loop without branches that the compiler can vectorise.
  for (char& c : result) {
    const auto offset = static_cast<unsigned char>(c - first);
    c = static_cast<char>(c + (offset < 26 ? delta : 0));
  }
  for (std::size_t i = result.find(static_cast<char>(Latin1Lead)); i != std::string::npos && i + 1 < result.size();
       i = result.find(static_cast<char>(Latin1Lead), i + 1)) {
    auto& second = result[i + 1];
    if (folds[static_cast<unsigned char>(second)]) second = static_cast<char>(static_cast<unsigned char>(second) + delta);
  }
}

}  // namespace

void UpperCaseAccentedInPlace(std::string& S) { Fold(S, 'a', FoldsUp, -CaseDistance); }

std::string UpperCaseAccented(std::string_view S) {
  std::string result(S);
  UpperCaseAccentedInPlace(result);
  return result;
}

std::string LowerCaseAccented(std::string_view S) {
  std::string result(S);
  Fold(result, 'A', FoldsDown, CaseDistance);
  return result;
}

}  // namespace qv
