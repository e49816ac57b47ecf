#pragma once
// The built-in table of countries the user chooses from, with the chosen one: it decides the
// channel line-ups and postal-code searches on offer.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct TCountry {
  std::uint16_t Code = 0;   // 0 means no country
  std::string NativeName;   // in the country's own language
  std::string Name;         // English; empty for the "other country" rows
  std::uint8_t Flag = 0;
  std::string PostalMask;   // edit mask of the postal codes, empty when there are none
};

struct TCountryItem {
  std::string Text;  // NativeName + "  (" + Name + ")", or NativeName alone
  TCountry Country;
};

class TCountries {
public:
  // Appends the 110 built-in countries.
  void BuildCountryTable();
  void AddCountry(std::uint16_t code, std::string nativeName, std::string name, std::string postalMask,
                  std::uint8_t flag);

  const std::vector<TCountryItem>& List() const { return list_; }
  std::uint16_t SelectedCode() const { return selectedCode_; }
  int SelectedIndex() const { return selectedIndex_; }

  // Selects the first country with that code; nothing changes when there is none.
  void SelectCountry(std::uint16_t code);
  // Ignored outside 0 to count - 1.
  void SelectIndex(int index);

  const TCountry* FindCountry(std::uint16_t code) const;
  // Name + "  (" + NativeName + ")"; empty when there is no such country.
  std::string GetCountryText(std::uint16_t code) const;
  // The selected country's NativeName, empty when none is selected.
  std::string GetSelectedName() const;
  const TCountry* GetSelectedCountry() const;

private:
  std::vector<TCountryItem> list_;
  std::uint16_t selectedCode_ = 0;
  int selectedIndex_ = 0;
};

}  // namespace qv
