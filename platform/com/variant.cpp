/*
 * Clears, copies and converts tagged values, and gives them an owner in TVariant. The clearing and
 * copying functions decide from the type tag whether a value owns a string, an array or an object
 * reference. VariantChangeType builds on them: it takes a direct copy of the source, picks a
 * branch by the two types, and sends numbers through TNumber before it replaces the target.
 * TVariant moves ownership by copying the bits and emptying the source.
 */
#include "platform/com/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/com/dispatch.h"
#include "platform/com/ole_error.h"

namespace qv {
namespace {

bool IsInterface(VARTYPE type) { return type == VT_UNKNOWN || type == VT_DISPATCH; }

// Includes VT_BSTR although callers handle strings earlier: a null BSTR skips the copying branch
// in VariantCopy and must still pass here, or it would be refused as a bad type.
bool IsKnownScalar(VARTYPE type) {
  switch (type) {
    case VT_EMPTY: case VT_NULL: case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4:
    case VT_UI4: case VT_INT: case VT_UINT: case VT_I8: case VT_UI8: case VT_R4: case VT_R8:
    case VT_DATE: case VT_BOOL: case VT_ERROR: case VT_BSTR: case VT_UNKNOWN: case VT_DISPATCH:
      return true;
    default:
      return false;
  }
}

// A number held by a value: whole numbers exactly, the others as doubles.
struct TNumber {
  bool whole = true;
  std::int64_t integer = 0;
  std::uint64_t unsignedValue = 0;  // for VT_UI8 above the signed range
  // When set, integer holds the wrapped negative bits, so this flag must be tested before integer
  // is used.
  bool unsignedBig = false;
  double real = 0;

