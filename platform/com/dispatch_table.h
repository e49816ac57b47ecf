#pragma once
// The IDispatch half of a dual interface, without a type library: a static table per interface
// gives each member its name, DISPID, kinds of call and parameter names, and a handler that
// calls the interface's own slot with the arguments converted.
//
//   class TChannel : public TComObject<TDualImpl<IChannel>> {
//     const TDispatchTable<IChannel>& DispatchTable() const override {
//       static const TDispatchTable<IChannel> table{
//           {"Name", 1, DISPATCH_PROPERTYGET, {},
//            [](IChannel& self, TInvokeArgs& args) {
//              return args.ReturnOf(self, &IChannel::get_Name, VT_BSTR);
//            }},
//           ...};
//       return table;
//     }
//   };
//
// GetIDsOfNames matches member and parameter names without regard to case; a parameter's id is
// its position. Invoke places positional arguments first, then the named ones at their
// positions; a property put gets its value as the argument named DISPID_PROPERTYPUT. A member
// called as a method or a property get is answered for either (as the platform's automation
// does), a put only for DISPATCH_PROPERTYPUT. Errors: DISP_E_MEMBERNOTFOUND,
// DISP_E_UNKNOWNNAME, DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTFOUND, DISP_E_TYPEMISMATCH and
// DISP_E_OVERFLOW with the argument's index (counted as in rgvarg) in argError, and any failure the slot returns. A
// handler that raises EOleException reports it as DISP_E_EXCEPTION with the exception's code,
// source and text in EXCEPINFO (or its code alone when the caller passes none).
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/ole_error.h"

namespace qv {

// The arguments of one call, in declaration order.
class TInvokeArgs {
public:
  TInvokeArgs(std::vector<const VARIANT*> byPosition, std::vector<UINT> rgvargIndex,
              const VARIANT* putValue, VARIANT* result)
      : byPosition_(std::move(byPosition)),
        rgvargIndex_(std::move(rgvargIndex)),
        putValue_(putValue),
        result_(result) {}

  bool Has(UINT index) const;
  // The argument converted to `type`; a missing or unconvertible one ends the call with
  // DISP_E_PARAMNOTFOUND, DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW (raised as TInvokeArgError).
  TVariant Get(UINT index, VARTYPE type) const;
  std::int32_t Long(UINT index) const { return Get(index, VT_I4).lVal; }
  std::int16_t Short(UINT index) const { return Get(index, VT_I2).iVal; }
  VARIANT_BOOL Bool(UINT index) const { return Get(index, VT_BOOL).boolVal; }
  double Double(UINT index) const { return Get(index, VT_R8).dblVal; }
  DATE Date(UINT index) const { return Get(index, VT_DATE).date; }
  // A copy of the text, owned by the caller.
  TBStr Text(UINT index) const { return TBStr::Attach(Get(index, VT_BSTR).Detach().bstrVal); }
  // The value of a property put, converted.
  TVariant PutValue(VARTYPE type) const;

  // The call's result, when the caller asked for one.
  void Return(TVariant value);

  // Calls a getter slot `HRESULT (I::*)(T*)` and returns what it gives as a VARIANT of `type`
  // (a number or VARIANT_BOOL of that type, a BSTR, an interface pointer).
  template <class TInterface, class T>
  HRESULT ReturnOf(TInterface& self, HRESULT (TInterface::*getter)(T*), VARTYPE type);

private:
  std::vector<const VARIANT*> byPosition_;
  std::vector<UINT> rgvargIndex_;
  const VARIANT* putValue_;
  VARIANT* result_;
};

struct TInvokeArgError {
  HRESULT code;
  UINT argument;
};

template <class TInterface>
struct TDispatchEntry {
  const char* name;
  DISPID id;
  WORD kinds;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, combined
  std::vector<const char*> parameters;
  HRESULT (*handler)(TInterface& self, TInvokeArgs& args);
};

// Shared by every table: name look-up and argument placing.
class TDispatchTableBase {
public:
  struct TMember {
    const char* name;
    DISPID id;
    WORD kinds;
    const std::vector<const char*>* parameters;
  };

  HRESULT GetIDsOfNames(OLECHAR** names, UINT count, DISPID* ids) const;
  // Finds the member of `id` answering `flags` and builds its arguments; then `call` runs it.
  HRESULT Invoke(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError,
                 const std::function<HRESULT(std::size_t entry, TInvokeArgs&)>& call) const;

protected:
  std::vector<TMember> members_;
};

template <class TInterface>
class TDispatchTable : public TDispatchTableBase {
public:
  TDispatchTable(std::initializer_list<TDispatchEntry<TInterface>> entries) : entries_(entries) {
    for (const auto& entry : entries_) {
      members_.push_back({entry.name, entry.id, entry.kinds, &entry.parameters});
    }
  }
  // The members point into the entries.
  TDispatchTable(const TDispatchTable&) = delete;
  TDispatchTable& operator=(const TDispatchTable&) = delete;

  HRESULT Invoke(TInterface& self, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) const {
    return TDispatchTableBase::Invoke(
        id, flags, params, result, exception, argError,
        [&](std::size_t entry, TInvokeArgs& args) { return entries_[entry].handler(self, args); });
  }

private:
  std::vector<TDispatchEntry<TInterface>> entries_;
};

// IDispatch for the dual interface TInterface, answered from the object's table.
template <class TInterface>
class TDualImpl : public TNoTypeInfo<TInterface> {
public:
  HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override {
    return DispatchTable().GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override {
    return DispatchTable().Invoke(*this, member, flags, params, result, exception, argError);
  }

protected:
  virtual const TDispatchTable<TInterface>& DispatchTable() const = 0;
};

template <class TInterface, class T>
HRESULT TInvokeArgs::ReturnOf(TInterface& self, HRESULT (TInterface::*getter)(T*), VARTYPE type) {
  T value{};
  const HRESULT hr = (self.*getter)(&value);
  if (FAILED(hr)) return hr;
  // What the slot hands out (a text, a reference) becomes the VARIANT's own.
  TVariant made;
  made.vt = type;
  if constexpr (std::is_convertible_v<T, IDispatch*>) {
    if (type == VT_DISPATCH) {
      made.pdispVal = value;
    } else {
      made.punkVal = value;
    }
  } else if constexpr (std::is_convertible_v<T, IUnknown*>) {
    made.punkVal = value;
  } else {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof made.llVal);
    std::memcpy(&made.llVal, &value, sizeof value);
  }
  Return(std::move(made));
  return hr;
}

}  // namespace qv
