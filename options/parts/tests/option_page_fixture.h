#pragma once
// What the options tests share: the shipped skin and language, a registry and a settings file
// of their own, and the program key the machine's values go under.
#include <memory>
#include <string>

#include <QWidget>

#include "foundation/files/global_paths.h"
#include "foundation/gui/translate_components.h"
#include "foundation/support/error_codes.h"
#include "platform/core/tests/scoped_environment.h"
// The mark dialog fixture answers windows by their modal result.
#include "ui/window/frm_standard_win.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"

namespace qv {

class OptionPageTest : public MarkDialogTest {
protected:
  OptionPageTest() {
    env_.Set("QUORVANE_REGISTRY_ROOT", folder_.Path() + "/registry");
    savedKey_ = GlobalRegistryKey;
    GlobalRegistryKey = "\\Software\\Ostrel-Systems\\Quorvane";
    settings_.FileName = folder_.Path() + "/config.dat";
    settings_.SecretKeyFileName = folder_.Path() + "/secret.key";
    SetErrorTextHook([this](std::int32_t code) { return language_.GetText(code); });
  }
  ~OptionPageTest() override {
    SetErrorTextHook({});
    GlobalRegistryKey = savedKey_;
  }

  ScopedEnvironment env_;

private:
  std::string savedKey_;
};

// A page at its size in the options window, translated and skinned. Make (host, language,
// settings) builds it once the fixture's language and settings exist.
template <typename TPage>
class PageTest : public OptionPageTest {
protected:
  template <typename TMake>
  explicit PageTest(TMake Make) : page_(Make(&host_, language_, settings_)) {
    page_->resize(461, 363);
    TranslateComponents(language_, page_.get());
    page_->LanguageApplied("");
    page_->ApplySkin();
  }
  QWidget host_;
  std::unique_ptr<TPage> page_;
};

}  // namespace qv
