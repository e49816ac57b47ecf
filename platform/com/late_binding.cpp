/*
 * Carries out calls by name on automation objects. The public methods differ in the flags, named
 * arguments and put value they hand to TAutoObject::Invoke, which walks the dotted path and keeps
 * a reference to the object reached so far. InvokeMember makes each single call: it looks up the
 * ids, lays out the arguments and invokes. A failed lookup or call ends in RaiseFailure, which
 * always throws, so the code after it can count on success.
 */
#include "platform/com/late_binding.h"

#include "platform/com/activation.h"

namespace qv {
namespace {

[[noreturn]] void RaiseFailure(HRESULT hr, std::string_view member, EXCEPINFO& exception) {
  if (hr == DISP_E_EXCEPTION) {
    // An object may put off filling in the details; its callback has to run before scode and the
    // strings are read.
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    // An scode of 0 would read as success, so the general DISP_E_EXCEPTION stands in for it.
    const HRESULT code = exception.scode != 0 ? exception.scode : hr;
    // The caller of Invoke owns these three strings: the texts are copied out first, then all are
    // freed before the throw.
    std::string source = BstrToUtf8(exception.bstrSource);
    const std::string description = BstrToUtf8(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    throw EOleException(code, std::move(source), description);
  }
  throw EOleSysError(hr, std::string(member) + ": " + OleErrorText(hr));
}

// One call on one object: names looked up, arguments laid out last to first.
TVariant InvokeMember(IDispatch* object, std::string_view member, WORD flags,
                      const std::vector<TVariant>& arguments, const std::vector<TNamedArg>& named,
                      const TVariant* value) {
  if (object == nullptr) throw EOleSysError(E_POINTER, std::string(member) + ": no object");
  // GetIDsOfNames expects the member first and its parameter names after it, so ids[0] is the
  // member and ids[i + 1] belongs to named[i].
  std::vector<std::u16string> names{Utf8ToUtf16(member)};
  for (const TNamedArg& arg : named) names.push_back(Utf8ToUtf16(arg.name));
  std::vector<OLECHAR*> namePointers;
  // Taken only once `names` is complete, since growing the vector would move the strings and leave
  // these pointers dangling.
  for (std::u16string& name : names) namePointers.push_back(name.data());
  std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
  EXCEPINFO exception;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, namePointers.data(), static_cast<UINT>(names.size()),
                                     LOCALE_USER_DEFAULT, ids.data());
  if (FAILED(hr)) RaiseFailure(hr, member, exception);

  // rgvarg: the put value and the named arguments first (their ids alike), then the
  // positional ones from last to first.
  std::vector<TVariant> rgvarg;
  std::vector<DISPID> namedIds;
  // A property put passes the new value as a named argument with the reserved id
  // DISPID_PROPERTYPUT.
  if (value != nullptr) {
    rgvarg.push_back(*value);
    namedIds.push_back(DISPID_PROPERTYPUT);
  }
  for (std::size_t i = 0; i < named.size(); ++i) {
    rgvarg.push_back(named[i].value);
    namedIds.push_back(ids[i + 1]);
  }
  // Writing v with index arguments {1, 2} gives rgvarg {v, 2, 1}, with three arguments of which
  // one is named.
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) rgvarg.push_back(*it);
  DISPPARAMS params{rgvarg.data(), namedIds.empty() ? nullptr : namedIds.data(),
                    static_cast<UINT>(rgvarg.size()), static_cast<UINT>(namedIds.size())};
  TVariant result;
  UINT argError = 0;
  // A put has no result to receive, so the variant returned for it is still in its initial state.
  hr = object->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                      value ? nullptr : result.Put(), &exception, &argError);
  if (FAILED(hr)) RaiseFailure(hr, member, exception);
  return result;
}

}  // namespace

TAutoObject TAutoObject::Create(std::string_view progId) {
  CLSID clsid;
  OleCheck(CLSIDFromProgID(progId, &clsid));
  TComPtr<IDispatch> object;
  OleCheck(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                            IID_IDispatch, object.PutVoid()));
  return TAutoObject(std::move(object));
}

TVariant TAutoObject::Invoke(std::string_view path, WORD flags,
                             const std::vector<TVariant>& arguments,
                             const std::vector<TNamedArg>& named, const TVariant* value) const {
  // The walk moves this copy along, so object_ keeps pointing at the starting object.
  TComPtr<IDispatch> at = object_;
  for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
    // Method and property-get flags go together because a name in the path does not tell which of
    // the two the object offers.
    const TVariant step =
        InvokeMember(at.Get(), path.substr(0, dot), DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, {},
                     nullptr);
    try {
      at = step.ToDispatch();
    } catch (const EOleSysError& error) {
      // Keeps the code of the failed conversion but names the step that gave no object, which the
      // conversion itself cannot know.
      throw EOleSysError(error.ErrorCode, std::string(path.substr(0, dot)) + ": not an object");
    }
    path.remove_prefix(dot + 1);
  }
  return InvokeMember(at.Get(), path, flags, arguments, named, value);
}

TVariant TAutoObject::Read(std::string_view path, const std::vector<TVariant>& arguments) const {
  return Invoke(path, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, {}, nullptr);
}

TAutoObject TAutoObject::Object(std::string_view path, const std::vector<TVariant>& arguments) const {
  return TAutoObject(Read(path, arguments));
}

void TAutoObject::Write(std::string_view path, const TVariant& value,
                        const std::vector<TVariant>& arguments) const {
  // The index arguments go to the last name only; the steps before it are read without any.
  Invoke(path, DISPATCH_PROPERTYPUT, arguments, {}, &value);
}

TVariant TAutoObject::Call(std::string_view path, const std::vector<TVariant>& arguments,
                           const std::vector<TNamedArg>& named) const {
  return Invoke(path, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, named, nullptr);
}

}  // namespace qv