  double AsDouble() const {
    if (!whole) return real;
    return unsignedBig ? static_cast<double>(unsignedValue) : static_cast<double>(integer);
  }
};

// Tries a whole number first, then a double if characters are left over or 64 bits are too few:
// "17" stays exact, while "1.5" stops at the point and is read again. Spaces and tabs around the
// text are dropped; a text with nothing else is a type mismatch, not 0.
HRESULT ParseNumber(std::u16string_view wide, TNumber& number) {
  std::string text = Utf16ToUtf8(wide);
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return DISP_E_TYPEMISMATCH;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (*begin == '+') ++begin;
  std::int64_t integer = 0;
  auto [at, error] = std::from_chars(begin, end, integer);
  if (error == std::errc() && at == end) {
    number = {true, integer};
    return S_OK;
  }
  double real = 0;
  auto [realAt, realError] = std::from_chars(begin, end, real);
  if (realError == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  if (realError != std::errc() || realAt != end) return DISP_E_TYPEMISMATCH;
  number.whole = false;
  number.real = real;
  return S_OK;
}

HRESULT NumberOf(const VARIANT& value, TNumber& number) {
  number = {};
  switch (value.vt) {
    case VT_EMPTY: return S_OK;
    case VT_I1: number.integer = value.cVal; return S_OK;
    case VT_UI1: number.integer = value.bVal; return S_OK;
    case VT_I2: number.integer = value.iVal; return S_OK;
    case VT_UI2: number.integer = value.uiVal; return S_OK;
    case VT_I4: number.integer = value.lVal; return S_OK;
    case VT_UI4: number.integer = value.ulVal; return S_OK;
    case VT_INT: number.integer = value.intVal; return S_OK;
    case VT_UINT: number.integer = value.uintVal; return S_OK;
    case VT_I8: number.integer = value.llVal; return S_OK;
    case VT_UI8:
      number.unsignedValue = value.ullVal;
      number.unsignedBig = value.ullVal > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      number.integer = static_cast<std::int64_t>(value.ullVal);
      return S_OK;
    case VT_BOOL: number.integer = value.boolVal ? -1 : 0; return S_OK;
    case VT_R4: number.whole = false; number.real = value.fltVal; return S_OK;
    case VT_R8: number.whole = false; number.real = value.dblVal; return S_OK;
    case VT_DATE: number.whole = false; number.real = value.date; return S_OK;
    case VT_BSTR: return ParseNumber(BstrView(value.bstrVal), number);
    default: return DISP_E_TYPEMISMATCH;
  }
}

// A whole number of the range [least, most]; real numbers round half to even as the platform
// does.
HRESULT WholeIn(const TNumber& number, double least, double most, std::int64_t& out) {
  if (number.whole) {
    if (number.unsignedBig) {
      if (static_cast<double>(number.unsignedValue) > most) return DISP_E_OVERFLOW;
      out = static_cast<std::int64_t>(number.unsignedValue);
      return S_OK;
    }
    if (static_cast<double>(number.integer) < least || static_cast<double>(number.integer) > most) {
      return DISP_E_OVERFLOW;
    }
    out = number.integer;
    return S_OK;
  }
  // NaN must be stopped here, since both comparisons below would be false for it and let it
  // through to the cast.
  if (!std::isfinite(number.real)) return DISP_E_OVERFLOW;
  const double rounded = std::nearbyint(number.real);
  // The range is tested after rounding: for VT_I1, 127.4 becomes 127 and fits, while 127.5 becomes
  // 128 and overflows.
  if (rounded < least || rounded > most) return DISP_E_OVERFLOW;
  out = static_cast<std::int64_t>(rounded);
  return S_OK;
}

// A date comes out as its day number, such as 45000.5, not as a calendar date.
std::string NumberText(const VARIANT& value, USHORT flags) {
  char text[64];
  switch (value.vt) {
    case VT_BOOL:
      if (flags & VARIANT_ALPHABOOL) return value.boolVal ? "True" : "False";
      return value.boolVal ? "-1" : "0";
    case VT_R4: std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value.fltVal)); return text;
    case VT_R8: case VT_DATE:
      std::snprintf(text, sizeof text, "%.15g", value.vt == VT_R8 ? value.dblVal : value.date);
      return text;
    case VT_UI8: return std::to_string(value.ullVal);
    default: {
      TNumber number;
      // Only whole numbers get this far, because VariantChangeType has already dealt with empty,
      // null, error, string, array and object values, so the result needs no check.
      NumberOf(value, number);
      return std::to_string(number.integer);
    }
  }
}

// Sets vt last and only on success. After a failed range check the value field may already hold 0,
// but VariantChangeType passes a local result, so its caller's target is not touched.
HRESULT ToNumberType(VARIANT& target, const VARIANT& source, VARTYPE type) {
  TNumber number;
  if (HRESULT hr = NumberOf(source, number); FAILED(hr)) return hr;
  std::int64_t whole = 0;
  HRESULT hr = S_OK;
  const auto in = [&](double least, double most) { return WholeIn(number, least, most, whole); };
  switch (type) {
    case VT_I1: hr = in(-128, 127); target.cVal = static_cast<std::int8_t>(whole); break;
    case VT_UI1: hr = in(0, 255); target.bVal = static_cast<std::uint8_t>(whole); break;
    case VT_I2: hr = in(-32768, 32767); target.iVal = static_cast<std::int16_t>(whole); break;
    case VT_UI2: hr = in(0, 65535); target.uiVal = static_cast<std::uint16_t>(whole); break;
    case VT_I4: case VT_INT:
      hr = in(-2147483648.0, 2147483647.0);
      target.lVal = static_cast<LONG>(whole);
      break;
    case VT_UI4: case VT_UINT: hr = in(0, 4294967295.0); target.ulVal = static_cast<ULONG>(whole); break;
    case VT_I8: hr = in(-9223372036854775808.0, 9223372036854775807.0); target.llVal = whole; break;
    case VT_UI8:
      // whole is signed and cannot hold these values, so they skip the range check and are copied
      // exactly.
      if (number.whole && number.unsignedBig) {
        target.ullVal = number.unsignedValue;
      } else {
        hr = in(0, 18446744073709551615.0);
        target.ullVal = static_cast<std::uint64_t>(whole);
      }
      break;
    case VT_R4: target.fltVal = static_cast<float>(number.AsDouble()); break;
    case VT_R8: target.dblVal = number.AsDouble(); break;
    case VT_DATE: {
      const double date = number.AsDouble();
      // Written as a negated range so that NaN is refused too. 2958466 is the day after 31
      // December 9999, so 2958465.5 passes and 3e6 does not.
      if (!(date >= -657434.0 && date < 2958466.0)) return DISP_E_OVERFLOW;
      target.date = date;
      break;
    }
    // Compared without rounding, so 0.4 is true although it would convert to the integer 0.
    case VT_BOOL: target.boolVal = number.AsDouble() != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: return DISP_E_TYPEMISMATCH;
  }
  if (FAILED(hr)) return hr;
  target.vt = type;
  return S_OK;
}

// Texts "True" and "False" (any case) are booleans too.
bool TextBool(BSTR text, VARIANT_BOOL& out) {
  // Spaces are not trimmed and out stays untouched on a miss, so " true" goes on to ParseNumber
  // and fails there, while "5" becomes true by way of its number.
  const std::string value = BstrToUtf8(text);
  std::string lower;
  for (const char c : value) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "true") out = VARIANT_TRUE;
  else if (lower == "false") out = VARIANT_FALSE;
  else return false;
  return true;
}

}  // namespace

// All zero bytes mean VT_EMPTY. Nothing is released, so use it on raw storage or once the contents
// have passed to another owner.
void VariantInit(VARIANT* value) {
  if (value == nullptr) return;
  std::memset(value, 0, sizeof *value);
}

