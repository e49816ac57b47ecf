#pragma once
// The standard edition.
#include "download/editions/modifier.h"

namespace qv {

class TModifierStd : public TModifier {
public:
  TModifierStd();
};

}  // namespace qv
