/*
 * Sorts a list of channels by one chosen key. SortChannelList uses the numeric value of the order
 * to pick a plain comparison function from a table made at compile time. That function fetches the
 * two channels at the given indexes and passes them to CompareChannels, which selects the field.
 * Text fields go through CompareChannelTexts, the others through Sign.
 */
#include "ui/channellist/channel_sort.h"

#include <array>
#include <utility>

namespace qv {
namespace {

template <typename T>
int Sign(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Both casts are unchecked: the list must really be a TIntObjList and each of its objects a
// TChannel.
const TChannel& ChannelAt(const TKeyedObjectList<std::int32_t>& list, int index) {
  return *static_cast<const TChannel*>(static_cast<const TIntObjList&>(list).GetObject(index));
}

// The list's custom sort takes a plain function, so there is one per order.
template <TChannelSortBy SortBy>
int CompareAt(const TKeyedObjectList<std::int32_t>& list, int index1, int index2) {
  return CompareChannels(SortBy, ChannelAt(list, index1), ChannelAt(list, index2));
}

template <std::size_t... I>
constexpr auto MakeComparisons(std::index_sequence<I...>) {
  return std::array<TIntObjList::TCompare, sizeof...(I)>{&CompareAt<static_cast<TChannelSortBy>(I)>...};
}

// The 14 must equal the number of orders in TChannelSortBy, since SortChannelList indexes the
// table without a bounds check.
constexpr auto comparisons = MakeComparisons(std::make_index_sequence<14>());

}  // namespace

int CompareChannelTexts(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    // Compared unsigned, so bytes from 0x80 up, as in UTF-8 umlauts, sort after the ASCII letters
    // even where char is signed.
    const auto ca = static_cast<unsigned char>(UpperAscii(a[i]));
    const auto cb = static_cast<unsigned char>(UpperAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // The common part is equal, so the length decides: "Das" against "Das Erste" compares 3 with 9
  // and gives -1.
  return Sign(a.size(), b.size());
}

int CompareChannels(TChannelSortBy sortBy, const TChannel& a, const TChannel& b) {
  switch (sortBy) {
    case TChannelSortBy::sorNone:
    case TChannelSortBy::sorIndividual: return 0;
    case TChannelSortBy::sorSortID: return Sign(a.SortID, b.SortID);
    case TChannelSortBy::sorNameShort: return CompareChannelTexts(a.NameShort, b.NameShort);
    case TChannelSortBy::sorNameLong: return CompareChannelTexts(a.NameLong, b.NameLong);
    case TChannelSortBy::sorImpIdent: {
      // The second identifier counts only when the first ones tie.
      const int first = CompareChannelTexts(a.ImpIdent, b.ImpIdent);
      return first != 0 ? first : CompareChannelTexts(a.ImpIdent2, b.ImpIdent2);
    }
    case TChannelSortBy::sorID: return Sign(a.ID, b.ID);
    case TChannelSortBy::sorKANUM: return Sign(a.Kanum, b.Kanum);
    case TChannelSortBy::sorTimeShift: return Sign(a.TimeShift, b.TimeShift);
    case TChannelSortBy::sorCountry: return Sign(a.Country, b.Country);
    case TChannelSortBy::sorLanguageID: return Sign(a.LanguageID, b.LanguageID);
    case TChannelSortBy::sorCharakter: return Sign(a.Charakter, b.Charakter);
    case TChannelSortBy::sorFileGrpID: return CompareChannelTexts(a.FileGrpID, b.FileGrpID);
    case TChannelSortBy::sorDataRights: return CompareChannelTexts(a.DataRights, b.DataRights);
  }
  return 0;
}

void SortChannelList(TIntObjList& list, TChannelSortBy sortBy) {
  if (sortBy == TChannelSortBy::sorNone || sortBy == TChannelSortBy::sorIndividual) return;
  // The flag stays off afterwards, because the new order need not be that of the list's keys.
  list.SetSorted(false);
  list.CustomSort(comparisons[static_cast<std::size_t>(sortBy)]);
}

}  // namespace qv
