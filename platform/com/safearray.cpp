/*
 * Implements one-dimensional SAFEARRAYs on the C heap. An array is two allocations: a block with a
 * hidden header and the descriptor, and the element data. The element type is kept in the header,
 * while the descriptor's feature flags tell the element helpers whether an element owns a string,
 * an object reference or a VARIANT. Creation zeroes everything, and copying, replacing and
 * destroying rely on a zeroed element owning nothing. The lock count ties access to lifetime: a
 * locked array cannot be destroyed.
 */
#include "platform/com/safearray.h"

#include <cstdlib>
#include <cstring>

#include "platform/com/variant.h"

namespace qv {
namespace {

// The element type sits in the four bytes before the descriptor; the block starts 16 bytes
// before it so the descriptor keeps its alignment.
constexpr std::size_t HeaderBytes = 16;

// Zero marks a type that arrays cannot hold, and SafeArrayCreate refuses it.
ULONG ElementSize(VARTYPE type) {
  switch (type) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: return 8;
    case VT_BSTR: case VT_UNKNOWN: case VT_DISPATCH: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
  }
}

// The ownership flags set here decide how ClearElement and CopyElement treat each element; plain
// values get none and are handled as bytes.
USHORT FeaturesOf(VARTYPE type) {
  switch (type) {
    case VT_BSTR: return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN: return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH: return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT: return FADF_HAVEVARTYPE | FADF_VARIANT;
    default: return FADF_HAVEVARTYPE;
  }
}

// Steps back to the address calloc returned, the only one that may be passed to free.
char* BlockOf(const SAFEARRAY* array) {
  return reinterpret_cast<char*>(const_cast<SAFEARRAY*>(array)) - HeaderBytes;
}

VARTYPE StoredType(const SAFEARRAY* array) {
  std::uint32_t type = 0;
  std::memcpy(&type, reinterpret_cast<const char*>(array) - sizeof type, sizeof type);
  return static_cast<VARTYPE>(type);
}

void* ElementAt(const SAFEARRAY* array, std::size_t index) {
  return static_cast<char*>(array->pvData) + index * array->cbElements;
}

// The element's offset, or false outside the bounds.
bool IndexOf(const SAFEARRAY* array, const LONG* indices, std::size_t& index) {
  if (array == nullptr || indices == nullptr) return false;
  // Computed in 64 bits, since the difference of two LONGs may not fit in one. With lower bound -2
  // and three elements, index 0 gives offset 2, while index 1 gives 3 and is refused.
  const std::int64_t offset =
      static_cast<std::int64_t>(indices[0]) - array->rgsabound[0].lLbound;
  if (offset < 0 || offset >= array->rgsabound[0].cElements) return false;
  index = static_cast<std::size_t>(offset);
  return true;
}

// Gives up what the element owns and zeroes it, so that clearing it again does nothing.
void ClearElement(const SAFEARRAY* array, void* element) {
  if (array->fFeatures & FADF_BSTR) {
    SysFreeString(*static_cast<BSTR*>(element));
  } else if (array->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    if (auto* object = *static_cast<IUnknown**>(element)) object->Release();
  } else if (array->fFeatures & FADF_VARIANT) {
    VariantClear(static_cast<VARIANT*>(element));
  }
  std::memset(element, 0, array->cbElements);
}

// Copies `source` into the cleared `target`.
HRESULT CopyElement(const SAFEARRAY* array, void* target, const void* source) {
  if (array->fFeatures & FADF_BSTR) {
    const BSTR text = *static_cast<const BSTR*>(source);
    // Copied by length, so a NUL inside the text survives; a null text stays null and does not
    // become an empty one.
    BSTR copy = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
    if (text && !copy) return E_OUTOFMEMORY;
    *static_cast<BSTR*>(target) = copy;
  } else if (array->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    auto* object = *static_cast<IUnknown* const*>(source);
    // The copy shares the object and holds a reference of its own.
    if (object) object->AddRef();
    *static_cast<IUnknown**>(target) = object;
  } else if (array->fFeatures & FADF_VARIANT) {
    // The target may be a caller's raw memory, so it is made a valid empty VARIANT before
    // VariantCopy touches it.
    VariantInit(static_cast<VARIANT*>(target));
    return VariantCopy(static_cast<VARIANT*>(target), static_cast<const VARIANT*>(source));
  } else {
    std::memcpy(target, source, array->cbElements);
  }
  return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT cDims, const SAFEARRAYBOUND* bounds) {
  const ULONG size = ElementSize(type);
  if (cDims != 1 || bounds == nullptr || size == 0) return nullptr;
  auto* block = static_cast<char*>(std::calloc(1, HeaderBytes + sizeof(SAFEARRAY)));
  if (block == nullptr) return nullptr;
  auto* array = reinterpret_cast<SAFEARRAY*>(block + HeaderBytes);
  const std::uint32_t stored = type;
  // With 16 header bytes the type fills bytes 12 to 15 of the block, right before the descriptor,
  // where StoredType reads it.
  std::memcpy(block + HeaderBytes - sizeof stored, &stored, sizeof stored);
  array->cDims = 1;
  array->fFeatures = FeaturesOf(type);
  array->cbElements = size;
  array->rgsabound[0] = bounds[0];
  // An array without elements keeps a null pvData. Otherwise calloc's zeroes make each element a
  // null text, null object or empty VARIANT.
  if (bounds[0].cElements > 0) {
    array->pvData = std::calloc(bounds[0].cElements, size);
    if (array->pvData == nullptr) {
      std::free(block);
      return nullptr;
    }
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG elements) {
  const SAFEARRAYBOUND bound{elements, lowerBound};
  return SafeArrayCreate(type, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  // Someone may still hold the data pointer, so a locked array is left whole.
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  // The elements' texts and references must go first; freeing the data alone would leak them.
  for (std::size_t i = 0; i < array->rgsabound[0].cElements; ++i) {
    ClearElement(array, ElementAt(array, i));
  }
  std::free(array->pvData);
  std::free(BlockOf(array));
  return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy) {
  if (copy == nullptr) return E_INVALIDARG;
  *copy = nullptr;
  if (array == nullptr) return S_OK;
  // The copy is a fresh array with the same type and bounds, and it starts unlocked whatever the
  // source's lock count is.
  SAFEARRAY* made = SafeArrayCreate(StoredType(array), 1, array->rgsabound);
  if (made == nullptr) return E_OUTOFMEMORY;
  for (std::size_t i = 0; i < array->rgsabound[0].cElements; ++i) {
    const HRESULT hr = CopyElement(made, ElementAt(made, i), ElementAt(array, i));
    if (FAILED(hr)) {
      // Elements not yet copied are still zero, so the half-filled array can be destroyed like a
      // finished one.
      SafeArrayDestroy(made);
      return hr;
    }
  }
  *copy = made;
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  // The count stops at 65535 instead of growing past it.
  if (array->cLocks >= 0xFFFF) return E_UNEXPECTED;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

// Hands out the data pointer together with a lock. Each success needs one SafeArrayUnaccessData,
// or SafeArrayDestroy keeps refusing.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (array == nullptr || data == nullptr) return E_INVALIDARG;
  const HRESULT hr = SafeArrayLock(array);
  *data = SUCCEEDED(hr) ? array->pvData : nullptr;
  return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

UINT SafeArrayGetDim(const SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(const SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* type) {
  if (array == nullptr || type == nullptr) return E_INVALIDARG;
  *type = StoredType(array);
  return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  // Dimensions count from 1, and there is just the one.
  if (dimension != 1) return DISP_E_BADINDEX;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

// The bound is inclusive: lower bound 0 with five elements gives 4. An empty array gives one less
// than its lower bound.
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, UINT dimension, LONG* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  if (dimension != 1) return DISP_E_BADINDEX;
  *bound = static_cast<LONG>(static_cast<std::int64_t>(array->rgsabound[0].lLbound) +
                             array->rgsabound[0].cElements - 1);
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value) {
  std::size_t index = 0;
  if (value == nullptr || !IndexOf(array, indices, index)) {
    // With all pointers given, only the index can be at fault.
    return array && indices && value ? DISP_E_BADINDEX : E_INVALIDARG;
  }
  void* element = ElementAt(array, index);
  // CopyElement overwrites its target without freeing it, so the old value is given up first.
  ClearElement(array, element);
  return CopyElement(array, element, value);
}

// The caller gets a copy of its own and must free or release it; whatever `value` held before is
// overwritten, not released.
HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* value) {
  std::size_t index = 0;
  if (value == nullptr || !IndexOf(array, indices, index)) {
    return array && indices && value ? DISP_E_BADINDEX : E_INVALIDARG;
  }
  return CopyElement(array, value, ElementAt(array, index));
}

}  // namespace qv
