#pragma once
// TfraBrws: the grid page of the options window: how the programme grid behaves and what it
// shows.
#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TModifier;
class TSpeedButton97;
class TUser;

class TfraBrws : public TOptionPage {
public:
  static constexpr int PageId = 4;

  explicit TfraBrws(QWidget* Parent);

  QLabel* labBrws;
  TSpeedButton97* btnDetailClick;
  TSpeedButton97* btnShowWBrakedTitels;
  TSpeedButton97* btnKeyboardNav;
  TSpeedButton97* btnPictures;
  TSpeedButton97* btnUseSoftScroll;
  QLabel* labCastOrder;
  TSpeedButton97* btnBwsSynchron;
  TSpeedButton97* btnBwsOptimized;
  QLabel* labHelps;
  TSpeedButton97* btnBwsShowUT;

  // Edition may be null; an edition that forces keyboard navigation shows no button for it.
  void LoadSettings(const TUser& Settings, const TModifier* Edition);
  void StoreSettings(TUser& Settings) const;

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;
  void LanguageApplied(const std::string& Reserved) override;
};

}  // namespace qv
