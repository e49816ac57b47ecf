#pragma once
// TfraAbou: the about page of the options window: the program's version, the provider's web,
// mail, forum and shop addresses from the brand pack, and the edition's logo.
#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TBrandpack;
class THyperlinkLabel;
class TModifier;

class TfraAbou : public TOptionPage {
public:
  static constexpr int PageId = 12;
  static constexpr char LogoImage[] = "img_Quorvane";

  explicit TfraAbou(QWidget* Parent);

  QLabel* imgLogo;
  QLabel* labVersion;
  QLabel* labInternet;
  THyperlinkLabel* labFirmURL;
  QLabel* labmail;
  THyperlinkLabel* labFirmServiceMail;
  QLabel* labForum;
  THyperlinkLabel* hhlForum;
  QLabel* labBy;
  THyperlinkLabel* hllBuy;

  // Version, addresses (a line without an address of its own is hidden) and logo; without the
  // pack or the edition their parts stay empty.
  void LoadAbout(const TBrandpack* Brandpack, TModifier* Edition);
  // The logo a third of the free width from the left.
  void CenterLogo();

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override { return {}; }

protected:
  void resizeEvent(QResizeEvent* Event) override;
};

}  // namespace qv
