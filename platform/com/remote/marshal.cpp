/*
 * Writes values into a byte block and reads them back in the same order, with no type tags except
 * a VARIANT's own. Reads go through View, the one place that checks the length and moves forward;
 * once it fails, later reads fail too, so a caller can check Status once after the last value.
 */
#include "platform/com/remote/marshal.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace qv {
namespace {

// The length that marks a null BSTR, so that an empty text, with length 0, comes back as an empty
// text.
constexpr std::uint32_t NullText = std::numeric_limits<std::uint32_t>::max();

template <class T>
void PutRaw(TMarshalWriter& out, T value) {
  out.Bytes(&value, sizeof value);
}

template <class T>
bool TakeRaw(TMarshalReader& in, T& value) {
  return in.Bytes(&value, sizeof value);
}

// VT_EMPTY counts because a bare VT_ARRAY has zero element bits; Take still refuses it as the
// array's own element type.
bool IsByteElement(VARTYPE element) {
  return element == VT_EMPTY || element == VT_UI1 || element == VT_I1;
}

}  // namespace

void TMarshalWriter::Bytes(const void* data, std::size_t size) {
  block_.append(static_cast<const char*>(data), size);
}

bool TMarshalReader::View(std::size_t size, std::string_view* bytes) {
  if (failed_ || rest_.size() < size) {
    failed_ = true;
    return false;
  }
  *bytes = rest_.substr(0, size);
  rest_.remove_prefix(size);
  return true;
}

bool TMarshalReader::Bytes(void* data, std::size_t size) {
  std::string_view bytes;
  if (!View(size, &bytes)) return false;
  std::memcpy(data, bytes.data(), size);
  return true;
}

void Put(TMarshalWriter& out, std::int32_t value) { PutRaw(out, value); }
void Put(TMarshalWriter& out, std::uint32_t value) { PutRaw(out, value); }
void Put(TMarshalWriter& out, double value) { PutRaw(out, value); }

void Put(TMarshalWriter& out, BSTR text) {
  if (text == nullptr) {
    PutRaw(out, NullText);
    return;
  }
  const std::uint32_t length = SysStringLen(text);
  PutRaw(out, length);
  out.Bytes(text, length * sizeof(OLECHAR));
}

void Put(TMarshalWriter& out, const VARIANT& value) {
  PutRaw(out, value.vt);
  if (value.vt == VT_EMPTY) return;
  const SAFEARRAY* array = value.parray;
  if ((value.vt & ~VT_TYPEMASK) != VT_ARRAY || !IsByteElement(value.vt & VT_TYPEMASK) ||
      array == nullptr || SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != 1) {
    out.Fail(DISP_E_BADVARTYPE);
    return;
  }
  VARTYPE element = VT_UI1;
  SafeArrayGetVartype(array, &element);
  // Sent apart from vt, since a bare VT_ARRAY does not tell signed from unsigned bytes.
  PutRaw(out, element);
  PutRaw(out, array->rgsabound[0].lLbound);
  PutRaw(out, array->rgsabound[0].cElements);
  out.Bytes(array->pvData, array->rgsabound[0].cElements);
}

void Take(TMarshalReader& in, std::int32_t& value) { TakeRaw(in, value); }
void Take(TMarshalReader& in, std::uint32_t& value) { TakeRaw(in, value); }
void Take(TMarshalReader& in, double& value) { TakeRaw(in, value); }

void Take(TMarshalReader& in, BSTR& text) {
  std::uint32_t length = 0;
  if (!TakeRaw(in, length)) return;
  BSTR taken = nullptr;
  if (length != NullText) {
    std::string_view chars;
    if (!in.View(std::size_t{length} * sizeof(OLECHAR), &chars)) return;
    taken = SysAllocStringByteLen(chars.data(), static_cast<UINT>(chars.size()));
  }
  // The old text is freed only now, so a block that runs short leaves the target as it was.
  SysFreeString(text);
  text = taken;
}

void Take(TMarshalReader& in, VARIANT& value) {
  VARTYPE type = VT_EMPTY;
  if (!TakeRaw(in, type)) return;
  TVariant taken;
  if (type != VT_EMPTY) {
    VARTYPE element = VT_UI1;
    LONG lowerBound = 0;
    ULONG count = 0;
    if ((type & ~VT_TYPEMASK) != VT_ARRAY || !IsByteElement(type & VT_TYPEMASK) ||
        !TakeRaw(in, element) || !IsByteElement(element) || element == VT_EMPTY ||
        !TakeRaw(in, lowerBound) || !TakeRaw(in, count)) {
      in.Fail();
      return;
    }
    std::string_view bytes;
    // Checked before the array is made, so a false count such as 4000000000 in a short block
    // allocates nothing.
    if (!in.View(count, &bytes)) return;
    SAFEARRAY* array = SafeArrayCreateVector(element, lowerBound, count);
    if (array == nullptr) {
      in.Fail();
      return;
    }
    std::memcpy(array->pvData, bytes.data(), count);
    taken.vt = type;
    taken.parray = array;
  }
  VariantClear(&value);
  // Detach hands the array over, so `taken` does not free it as well.
  value = taken.Detach();
}

}  // namespace qv
