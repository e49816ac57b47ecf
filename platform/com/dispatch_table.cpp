/*
 * Resolves member and parameter names to ids and carries out late-bound calls against a table of
 * members. Invoke picks the entry that fits the id and the kind of call, lays the caller's
 * arguments out by declared position in a TInvokeArgs and hands both to the callback. The handler
 * behind it pulls converted values through Get and PutValue and stores its answer through Return.
 * A failed conversion travels as a thrown TInvokeArgError, which Invoke turns back into an
 * HRESULT, so those two belong inside that callback.
 */
#include "platform/com/dispatch_table.h"

#include "platform/core/text.h"

namespace qv {

// A caller can leave out an optional argument by passing VT_ERROR with DISP_E_PARAMNOTFOUND; that
// counts as absent, just like a position where nothing was placed.
bool TInvokeArgs::Has(UINT index) const {
  return index < byPosition_.size() && byPosition_[index] != nullptr &&
         !(byPosition_[index]->vt == VT_ERROR &&
           byPosition_[index]->scode == DISP_E_PARAMNOTFOUND);
}

TVariant TInvokeArgs::Get(UINT index, VARTYPE type) const {
  if (!Has(index)) throw TInvokeArgError{DISP_E_PARAMNOTFOUND, 0};
  TVariant value;
  const HRESULT hr = VariantChangeType(&value, byPosition_[index], 0, type);
  if (FAILED(hr)) {
    // The error carries the caller's index, not the declared position: with three positional
    // arguments the first sits at rgvarg[2], so a failing Get(0) reports 2.
    throw TInvokeArgError{hr == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH,
                          rgvargIndex_[index]};
  }
  return value;
}

TVariant TInvokeArgs::PutValue(VARTYPE type) const {
  if (putValue_ == nullptr) throw TInvokeArgError{DISP_E_PARAMNOTFOUND, 0};
  TVariant value;
  if (FAILED(VariantChangeType(&value, putValue_, 0, type))) {
    throw TInvokeArgError{DISP_E_TYPEMISMATCH, 0};
  }
  return value;
}

void TInvokeArgs::Return(TVariant value) {
  if (result_ == nullptr) return;
  VariantClear(result_);
  *result_ = value.Detach();
}

HRESULT TDispatchTableBase::GetIDsOfNames(OLECHAR** names, UINT count, DISPID* ids) const {
  if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
  const std::string wanted = Utf16ToUtf8(names[0] ? std::u16string_view(names[0]) : u"");
  const TMember* found = nullptr;
  for (const TMember& member : members_) {
    if (SameTextAscii(member.name, wanted)) {
      found = &member;
      break;
    }
  }
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (found == nullptr) return DISP_E_UNKNOWNNAME;
  ids[0] = found->id;
  HRESULT hr = S_OK;
  for (UINT i = 1; i < count; ++i) {
    const std::string parameter = Utf16ToUtf8(names[i] ? std::u16string_view(names[i]) : u"");
    // Members of one id share their parameter names (a property's get and put).
    for (const TMember& member : members_) {
      if (member.id != found->id) continue;
      for (std::size_t p = 0; p < member.parameters->size(); ++p) {
        if (SameTextAscii((*member.parameters)[p], parameter)) ids[i] = static_cast<DISPID>(p);
      }
    }
    // One unknown parameter does not end the look-up: a member of id 5 asked for with its first
    // parameter and an unknown one yields 5, 0, -1 and DISP_E_UNKNOWNNAME.
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT TDispatchTableBase::Invoke(
    DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
    UINT* argError,
    const std::function<HRESULT(std::size_t entry, TInvokeArgs&)>& call) const {
  if (params == nullptr) return E_INVALIDARG;
  const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  std::size_t entry = members_.size();
  for (std::size_t i = 0; i < members_.size(); ++i) {
    // A property's get and put can be separate entries with one id, so an entry of the wrong kind
    // is passed over and the search goes on.
    if (members_[i].id != id) continue;
    const WORD kinds = members_[i].kinds;
    const bool answers = put ? (kinds & DISPATCH_PROPERTYPUT) != 0
                             : (kinds & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) != 0;
    if (answers) {
      entry = i;
      break;
    }
  }
  if (entry == members_.size()) return DISP_E_MEMBERNOTFOUND;
  const std::size_t declared = members_[entry].parameters->size();

  const VARIANT* putValue = nullptr;
  std::vector<const VARIANT*> byPosition(declared, nullptr);
  std::vector<UINT> rgvargIndex(declared, 0);
  const UINT named = params->cNamedArgs;
  if (named > params->cArgs || (named > 0 && params->rgdispidNamedArgs == nullptr)) {
    return E_INVALIDARG;
  }
  for (UINT n = 0; n < named; ++n) {
    const DISPID parameter = params->rgdispidNamedArgs[n];
    // This test must precede the range check, which would refuse DISPID_PROPERTYPUT (-3) as a
    // negative position.
    if (parameter == DISPID_PROPERTYPUT && put) {
      putValue = &params->rgvarg[n];
      continue;
    }
    if (parameter < 0 || static_cast<std::size_t>(parameter) >= declared ||
        byPosition[static_cast<std::size_t>(parameter)] != nullptr) {
      if (argError) *argError = n;
      return DISP_E_PARAMNOTFOUND;
    }
    byPosition[static_cast<std::size_t>(parameter)] = &params->rgvarg[n];
    rgvargIndex[static_cast<std::size_t>(parameter)] = n;
  }
  UINT placed = params->cArgs - named;
  if (put && putValue == nullptr) {
    // An unnamed value of a put is the last argument, rgvarg[0].
    if (named != 0 || placed == 0) return DISP_E_PARAMNOTOPTIONAL;
    putValue = &params->rgvarg[0];
    --placed;
  }
  // Too few arguments are let through; the positions left null show up in the handler through Has
  // or Get.
  if (placed > declared) return DISP_E_BADPARAMCOUNT;
  for (UINT p = 0; p < placed; ++p) {
    // With cArgs 3 and one named argument, positions 0 and 1 come from rgvarg[2] and rgvarg[1];
    // rgvarg[0] is the named one.
    const UINT index = params->cArgs - 1 - p;
    if (byPosition[p] != nullptr) {
      if (argError) *argError = index;
      return DISP_E_PARAMNOTFOUND;
    }
    byPosition[p] = &params->rgvarg[index];
    rgvargIndex[p] = index;
  }
  TInvokeArgs args(std::move(byPosition), std::move(rgvargIndex), putValue, result);
  // The caller's VARIANT may hold arbitrary bits, so it is set to empty without freeing anything;
  // Return can then clear it before storing.
  if (result) VariantInit(result);
  try {
    return call(entry, args);
  } catch (const TInvokeArgError& error) {
    if (argError) *argError = error.argument;
    return error.code;
  } catch (const EOleException& error) {
    if (exception == nullptr) return error.ErrorCode;
    *exception = EXCEPINFO();
    exception->bstrSource = SysAllocStringUtf8(error.Source);
    exception->bstrDescription = SysAllocStringUtf8(error.what());
    exception->scode = error.ErrorCode;
    return DISP_E_EXCEPTION;
  } catch (const EOleSysError& error) {
    return error.ErrorCode;
  }
}

}  // namespace qv
