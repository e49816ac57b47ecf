/*
 * Checks the built-in country table, lookup by code, selection by code or index, and the display
 * texts of countries added by hand. The fixture builds a new table for each of its tests, so no
 * selection carries over; the last test starts from an empty table.
 */
#include "foundation/support/countries.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

class Countries : public ::testing::Test {
protected:
  Countries() { countries.BuildCountryTable(); }
  TCountries countries;
};

TEST_F(Countries, BuiltInTable) {
  ASSERT_EQ(countries.List().size(), 110u);
  EXPECT_EQ(countries.List()[0].Text, "Deutschland  (Germany)");
  EXPECT_EQ(countries.FindCountry(1)->PostalMask, "00000;1; ");
  EXPECT_EQ(countries.FindCountry(320)->PostalMask, "00000;1; ");
  EXPECT_EQ(countries.FindCountry(3)->PostalMask, "0000;1; ");
  EXPECT_EQ(countries.FindCountry(5)->PostalMask, "");
  EXPECT_EQ(countries.FindCountry(2)->NativeName, "Österreich");
  EXPECT_EQ(countries.FindCountry(7)->Name, "France");
  EXPECT_EQ(countries.FindCountry(99)->Name, "");
  EXPECT_EQ(countries.FindCountry(601)->NativeName, "Easter Island (Chile)");
  // An unknown code gives a null pointer, while the known code 99 gives an entry whose Name is
  // empty.
  EXPECT_EQ(countries.FindCountry(98), nullptr);
  EXPECT_EQ(countries.List()[109].Text, "other country Ozeania");
  int franceItems = 0;
  for (const TCountryItem& item : countries.List()) {
    EXPECT_EQ(item.Country.Flag, 0);
    if (item.Country.Code == 7) {
      EXPECT_EQ(item.Text, "France");
      ++franceItems;
    }
  }
  // Shows that the text check in the loop really ran, and for one item only.
  EXPECT_EQ(franceItems, 1);
  // Unlike the list text, this text repeats a name that is the same in both languages.
  EXPECT_EQ(countries.GetCountryText(7), "France  (France)");
  EXPECT_EQ(countries.GetCountryText(4), "Netherlands  (Nederland)");
  EXPECT_EQ(countries.GetCountryText(98), "");
}

TEST_F(Countries, Selection) {
  EXPECT_EQ(countries.SelectedCode(), 0);
  EXPECT_EQ(countries.GetSelectedCountry(), nullptr);
  EXPECT_EQ(countries.GetSelectedName(), "");
  countries.SelectCountry(320);
  EXPECT_EQ(countries.SelectedIndex(), 63);
  EXPECT_EQ(countries.GetSelectedName(), "United States of America");
  // An unknown code leaves the earlier selection as it was.
  countries.SelectCountry(98);
  EXPECT_EQ(countries.SelectedCode(), 320);
  EXPECT_EQ(countries.SelectedIndex(), 63);
  // These two lie just outside the valid indexes 0 to 109 and must change nothing.
  countries.SelectIndex(-1);
  countries.SelectIndex(110);
  EXPECT_EQ(countries.SelectedIndex(), 63);
  countries.SelectIndex(109);
  EXPECT_EQ(countries.SelectedCode(), 699);
  EXPECT_EQ(countries.GetSelectedCountry()->NativeName, "other country Ozeania");
  countries.SelectCountry(1);
  EXPECT_EQ(countries.SelectedIndex(), 0);
}

// A second name appears in brackets only if it is neither empty nor equal to the first.
TEST(CountriesAdded, ItemTextsOfAddedCountries) {
  TCountries countries;
  countries.AddCountry(900, "Testland", "Testland", "", 3);
  countries.AddCountry(901, "Nowhere", "", "", 0);
  countries.AddCountry(902, "Ailleurs", "Elsewhere", "000", 0);
  EXPECT_EQ(countries.List()[0].Text, "Testland");
  EXPECT_EQ(countries.List()[0].Country.Flag, 3);
  EXPECT_EQ(countries.List()[1].Text, "Nowhere");
  EXPECT_EQ(countries.List()[2].Text, "Ailleurs  (Elsewhere)");
  EXPECT_EQ(countries.FindCountry(902)->PostalMask, "000");
}

}  // namespace
}  // namespace qv
