/*
 * Fills a country list from a built-in table and keeps one entry selected. BuildCountryTable
 * passes each row to AddCountry, which makes the text to show and appends the entry, so table
 * order is list order. SelectCountry and SelectIndex set the selected code and index together, and
 * GetSelectedCountry answers from that pair. While the list is empty, look-ups find nothing and
 * selecting has no effect.
 */
#include "foundation/support/countries.h"

#include <iterator>
#include <utility>

namespace qv {
namespace {

// Rows point at string literals, so the table needs no setup at run time; AddCountry makes the
// owned copies.
struct TBuiltInCountry {
  std::uint16_t Code;
  const char* NativeName;
  const char* Name;
  // Handed on unchanged; only codes 1 to 4 and 320 have one, the other rows leave it empty.
  const char* PostalMask;
};

// The position here becomes the index SelectIndex takes, and codes do not rise steadily (17 stands
// between 9 and 11). Codes must be unique and not 0: searches stop at the first match, and 0 means
// no selection. Names may repeat, as Andorra does under 37 and 12.
constexpr TBuiltInCountry BuiltInCountries[] = {
    {1, "Deutschland", "Germany", "00000;1; "},
    {2, "Österreich", "Austria", "0000;1; "},
    {3, "Schweiz", "Switzerland", "0000;1; "},
    {4, "Nederland", "Netherlands", "0000;1; "},
    {5, "België", "Belgium", ""},
    {6, "Kongeriget Danmark", "Denmark", ""},
    {7, "France", "France", ""},
    {8, "Reino de España", "Spain", ""},
    {9, "Italia", "Italy", ""},
    {17, "Luxemburg", "Luxembourg", ""},
    {11, "United Kingdom", "England", ""},
    {16, "Poblacht na hÉireann", "Ireland", ""},
    {19, "Alba", "Scotland", ""},
    {20, "Islas Canarias", "Isle of Canarias", ""},
    {21, "Islas Baleares", "Isle of Baleares", ""},
    {22, "República Portuguesa", "Portugal", ""},
    {23, "Ilhas dos Açores", "Acores", ""},
    {24, "Kongeriket Norge", "Norway", ""},
    {25, "Konungariket Sverige", "Sweden", ""},
    {26, "Suomen Tasavalta", "Finland", ""},
    {27, "Latvijas Republika", "Latvia", ""},
    {40, "Lietuvos Respublika", "Lithuania", ""},
    {28, "Srbija i Crna Gora", "Yugoslavia", ""},
    {29, "Republika Hrvatska", "Croatia", ""},
    {30, "Slovenija", "Slovenia", ""},
    {10, "Rzeczpospolita Polska", "Poland", ""},
    {13, "Czeská republika", "Czech Republic", ""},
    {18, "Slovensko", "Slovakia", ""},
    {15, "Ellinikí Dimokratía", "Greece", ""},
    {31, "Magyar Köztársaság", "Hungary", ""},
    {32, "Bulgaria", "Bulgaria", ""},
    {33, "România", "Romania", ""},
    {34, "Ukraine", "Ukraina", ""},
    {35, "Russia", "Russia", ""},
    {37, "Principat d`Andorra", "Andorra", ""},
    {38, "Principauté de Monaco", "Monaco", ""},
    {39, "Republika e Shqipërisë", "Albania", ""},
    {41, "Lýðveldið Ísland", "Iceland", ""},
    {12, "Andorra", "Andorra", ""},
    {42, "Bosna i Hercegovina", "Bosnia", ""},
    {43, "Eesti Vabariik", "Estland", ""},
    {44, "Liechtenstein", "Liechtenstein", ""},
    {45, "Malta", "Malta", ""},
    {46, "Republik Mazedonien", "Mazedonia", ""},
    {47, "Republica Moldova", "Moldavia", ""},
    {48, "Republika Crna Gora", "Montenegro", ""},
    {49, "San Marino", "San Marino", ""},
    {50, "Republika Srbija", "Serbia", ""},
    {51, "Respublika Belorussija", "Belarus", ""},
    {99, "other country Europe", "", ""},
    {114, "Türkiye Cumhuriyeti", "Turkey", ""},
    {115, "Cyprus", "Cyprus", ""},
    {130, "Israel", "Israel", ""},
    {131, "Kuwait", "Kuwait", ""},
    {180, "China", "China", ""},
    {181, "Japan", "Japan", ""},
    {199, "other country Asia", "", ""},
    {200, "Gumhu-riyyat Misr al-?arabiyya", "Egypt", ""},
    {201, "al-Dschumhu-riyya at-tu-nisiyya", "Tunisia", ""},
    {202, "Madeira", "Madeira", ""},
    {203, "al-Mamlaka al-Maghribi-ya", "Marocco", ""},
    {299, "other country Afrika", "", ""},
    {300, "Canada", "Canada", ""},
    {320, "United States of America", "USA", "00000;1; "},
    {399, "other country North America", "", ""},
    {410, "Aruba", "Aruba", ""},
    {412, "Bahamas", "Bahamas", ""},
    {400, "Belize", "Belize", ""},
    {401, "Costa Rica", "Costa Rica", ""},
    {402, "El Salvador", "El Salvador", ""},
    {403, "Guatemala", "Guatemala", ""},
    {404, "Honduras", "Honduras", ""},
    {405, "México", "Mexiko", ""},
    {406, "Nicaragua", "Nicaragua", ""},
    {407, "Panama", "Panama", ""},
    {408, "Puerto Rico", "Puerto Rico", ""},
    {411, "República Dominicana", "Dominican Republic", ""},
    {409, "Virgin Islands", "Virgin Islands", ""},
    {499, "other country Middle America", "", ""},
    {500, "Argentinia", "Argentinia", ""},
    {501, "Bolivia", "Bolivia", ""},
    {502, "Brasil", "Brasil", ""},
    {503, "Chile", "Chile", ""},
    {504, "Kolumbia", "Kolumbia", ""},
    {505, "Ecuador", "Ecuador", ""},
    {506, "Guayana", "Guayana", ""},
    {507, "Paraguay", "Paraguay", ""},
    {508, "Peru", "Peru", ""},
    {509, "Suriname", "Suriname", ""},
    {510, "Uruguay", "Uruguay", ""},
    {511, "Venezuela", "Venezuela", ""},
    {599, "other country South America", "", ""},
    {600, "Australia", "Australia", ""},
    {601, "Easter Island (Chile)", "Easter Island", ""},
    {602, "Fidschi", "Fidschi", ""},
    {603, "Kiribati", "Kiribati", ""},
    {604, "Marshall islands", "Marshall islands", ""},
    {605, "Midway island (US)", "Midway island (US)", ""},
    {606, "Mikronesia", "Mikronesia", ""},
    {607, "Nauru", "Nauru", ""},
    {608, "New zeeland", "New zeeland", ""},
    {609, "Palau", "Palau", ""},
    {610, "Papua-Neuguinea", "Papua-Neuguinea", ""},
    {611, "Salomones", "Salomones", ""},
    {612, "Samoa", "Samoa", ""},
    {613, "Tonga", "Tonga", ""},
    {614, "Tuvalu", "Tuvalu", ""},
    {615, "Vanuatu", "Vanuatu", ""},
    {616, "Hawaii (US)", "Hawaii (US)", ""},
    {699, "other country Ozeania", "", ""},
};

// Adding or dropping a row needs this count changed too, or the build stops.
static_assert(std::size(BuiltInCountries) == 110);

}  // namespace

// Appends without clearing list_, so a second call would list each country twice.
void TCountries::BuildCountryTable() {
  for (const TBuiltInCountry& c : BuiltInCountries) AddCountry(c.Code, c.NativeName, c.Name, c.PostalMask, 0);
}

void TCountries::AddCountry(std::uint16_t code, std::string nativeName, std::string name, std::string postalMask,
                            std::uint8_t flag) {
  // The second name is added only when it says something new: code 1 gives "Deutschland
  // (Germany)", code 7 has equal names and gives "France", code 99 has no second name. The text is
  // built first because the next line moves both names away.
  std::string text = name.empty() || name == nativeName ? nativeName : nativeName + "  (" + name + ")";
  list_.push_back({std::move(text), {code, std::move(nativeName), std::move(name), flag, std::move(postalMask)}});
}

// An unknown code leaves the former selection in place.
void TCountries::SelectCountry(std::uint16_t code) {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].Country.Code == code) {
      selectedCode_ = code;
      selectedIndex_ = static_cast<int>(i);
      return;
    }
  }
}

