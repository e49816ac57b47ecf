#include "ui/window/window_services.h"

namespace qv {

TWindowServices& WindowServices() {
  static TWindowServices services;
  return services;
}

}  // namespace qv
