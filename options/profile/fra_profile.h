#pragma once
// TfraProfile: the genre-profile page of the options window: the profile off, automatic or
// manual, and for the manual one the genre tree dialog.
#include <cstdint>

#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TGenres;
class TSpeedButton97;
class TUser;

class TfraProfile : public TOptionPage {
public:
  static constexpr int PageId = 13;

  // The dialog edits Genres and stores the selection in Settings (either may be null: no dialog).
  TfraProfile(QWidget* Parent, TGenres* Genres, TUser* Settings);

  QLabel* labProf;
  QLabel* labProfExpl;
  TSpeedButton97* btnProfOff;
  TSpeedButton97* btnProfAuto;
  TSpeedButton97* btnProfManual;
  TSpeedButton97* btnSet;

  void SetMode(std::uint8_t Mode);
  std::uint8_t Mode() const;

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;
  void LanguageApplied(const std::string& Reserved) override;

  void AdjButtons();
  void btnSetClick();

private:
  TGenres* genres_;
  TUser* settings_;
};

}  // namespace qv
