#pragma once
// TfraLoco: the location page of the options window: the country with its postal code (a field
// only where the country has postal codes), the program language, which changes on OK, and the
// computer's time zone.
#include <cstdint>
#include <string>

#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TCountries;
class TEnhComboBox;
class TLanguage;
class TMaskEdit;
class TTranspLabel;

class TfraLoco : public TOptionPage {
public:
  static constexpr int PageId = 11;

  // Countries and Languages fill the boxes (either may be null: its box stays empty).
  TfraLoco(QWidget* Parent, const TCountries* Countries, const TLanguage* Languages);

  QLabel* labCountry;
  QLabel* labCountryExpl;
  TEnhComboBox* boxCountry;
  QLabel* labLang;
  TEnhComboBox* boxLanguage;
  QLabel* labZIP;
  TMaskEdit* ediZIP;
  TTranspLabel* labTimeZone;

  std::int32_t PostalCode = 0;

  void SetPostalCode(std::int32_t Code);
  // The code to store: 0 where the country has no postal codes.
  std::int32_t GetPostalCode() const;
  void SetCountryIndex(int Index);
  int GetCountryIndex() const;
  void SetLanguageIndex(int Index);
  int GetLanguageIndex() const;

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override { return {}; }

  void boxCountrySelect();
  void ediZIPChange();

private:
  const TCountries* countries_;
};

// The time-zone lines: Heading, the zone's name and "GMT" with the bias in minutes ("+60",
// "+/-0", "-120").
std::string TimeZoneCaption(const std::string& Heading, const std::string& ZoneName, int BiasMinutes);

}  // namespace qv
