#pragma once
// A dispatch-table entry for a read-only property whose getter slot hands out a value of one
// VARIANT type; the objects of the script interface are made of such properties.
#include "platform/com/dispatch_table.h"

namespace qv {

template <class TInterface, auto Getter, VARTYPE Type>
HRESULT ReturnProperty(TInterface& self, TInvokeArgs& args) {
  return args.ReturnOf(self, Getter, Type);
}

template <class TInterface, auto Getter, VARTYPE Type>
TDispatchEntry<TInterface> Property(const char* name, DISPID id) {
  return {name, id, DISPATCH_PROPERTYGET, {}, &ReturnProperty<TInterface, Getter, Type>};
}

// The stored values as the getters hand them out.
inline HRESULT GetBool(bool value, VARIANT_BOOL* out) {
  if (out == nullptr) return E_POINTER;
  *out = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

template <class T>
HRESULT GetValue(T value, T* out) {
  if (out == nullptr) return E_POINTER;
  *out = value;
  return S_OK;
}

// A new copy, null for a null text.
inline HRESULT GetText(const TBStr& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = text.Copy();
  return S_OK;
}

}  // namespace qv
