#pragma once
// TfraSkin: the skin page of the options window: the skin files to choose from, the chosen
// skin's preview, name and author, and why a skin is refused (too new for this program, made
// for another edition, unreadable), and a link to the provider's web page with more skins. A
// refused skin leaves the current one in force.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TEnhComboBox;
class THyperlinkLabel;
class TModifier;
class TSkinNew;
class TSpeedButton97;

class TfraSkin : public TOptionPage {
public:
  static constexpr int PageId = 2;
  static constexpr std::int32_t ErrSkinVersion = 282000001, ErrSkinEdition = 282000002, ErrSkinHeader = 282000003;
  static constexpr std::int32_t TextMoreSkins = 114120310;

  // Edition decides which skins fit (null: any); SkinsAddress is the web page HyperlinkLabel1
  // opens (empty: the link is hidden).
  TfraSkin(QWidget* Parent, const TModifier* Edition, const std::string& SkinsAddress);
  ~TfraSkin() override;

  QLabel* labSkin;
  TEnhComboBox* boxSkin;
  QLabel* imgSkinPreview;
  QLabel* labSkinName;
  QLabel* labSkinAutor;
  QLabel* labError;
  THyperlinkLabel* HyperlinkLabel1;
  TSpeedButton97* btnSwitchColorSet;

  // Empty while the chosen skin is refused.
  std::string ChosenSkinFile;

  void LoadSkinList(const std::vector<std::string>& SkinFiles, const std::string& Current);
  void ShowSkinState(std::int32_t Code);

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;
  void LanguageApplied(const std::string& Reserved) override;

  void boxSkinChange();

private:
  const TModifier* edition_;
  // The chosen skin, loaded for its preview; it goes with the page, and so with the dialog.
  std::unique_ptr<TSkinNew> preview_;
};

}  // namespace qv
