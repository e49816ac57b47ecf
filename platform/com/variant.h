#pragma once
// Values of late-bound calls: VARIANT in the platform's layout (a 16-bit type, three reserved
// words, a 16-byte value) with the types this program's servers and clients pass, and TVariant,
// the owning form of it.
//
// Types: VT_EMPTY, VT_NULL, VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT, VT_UINT, VT_I8,
// VT_UI8, VT_R4, VT_R8, VT_DATE, VT_BOOL (VARIANT_TRUE is -1), VT_ERROR, VT_BSTR, VT_UNKNOWN,
// VT_DISPATCH, VT_VARIANT (by reference), arrays (VT_ARRAY, with or without an element type) and
// VT_BYREF on any of them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/ole_date.h"
#include "platform/com/safearray.h"

namespace qv {

class IDispatch;

using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    std::int64_t llVal;
    std::uint64_t ullVal;
    LONG lVal;
    ULONG ulVal;
    std::int8_t cVal;
    std::uint8_t bVal;
    std::int16_t iVal;
    std::uint16_t uiVal;
    int intVal;
    unsigned int uintVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    void* byref;
    std::uint8_t* pbVal;
    std::int16_t* piVal;
    LONG* plVal;
    double* pdblVal;
    VARIANT_BOOL* pboolVal;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* record[2];  // the platform's widest member (a record and its type), kept for the size
  };
};
static_assert(sizeof(VARIANT) == 24);
using VARIANTARG = VARIANT;

void VariantInit(VARIANT* value);
// Frees what the value owns (text, reference, array) and makes it VT_EMPTY. DISP_E_ARRAYISLOCKED
// for a locked array, DISP_E_BADVARTYPE for an unknown type.
HRESULT VariantClear(VARIANT* value);
// A deep copy: texts and arrays copied, references added; `target` is cleared first.
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// The same, taking the value a VT_BYREF points at.
HRESULT VariantCopyInd(VARIANT* target, const VARIANT* source);

// Flags of VariantChangeType: booleans become "True"/"False" rather than "-1"/"0".
constexpr USHORT VARIANT_ALPHABOOL = 0x02;
// Converts between the number types, booleans, dates (as their day numbers) and texts of
// numbers ("." as the decimal point), and between the two interface types. DISP_E_OVERFLOW for
// a number out of the target's range, DISP_E_TYPEMISMATCH for any other impossible conversion.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, USHORT flags, VARTYPE type);

// An owned VARIANT; it is one, so &value goes where a VARIANT* does.
class TVariant : public VARIANT {
public:
  TVariant() { VariantInit(this); }
  TVariant(std::int32_t value);
  TVariant(double value);
  TVariant(bool value);
  TVariant(const char* utf8) : TVariant(std::string_view(utf8)) {}
  TVariant(std::string_view utf8);
  TVariant(const std::string& utf8) : TVariant(std::string_view(utf8)) {}
  // References are added.
  TVariant(IDispatch* object);
  TVariant(IUnknown* object);
  TVariant(const VARIANT& other);
  TVariant(const TVariant& other) : TVariant(static_cast<const VARIANT&>(other)) {}
  TVariant(TVariant&& other) noexcept;
  TVariant& operator=(TVariant other) noexcept;
  ~TVariant() { VariantClear(this); }

  static TVariant Int16(std::int16_t value);
  static TVariant Byte(std::uint8_t value);
  static TVariant Date(DATE value);
  static TVariant Error(SCODE code);
  // The value a missing optional argument is passed as.
  static TVariant Missing() { return Error(DISP_E_PARAMNOTFOUND); }
  // Takes over the array.
  static TVariant Array(SAFEARRAY* array, VARTYPE elementType);
  // Takes over what `value` owns; `value` becomes VT_EMPTY.
  static TVariant Take(VARIANT& value);

  VARTYPE Type() const { return vt; }
  bool IsEmpty() const { return vt == VT_EMPTY; }
  // Frees what is held and gives the slot to a call that hands out a value.
  VARIANT* Put();
  VARIANT Detach();

  // The value converted; EOleSysError when it cannot be.
  std::int32_t ToInt() const;
  double ToDouble() const;
  bool ToBool() const;
  DATE ToDate() const;
  std::string ToString() const;
  TComPtr<IDispatch> ToDispatch() const;
  TComPtr<IUnknown> ToUnknown() const;
  // The value converted to `type`.
  TVariant As(VARTYPE type) const;
};

}  // namespace qv
