#pragma once
// Late binding: IDispatch with its call records, and the standard interfaces around it.
// There are no type libraries: GetTypeInfoCount reports none and GetTypeInfo E_NOTIMPL.
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace qv {

using DISPID = LONG;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;

constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 8;

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

// Arguments in reverse order: rgvarg[cArgs - 1] is the first; the named ones come first in
// rgvarg, their ids in rgdispidNamedArgs.
struct DISPPARAMS {
  VARIANTARG* rgvarg = nullptr;
  DISPID* rgdispidNamedArgs = nullptr;
  UINT cArgs = 0;
  UINT cNamedArgs = 0;
};

struct EXCEPINFO {
  WORD wCode = 0;
  WORD wReserved = 0;
  BSTR bstrSource = nullptr;
  BSTR bstrDescription = nullptr;
  BSTR bstrHelpFile = nullptr;
  DWORD dwHelpContext = 0;
  void* pvReserved = nullptr;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*) = nullptr;
  SCODE scode = 0;
};

class ITypeInfo;

class IDispatch : public IUnknown {
public:
  static constexpr IID iid = Guid("{00020400-0000-0000-C000-000000000046}");
  using TBase = IUnknown;

  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  // Names are matched without regard to case; names[0] is the member, the others its
  // parameters (for named arguments).
  virtual HRESULT GetIDsOfNames(REFIID riid, OLECHAR** names, UINT count, LCID locale,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, UINT* argError) = 0;
};

class ISupportErrorInfo : public IUnknown {
public:
  static constexpr IID iid = Guid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
  using TBase = IUnknown;

  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

class IEnumVARIANT : public IUnknown {
public:
  static constexpr IID iid = Guid("{00020404-0000-0000-C000-000000000046}");
  using TBase = IUnknown;

  // S_FALSE when fewer than `count` were left.
  virtual HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumVARIANT** copy) = 0;
};

// The type-information half of IDispatch for an object without a type library.
template <class TInterface>
class TNoTypeInfo : public TInterface {
public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
};

constexpr IID IID_IDispatch = IDispatch::iid;
constexpr IID IID_NULL = GUID_NULL;

}  // namespace qv
