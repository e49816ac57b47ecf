/*
 * Builds the shared services record on first use and looks up text through it.
 */
#include "ui/window/window_services.h"

#include "foundation/support/language.h"

namespace qv {

TWindowServices& WindowServices() {
  static TWindowServices services;
  return services;
}

// Rereads Language on each call, so a swapped pointer takes effect at once.
std::string WindowText(std::int32_t Id) {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetText(Id) : std::string();
}

}  // namespace qv
