#include "download/editions/modifier_std.h"

namespace qv {

TModifierStd::TModifierStd() {
  EditionNumber = 0;
  ModuleFileName = "Struct_KV.dll";
  ProductTitle = "Quorvane";
  ProductName = "Quorvane";
  EditionName = "standard";
  WebAddress = DefaultWebAddress;
  MaxKeepDays = 14;
}

}  // namespace qv
