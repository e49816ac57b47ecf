/*
 * Keeps a gradient stretched behind a page's controls and spreads accelerator letters over the
 * buttons that the descendant names.
 */
#include "options/parts/option_page.h"

#include "ui/buttons/spread_keys.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {

TOptionPage::TOptionPage(QWidget* Parent, const char* Name, QImage Icon) : QWidget(Parent), icon_(std::move(Icon)) {
  setObjectName(Name);
  Gradient1 = new TGradient(this);
  Gradient1->setObjectName("Gradient1");
  Gradient1->SetHorizontal(false);
  // Bottom of the sibling stack, so that the ground cannot cover the controls.
  Gradient1->lower();
}

void TOptionPage::ApplySkin() {
  // Without a skin the gradient keeps its colours.
  if (const TSkinNew* skin = WindowServices().Skin) skin->SkinGradient(Gradient1);
}

void TOptionPage::LanguageApplied(const std::string& Reserved) {
  std::string used;
  SpreadKeysEx(KeyButtons(), Reserved, used);
}

void TOptionPage::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  Gradient1->setGeometry(rect());
}

}  // namespace qv
