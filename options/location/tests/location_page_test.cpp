/*
 * Tests the location page as a whole and, below it, the plain text functions it relies on. The
 * page tests drive it through its setters and its edit field, then compare the field's text with
 * the stored number, since the two may differ on purpose. The function tests run tables of inputs,
 * each failure naming its input.
 */
#include <gtest/gtest.h>

#include "foundation/gui/translate_components.h"
#include "foundation/support/countries.h"
#include "options/location/fra_loco.h"
#include "options/location/postal_code_text.h"
#include "options/parts/tests/option_page_fixture.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/mask_edit.h"

namespace qv {
namespace {

// A base class and not a member of the fixture: bases are constructed in the order they are
// listed, so the countries exist before PageTest, which gets a factory that uses them.
struct CountryList {
  CountryList() {
    // One country with a five-character mask and one with none, which are the two cases
    // boxCountrySelect tells apart.
    countries.AddCountry(49, "Deutschland", "Germany", "00000;1; ", 0);
    countries.AddCountry(353, "\xc3\x89ire", "Ireland", "", 0);
  }
  TCountries countries;
};

class LocationPageTest : protected CountryList, public PageTest<TfraLoco> {
protected:
  LocationPageTest()
      : PageTest([this](QWidget* Host, TLanguage& Language, TUser&) {
          return std::make_unique<TfraLoco>(Host, &countries, &Language);
        }) {}
};

TEST_F(LocationPageTest, ACodeShowsWithItsLeadingZerosAndACountryWithoutCodesStoresZero) {
  page_->SetCountryIndex(0);
  // Index 0 may already be selected and then sends no signal; SetPostalCode fills the field in
  // either case.
  page_->SetPostalCode(1234);
  EXPECT_EQ(page_->ediZIP->Text(), "01234");
  EXPECT_EQ(page_->PostalCode, 1234);
  EXPECT_FALSE(page_->ediZIP->isHidden());
  EXPECT_EQ(page_->boxLanguage->count(), static_cast<int>(language_.Entries.size()));
  SaveSnapshot(RenderWidget(*page_), "options_location_page");

  page_->ediZIP->SetText("80331");
  EXPECT_EQ(page_->PostalCode, 80331);

  // Only the field is hidden: GetPostalCode returns 0 while PostalCode keeps 80331, which is why
  // the code is back after the return to index 0.
  page_->SetCountryIndex(1);
  EXPECT_TRUE(page_->ediZIP->isHidden());
  EXPECT_TRUE(page_->labZIP->isHidden());
  EXPECT_EQ(page_->GetPostalCode(), 0);

  page_->SetCountryIndex(0);
  EXPECT_EQ(page_->ediZIP->Text(), "80331");
  EXPECT_EQ(page_->GetPostalCode(), 80331);
}

TEST_F(LocationPageTest, AnEmptyFieldKeepsTheCode) {
  page_->SetCountryIndex(0);
  page_->SetPostalCode(50667);
  page_->ediZIP->SetText("");
  EXPECT_EQ(page_->PostalCode, 50667);
}

TEST(TimeZoneCaptionTest, SignsTheBiasOnlyWhereItIsNotNegative) {
  const struct {
    int bias;
    const char* gmt;
  } cases[] = {{300, "GMT +300"}, {0, "GMT +/-0"}, {-60, "GMT -60"}};
  for (const auto& c : cases)
    EXPECT_EQ(TimeZoneCaption("Zeitzone:", "MEZ", c.bias), std::string("Zeitzone:\n\n   MEZ\n   ") + c.gmt) << c.bias;
}

TEST(PostalCodeTextTest, PadsToTheMasksLength) {
  EXPECT_EQ(PostalCodeText(1234, "00000;1; "), "01234");
  EXPECT_EQ(PostalCodeText(80331, "00000;1; "), "80331");
  // The mask has four characters before its ";", so 7 gets three zeros.
  EXPECT_EQ(PostalCodeText(7, "0000;1;_"), "0007");
}

TEST(PostalCodeTextTest, TheCodeOfAFieldsTextIgnoresBlanksAndTakesNoNumberAsNone) {
  const struct {
    const char* text;
    std::optional<std::int32_t> code;
  } cases[] = {{"01234", 1234}, {"8 03 31", 80331}, {"", std::nullopt}, {"     ", std::nullopt},
               {"AB12", 0},     {"1234567890", 0}, {"123456789", 123456789}};
  // Five blanks count as empty once they are removed, and ten digits are over the limit and give
  // 0, whereas nine still pass.
  for (const auto& c : cases) EXPECT_EQ(PostalCodeOfText(c.text), c.code) << '"' << c.text << '"';
}

TEST(PostalCodeTextTest, TheBlanksOfAPaddedTextAreZerosAndAnyOtherSignMakesItNone) {
  const struct {
    const char* text;
    std::int32_t code;
  } cases[] = {{"123  ", 12300}, {"  123", 123}, {"80331", 80331}, {"     ", 0}, {"12A45", 0}, {"-1234", 0}};
  // "123  " runs through 1, 12, 123, 1230 to 12300, while leading blanks add nothing.
  for (const auto& c : cases) EXPECT_EQ(PostalCodeOfPaddedText(c.text), c.code) << '"' << c.text << '"';
}

}  // namespace
}  // namespace qv
