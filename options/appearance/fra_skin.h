#pragma once
// TfraSkin: the skin page of the options window: the skin files to choose from, the chosen
// skin's preview, name and author, and why a skin is refused (too new for this program, made
// for another edition, unreadable). A refused skin leaves the current one in force.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TEnhComboBox;
class TModifier;
class TSkinNew;
class TSpeedButton97;

class TfraSkin : public TOptionPage {
public:
  static constexpr int PageId = 2;
  static constexpr std::int32_t ErrSkinVersion = 282000001, ErrSkinEdition = 282000002, ErrSkinHeader = 282000003;

  // Edition decides which skins fit (null: any).
  TfraSkin(QWidget* Parent, const TModifier* Edition);
  ~TfraSkin() override;

  QLabel* labSkin;
  TEnhComboBox* boxSkin;
  QLabel* imgSkinPreview;
  QLabel* labSkinName;
  QLabel* labSkinAutor;
  QLabel* labError;
  TSpeedButton97* btnSwitchColorSet;

  // Empty while the chosen skin is refused.
  std::string ChosenSkinFile;

  void LoadSkinList(const std::vector<std::string>& SkinFiles, const std::string& Current);
  void ShowSkinState(std::int32_t Code);
  void FreePreviewSkin();

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;
  void LanguageApplied(const std::string& Reserved) override;

  void boxSkinChange();

private:
  const TModifier* edition_;
  std::unique_ptr<TSkinNew> preview_;
};

}  // namespace qv