// Releases what the type tag says is owned and leaves VT_EMPTY; by-reference values own nothing
// and are just reset. On failure, as with a locked array, the value stays as it was and still owns
// its contents.
HRESULT VariantClear(VARIANT* value) {
  if (value == nullptr) return E_INVALIDARG;
  if (!(value->vt & VT_BYREF)) {
    if (value->vt & VT_ARRAY) {
      if (HRESULT hr = SafeArrayDestroy(value->parray); FAILED(hr)) return hr;
    } else if (value->vt == VT_BSTR) {
      SysFreeString(value->bstrVal);
    } else if (IsInterface(value->vt)) {
      if (value->punkVal) value->punkVal->Release();
    } else if (!IsKnownScalar(value->vt)) {
      return DISP_E_BADVARTYPE;
    }
  }
  VariantInit(value);
  return S_OK;
}

// The target is cleared before the copy is made, so a later failure leaves it empty, not with its
// old value. Strings and arrays are duplicated, objects are shared with one more reference, and
// by-reference pointers are copied as they stand.
HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
  if (target == nullptr || source == nullptr) return E_INVALIDARG;
  if (target == source) return S_OK;
  if (HRESULT hr = VariantClear(target); FAILED(hr)) return hr;
  VARIANT copy = *source;
  if (!(source->vt & VT_BYREF)) {
    if (source->vt & VT_ARRAY) {
      if (HRESULT hr = SafeArrayCopy(source->parray, &copy.parray); FAILED(hr)) return hr;
    } else if (source->vt == VT_BSTR && source->bstrVal) {
      copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if (IsInterface(source->vt)) {
      if (source->punkVal) source->punkVal->AddRef();
    } else if (!IsKnownScalar(source->vt)) {
      return DISP_E_BADVARTYPE;
    }
  }
  *target = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source) {
  if (source == nullptr || !(source->vt & VT_BYREF)) return VariantCopy(target, source);
  const auto type = static_cast<VARTYPE>(source->vt & ~VT_BYREF);
  if (type == VT_VARIANT) return VariantCopyInd(target, source->pvarVal);
  // This value only borrows the caller's contents and is never cleared; VariantCopy below makes
  // the copy that the target owns.
  VARIANT direct;
  VariantInit(&direct);
  direct.vt = type;
  if (type & VT_ARRAY) {
    direct.parray = *source->pparray;
  } else {
    // A LONG of 7 is read as four bytes and the rest stay zero; taking eight would read past the
    // caller's variable.
    const std::size_t size = type == VT_I1 || type == VT_UI1                   ? 1
                             : type == VT_I2 || type == VT_UI2 || type == VT_BOOL ? 2
                             : type == VT_I4 || type == VT_UI4 || type == VT_INT || type == VT_UINT ||
                                       type == VT_R4 || type == VT_ERROR
                                 ? 4
                                 : 8;
    std::memcpy(&direct.llVal, source->byref, size);
  }
  return VariantCopy(target, &direct);
}

// Works on a copy and builds the result apart, so source and target may be the same value and a
// failed conversion leaves the target alone. Branch order matters: equal types come first, so null
// to null succeeds, and VT_EMPTY is reachable even from null and arrays, which the next branch
// refuses.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE type) {
  if (target == nullptr || source == nullptr) return E_INVALIDARG;
  TVariant from;
  if (HRESULT hr = VariantCopyInd(&from, source); FAILED(hr)) return hr;
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = S_OK;
  if (from.vt == type) {
    hr = VariantCopy(&result, &from);
  } else if (type == VT_EMPTY) {
    result.vt = VT_EMPTY;
  } else if (from.vt == VT_NULL || (from.vt & VT_ARRAY) || (type & VT_ARRAY)) {
    hr = DISP_E_TYPEMISMATCH;
  } else if (IsInterface(type)) {
    if (!IsInterface(from.vt)) {
      hr = DISP_E_TYPEMISMATCH;
    } else if (from.punkVal == nullptr) {
      result.vt = type;
    } else {
      // A successful query adds a reference, which result then owns.
      hr = from.punkVal->QueryInterface(type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                        reinterpret_cast<void**>(&result.punkVal));
      if (SUCCEEDED(hr)) result.vt = type;
      else hr = DISP_E_TYPEMISMATCH;
    }
  } else if (IsInterface(from.vt) || from.vt == VT_ERROR || type == VT_ERROR) {
    hr = DISP_E_TYPEMISMATCH;
  } else if (type == VT_BSTR) {
    const std::string text = from.vt == VT_EMPTY ? std::string() : NumberText(from, flags);
    result.bstrVal = SysAllocStringUtf8(text);
    result.vt = VT_BSTR;
  } else if (from.vt == VT_BSTR && type == VT_BOOL && TextBool(from.bstrVal, result.boolVal)) {
    result.vt = VT_BOOL;
  } else {
    hr = ToNumberType(result, from, type);
  }
  if (FAILED(hr)) return hr;
  // If the target can't be cleared, say because its array is locked, the finished result has to be
  // freed here or it would leak.
  if (HRESULT cleared = VariantClear(target); FAILED(cleared)) {
    VariantClear(&result);
    return cleared;
  }
  *target = result;
  return S_OK;
}

