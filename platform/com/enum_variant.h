#pragma once
// The enumerator a collection hands out as its _NewEnum (DISPID_NEWENUM): it holds its own
// copies of the collection's elements and a reference to the collection, so the collection
// lives at least as long as any enumerator of it.
#include <vector>

#include "platform/com/dispatch.h"

namespace qv {

HRESULT CreateEnumVariant(IUnknown* collection, std::vector<TVariant> elements,
                          IEnumVARIANT** enumerator);

}  // namespace qv
