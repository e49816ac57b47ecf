/*
 * Implements a script collection once for several element types: the collection interface names
 * its item type, and the methods and dispatch table follow from that. Elements enter through Add,
 * and their order there is their index. Calls by name or number end in the same methods as direct
 * calls, so both follow the same bounds and reference rules.
 */
#pragma once
// The script interface's collections: a list of element references, each held once and let go
// with the list, handed out by index from 0, counted, and enumerated as VT_DISPATCH values (or
// VT_UNKNOWN for an element that does not answer for IDispatch).
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/enum_variant.h"
#include "tvcard/scriptif/script_interfaces.h"

namespace qv {

template <class TCollection>
class TInformationList final : public TComObject<TDualImpl<TCollection>> {
public:
  using TElement = typename TCollection::TItem;
  using TMembers = TInformationCollection<TElement>;

  void Add(TComPtr<TElement> element) { elements_.push_back(std::move(element)); }

  HRESULT get__NewEnum(IUnknown** pUnk) override {
    if (pUnk == nullptr) return E_POINTER;
    *pUnk = nullptr;
    // The values are gathered at the time of the call, so an element added later does not appear
    // in an enumeration already handed out.
    std::vector<TVariant> values;
    values.reserve(elements_.size());
    for (const TComPtr<TElement>& element : elements_) {
      if (const TComPtr<IDispatch> dispatch = QueryAs<IDispatch>(element.Get())) {
        values.emplace_back(dispatch.Get());
      } else {
        values.emplace_back(static_cast<IUnknown*>(element.Get()));
      }
    }
    return CreateEnumVariant(this->Identity(), std::move(values),
                             reinterpret_cast<IEnumVARIANT**>(pUnk));
  }
  // The temporary pointer takes a reference of its own and Detach passes it to the caller, who
  // must release it. With three elements, 0 to 2 are valid; -1 and 3 return E_INVALIDARG and leave
  // null.
  HRESULT get_Item(LONG Index, TElement** pVal) override {
    if (pVal == nullptr) return E_POINTER;
    *pVal = nullptr;
    if (Index < 0 || static_cast<std::size_t>(Index) >= elements_.size()) return E_INVALIDARG;
    *pVal = TComPtr<TElement>(elements_[static_cast<std::size_t>(Index)]).Detach();
    return S_OK;
  }
  HRESULT get_Count(LONG* pcount) override {
    if (pcount == nullptr) return E_POINTER;
    *pcount = static_cast<LONG>(elements_.size());
    return S_OK;
  }

protected:
  const TDispatchTable<TCollection>& DispatchTable() const override {
    // DISPID_NEWENUM is what a script's For Each asks for, and DISPID_VALUE makes Item the default
    // member, so list(0) works.
    static const TDispatchTable<TCollection> table{
        {"_NewEnum", DISPID_NEWENUM, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {},
         [](TCollection& self, TInvokeArgs& args) {
           return args.ReturnOf<TMembers>(self, &TMembers::get__NewEnum, VT_UNKNOWN);
         }},
        {"Item", DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {"Index"},
         [](TCollection& self, TInvokeArgs& args) {
           TElement* element = nullptr;
           const HRESULT hr = self.get_Item(args.Long(0), &element);
           if (SUCCEEDED(hr)) args.Return(TVariant(static_cast<IDispatch*>(element)));
           // Gives back the reference from get_Item, after the result has been made from the
           // pointer; on failure the pointer is still null.
           if (element) element->Release();
           return hr;
         }},
        {"Count", 1, DISPATCH_PROPERTYGET, {},
         [](TCollection& self, TInvokeArgs& args) {
           return args.ReturnOf<TMembers>(self, &TMembers::get_Count, VT_I4);
         }},
    };
    return table;
  }

private:
  std::vector<TComPtr<TElement>> elements_;
};

using CChannelInformationList = TInformationList<ChannelInformations>;
using CVideoSourceInformationList = TInformationList<VideoSourceInformations>;
using CTeleTextDatas = TInformationList<TeleTextDatas>;

}  // namespace qv