TVariant::TVariant(std::int32_t value) : TVariant() {
  vt = VT_I4;
  lVal = value;
}

TVariant::TVariant(double value) : TVariant() {
  vt = VT_R8;
  dblVal = value;
}

TVariant::TVariant(bool value) : TVariant() {
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

TVariant::TVariant(std::string_view utf8) : TVariant() {
  vt = VT_BSTR;
  bstrVal = SysAllocStringUtf8(utf8);
}

TVariant::TVariant(IDispatch* object) : TVariant() {
  vt = VT_DISPATCH;
  pdispVal = object;
  if (object) object->AddRef();
}

TVariant::TVariant(IUnknown* object) : TVariant() {
  vt = VT_UNKNOWN;
  punkVal = object;
  if (object) object->AddRef();
}

// Delegating to TVariant() first matters: VariantCopy clears its target, which must therefore
// already be a valid empty value.
TVariant::TVariant(const VARIANT& other) : TVariant() { OleCheck(VariantCopy(this, &other)); }

TVariant::TVariant(TVariant&& other) noexcept : TVariant() {
  *static_cast<VARIANT*>(this) = other;
  VariantInit(&other);
}

// The parameter is made before the call, so a failing copy throws before this object changes. The
// swap hands the old contents to other, and self-assignment needs no test.
TVariant& TVariant::operator=(TVariant other) noexcept {
  std::swap(*static_cast<VARIANT*>(this), *static_cast<VARIANT*>(&other));
  return *this;
}

namespace {

// type and member must name the same field, as VT_I2 and iVal do; nothing checks the pair.
template <class T>
TVariant Scalar(VARTYPE type, T VARIANT::*member, T value) {
  TVariant made;
  made.vt = type;
  made.*member = value;
  return made;
}

}  // namespace

TVariant TVariant::Int16(std::int16_t value) { return Scalar(VT_I2, &VARIANT::iVal, value); }
TVariant TVariant::Byte(std::uint8_t value) { return Scalar(VT_UI1, &VARIANT::bVal, value); }
TVariant TVariant::Date(DATE value) { return Scalar(VT_DATE, &VARIANT::date, value); }
TVariant TVariant::Error(SCODE code) { return Scalar(VT_ERROR, &VARIANT::scode, code); }

// Takes over the array without copying it, so the caller must not destroy it. An elementType of 0
// gives exactly VT_ARRAY.
TVariant TVariant::Array(SAFEARRAY* array, VARTYPE elementType) {
  TVariant made;
  made.vt = static_cast<VARTYPE>(VT_ARRAY | elementType);
  made.parray = array;
  return made;
}

TVariant TVariant::Take(VARIANT& value) {
  TVariant made;
  *static_cast<VARIANT*>(&made) = value;
  VariantInit(&value);
  return made;
}

VARIANT* TVariant::Put() {
  VariantClear(this);
  return this;
}

// The caller has to clear the returned value, as this one no longer owns it.
VARIANT TVariant::Detach() {
  VARIANT value = *this;
  VariantInit(this);
  return value;
}

// Leaves this value as it is; a failed conversion throws through OleCheck.
TVariant TVariant::As(VARTYPE type) const {
  TVariant converted;
  OleCheck(VariantChangeType(&converted, this, 0, type));
  return converted;
}

std::int32_t TVariant::ToInt() const { return As(VT_I4).lVal; }
double TVariant::ToDouble() const { return As(VT_R8).dblVal; }
bool TVariant::ToBool() const { return As(VT_BOOL).boolVal != VARIANT_FALSE; }
DATE TVariant::ToDate() const { return As(VT_DATE).date; }
// The temporary from As lives to the end of the expression, so its string is still there while it
// is read.
std::string TVariant::ToString() const { return BstrToUtf8(As(VT_BSTR).bstrVal); }

TComPtr<IDispatch> TVariant::ToDispatch() const {
  TVariant converted = As(VT_DISPATCH);
  // The exchange leaves converted with a null pointer, so the reference gained in As passes to the
  // returned pointer without another AddRef or Release.
  return TComPtr<IDispatch>::Attach(std::exchange(converted.pdispVal, nullptr));
}

TComPtr<IUnknown> TVariant::ToUnknown() const {
  TVariant converted = As(VT_UNKNOWN);
  return TComPtr<IUnknown>::Attach(std::exchange(converted.punkVal, nullptr));
}

}  // namespace qv