// An index outside the list, such as -1, changes nothing. The code is taken from the entry so that
// both selection fields name the same country.
void TCountries::SelectIndex(int index) {
  if (index < 0 || index >= static_cast<int>(list_.size())) return;
  selectedIndex_ = index;
  selectedCode_ = list_[static_cast<std::size_t>(index)].Country.Code;
}

// The pointer leads into list_, which keeps ownership; nullptr means the code is not listed.
const TCountry* TCountries::FindCountry(std::uint16_t code) const {
  for (const TCountryItem& item : list_) {
    if (item.Country.Code == code) return &item.Country;
  }
  return nullptr;
}

// Puts Name first, the reverse of the list text: code 1 gives "Germany  (Deutschland)". An unknown
// code gives an empty text.
std::string TCountries::GetCountryText(std::uint16_t code) const {
  const TCountry* country = FindCountry(code);
  return country ? country->Name + "  (" + country->NativeName + ")" : std::string();
}

// Gives the native name alone, not the list text; empty when nothing is selected.
std::string TCountries::GetSelectedName() const {
  const TCountry* country = GetSelectedCountry();
  return country ? country->NativeName : std::string();
}

const TCountry* TCountries::GetSelectedCountry() const {
  // Code 0 stands for no selection. The bound check covers a list shorter than the index, above
  // all an empty one.
  if (selectedCode_ == 0 || selectedIndex_ >= static_cast<int>(list_.size())) return nullptr;
  return &list_[static_cast<std::size_t>(selectedIndex_)].Country;
}

}  // namespace qv
