/*
 * Holds the one set of service pointers, created empty on first use; texts come from the window
 * services' language instead.
 */
#include "recording/markdialogs/mark_services.h"

#include "foundation/support/language.h"
#include "ui/window/window_services.h"

namespace qv {

TMarkServices& MarkServices() {
  static TMarkServices services;
  return services;
}

std::string MarkText(std::int32_t Id) {
  const TLanguage* language = WindowServices().Language;
  return language ? language->GetText(Id) : std::string();
}

}  // namespace qv
