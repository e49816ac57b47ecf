#pragma once
// Calls by name on an automation object, as a script or the program's variant calls make them.
// A path "Selection.Font.Name" reads each name but the last as a property (no arguments) and
// applies the call to the last; every name is looked up anew on each call. Failures raise
// EOleException (the object reported an exception, with its text) or EOleSysError (any other
// failure; the text names the member).
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/ole_error.h"

namespace qv {

struct TNamedArg {
  std::string name;
  TVariant value;
};

class TAutoObject {
public:
  TAutoObject() = default;
  explicit TAutoObject(TComPtr<IDispatch> object) : object_(std::move(object)) {}
  // The object a VT_DISPATCH or VT_UNKNOWN value holds.
  explicit TAutoObject(const TVariant& value) : object_(value.ToDispatch()) {}

  // Creates the object of a ProgID (in-process or local server), as the platform's
  // CreateOleObject; EOleSysError when that fails.
  static TAutoObject Create(std::string_view progId);

  IDispatch* Get() const { return object_.Get(); }
  explicit operator bool() const { return static_cast<bool>(object_); }

  // Reads the property (or calls the method) at the end of `path`.
  TVariant Read(std::string_view path, const std::vector<TVariant>& arguments = {}) const;
  // The object a property read gives.
  TAutoObject Object(std::string_view path, const std::vector<TVariant>& arguments = {}) const;
  // Writes the property at the end of `path`; `arguments` index it (Panes(2) = value).
  void Write(std::string_view path, const TVariant& value,
             const std::vector<TVariant>& arguments = {}) const;
  // Calls the method at the end of `path` with positional arguments, then named ones.
  TVariant Call(std::string_view path, const std::vector<TVariant>& arguments = {},
                const std::vector<TNamedArg>& named = {}) const;

private:
  TVariant Invoke(std::string_view path, WORD flags, const std::vector<TVariant>& arguments,
                  const std::vector<TNamedArg>& named, const TVariant* value) const;

  TComPtr<IDispatch> object_;
};

}  // namespace qv
